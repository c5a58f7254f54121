#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Closet;

/// One card of the pairs puzzle: face up while the closet on its own object is open.
class Puzzle59_Card : public engine::Component {
  public:
    /// The closet on this object, found before the first frame.
    engine::Ref<Closet> thisCloset;
    /// Cards with equal values make a pair.
    int iValue = 0;

    /// Face up. Reads the open look's own flag, so a card keeps its state while its room is
    /// hidden (a pair judged after the player left still counts).
    bool IS_OPEN() const;
    /// Turns the card without the closet's sound.
    void IS_OPEN(bool value);

    void OnStart() override;

  private:
    Closet* FindCloset();
};
