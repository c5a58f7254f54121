#pragma once

namespace engine {

/// Keys the game reads. Letters and digits use their lower-case ASCII codes ('a', '7').
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  ///< the back key
    Space = 32,
    Left = 1000,
    Right,
    Up,
    Down,
};

}  // namespace engine
