#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Base/TheGeneric.h"
#include "game/Module/Password.h"

namespace engine {
class SpriteAsset;
}

/// A row of cards; each tap turns a card to the next face, and the row must show the answer.
class PassCard : public Password {
  public:
    using Face = std::shared_ptr<const engine::SpriteAsset>;
    /// The faces a card cycles through, in order.
    class SpriteCardManager : public TheGeneric<Face> {};

    SpriteCardManager thisSpriteCardManager;
    /// The answer: the face of card i.
    std::vector<Face> ListCorrectSprite;
    /// The cards, each with a sprite renderer and a collider.
    std::vector<engine::Ref<engine::Object>> ListCardButton;
    std::shared_ptr<const engine::AudioClipAsset> auClickButton;

    /// Deals every card a random face; again while the row shows the answer.
    void OnStart() override;
    /// Every card a random face.
    void Deal();
    void OnUpdate() override;
    void CheckFinish() override;

    Face FaceOf(std::size_t card) const;
    /// Turns a card to the face after its current one.
    void TurnCard(std::size_t card);
    /// The move itself: the card shows the face after its current one.
    void NextFace(std::size_t card);
    /// Card i shows answer face i, for every card (a row without cards never does).
    bool IsSolved() const;
};
