#pragma once

#include <string>
#include <vector>

#include "engine/media/AudioClip.h"

namespace engine {

/// A generated tune as an asset file gives it: {"tune": {"beat", "volume", "waveform",
/// "voices"}}; the voices (TuneScore's notation) sound together.
struct TuneDescription {
    /// Seconds per beat.
    double beat = 0.5;
    double volume = 0.3;
    Waveform waveform = Waveform::Sine;
    std::vector<std::string> voices;
};

/// The whole tune file: only "tune".
struct TuneFile {
    TuneDescription tune;
};

}  // namespace engine
