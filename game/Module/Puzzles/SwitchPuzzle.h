#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

/// The test house's small puzzle: a row of switches, each press flips one; solved when the
/// switches of the answer are on and the others off (every switch on when no answer is given).
/// Switch i shows ListOn[i] while on.
class SwitchPuzzle : public Password {
  public:
    /// The pressable switches (each with a collider).
    std::vector<engine::Ref<engine::Object>> ListSwitch;
    /// Element i shows while switch i is on.
    std::vector<engine::Ref<engine::Object>> ListOn;
    std::shared_ptr<const engine::AudioClipAsset> auSwitch;
    /// The switches that must be on, by index from 0; empty: every switch.
    std::vector<int> ListAnswer;

    /// All switches on once solved, all off otherwise.
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void CheckFinish() override;
    /// Every switch off; no sound.
    void ResetPuzzle() override;

    bool IsOn(std::size_t i) const;
    /// The answer rule on plain flags: every switch on (a row without switches never is).
    static bool IsAllOn(const std::vector<bool>& on);
    /// The answer rule: exactly the answer's switches on (every switch, for an empty answer).
    static bool IsAnswer(const std::vector<bool>& on, const std::vector<int>& answer);

  private:
    void SetAll(bool on);
    /// The switches as the answer has them.
    void ShowAnswer();
};
