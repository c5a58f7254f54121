#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../Manager/GameUiFixture.h"
#include "engine/content/TextFileAsset.h"
#include "engine/core/Vec3.h"
#include "engine/media/AnimationClipAsset.h"
#include "engine/media/FilmAsset.h"

namespace engine {
class Camera;
class Object;
class World;
}  // namespace engine

namespace game_test {

/// The game's managers with a 1000 x 1000 px screen and a camera of size 5 (100 px a unit), and
/// helpers for the story scenes' parts: texts, films, clips and tappable objects.
class StoryFixture : public GameUiFixture {
  protected:
    void SetUp() override;

    engine::World& World() { return harness->GetWorld(); }
    /// A text asset with `text`.
    static std::shared_ptr<const engine::TextFileAsset> Text(const std::string& text);
    /// A film or clip parsed from JSON (the test fails on a problem).
    static std::shared_ptr<const engine::FilmAsset> Film(const std::string& json);
    static std::shared_ptr<const engine::AnimationClipAsset> Clip(const std::string& json);
    using GameUiFixture::Clip;
    /// The scene camera (made on first use).
    engine::Camera* Camera();
    /// An object with a 1 x 1 hit area at `x`, `y`.
    engine::Object* Tappable(const std::string& name, float x, float y,
                             engine::Object* parent = nullptr);
    /// A tap on the object's position, through the camera.
    void TapOn(const engine::Object* object);
    void TapAt(engine::Vec3 world);
    /// Names of the clips played as one-shots, in order.
    std::vector<std::string> OneShotsPlayed() const;
    int Stops() const;
    /// The voice clips "voice0".."voiceN-1".
    static std::vector<std::shared_ptr<const engine::AudioClipAsset>> Voices(int count);

  private:
    engine::Camera* camera = nullptr;
};

}  // namespace game_test
