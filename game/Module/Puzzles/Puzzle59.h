#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

class Closet;
class Puzzle59_Card;

/// Pairs: two cards are turned per move; after half a second a pair stays face up and two
/// different cards turn back. No third card turns while a pair is being judged.
class Puzzle59 : public Password {
  public:
    std::vector<engine::Ref<Puzzle59_Card>> ListCards;
    /// The cards turned in this move.
    engine::Ref<Puzzle59_Card> thisCard1;
    engine::Ref<Puzzle59_Card> thisCard2;
    /// A pair is being judged.
    bool isProcessing = false;
    /// Tapped while open, it leads to the outro.
    engine::Ref<Closet> thisLastCabinet;
    std::shared_ptr<const engine::AudioClipAsset> auOpenCard;
    std::shared_ptr<const engine::AudioClipAsset> auCloseCard;
    std::shared_ptr<const engine::AudioClipAsset> auCorrectCards;

    /// Seconds between the second card turning and the judgement.
    static constexpr float kJudgeDelay = 0.5f;

    /// Two cards that stay face up together.
    static bool IsPair(const Puzzle59_Card& a, const Puzzle59_Card& b);

    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void CheckFinish() override;

  private:
    void Judge();
};
