#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Password;

/// Names the objects elsewhere in the house that carry a puzzle's answer (a clock face, a
/// painting, a note). The game does nothing with it; keyhole-check proves that each clue can be
/// seen before its puzzle can be solved, on every path through the house.
class PuzzleClue : public engine::Component {
  public:
    engine::Ref<Password> thisPassword;
    std::vector<engine::Ref<engine::Object>> ListClue;
};
