/*
 * Supplies the parts that story scene tests are built from and turns world positions into screen
 * taps. Text, films and clips are made in memory from strings, so the tests need no content files.
 * Objects get a collider at a known position, and a tap passes through the fixture's own camera
 * and the input harness, the way a player's touch would. Sound checks read back what the base
 * fixture's recorder has collected.
 */
#include "StoryFixture.h"

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/media/TextAsset.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"

namespace game_test {

namespace {
// Parses `json` into a new asset of either timeline type. A reported problem fails the test
// without ending it, and the asset is still returned; text that is not valid JSON throws before
// that check.
template <class Asset>
std::shared_ptr<const Asset> Timeline(const std::string& json) {
    auto asset = std::make_shared<Asset>();
    std::vector<engine::ContentProblem> problems;
    EXPECT_TRUE(engine::Timeline::Parse(nlohmann::json::parse(json), "test.json", asset->timeline,
                                        problems))
        << (problems.empty() ? "" : problems[0].field + ": " + problems[0].message);
    return asset;
}
}  // namespace

void StoryFixture::SetUp() {
    GameUiFixture::SetUp();
    // Must follow the base set-up, which resets the app state. 1000 px over a view 10 units high
    // gives 100 px a unit.
    engine::App::SetScreenSize(1000, 1000);
}

std::shared_ptr<const engine::TextFileAsset> StoryFixture::Text(const std::string& text) {
    auto asset = std::make_shared<engine::TextFileAsset>();
    asset->text = engine::TextAsset::FromText("lines", text).asset;
    return asset;
}

std::shared_ptr<const engine::FilmAsset> StoryFixture::Film(const std::string& json) {
    return Timeline<engine::FilmAsset>(json);
}

std::shared_ptr<const engine::AnimationClipAsset> StoryFixture::Clip(const std::string& json) {
    return Timeline<engine::AnimationClipAsset>(json);
}

// The manager scene has a main camera too, so use the pointer returned here. With size 5, the
// point (3, -3) lies 300 px right of and 300 px below the screen's centre.
engine::Camera* StoryFixture::Camera() {
    if (!camera) {
        engine::Object* object = World().CreateObject("Story Camera");
        object->GetTransform()->SetPosition({0, 0, -10});
        camera = object->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->isMain = true;
        camera->depth = 10;
    }
    return camera;
}

engine::Object* StoryFixture::Tappable(const std::string& name, float x, float y,
                                       engine::Object* parent) {
    engine::Object* object = World().CreateObject(name, parent);
    object->GetTransform()->SetPosition({x, y, 0});
    object->AddComponent<engine::BoxCollider2D>();
    return object;
}

// Goes through input and not through a handler, so an inactive object does not react; tests rely
// on that for hidden buttons.
void StoryFixture::TapOn(const engine::Object* object) {
    TapAt(object->GetTransform()->Position());
}

void StoryFixture::TapAt(engine::Vec3 world) {
    harness->Tap(Camera()->WorldToScreenPoint(world));
}

std::vector<std::string> StoryFixture::OneShotsPlayed() const {
    std::vector<std::string> names;
    for (const auto& e : recorder->EventsOf(engine::AudioEventKind::PlayOneShot))
        names.push_back(e.clip);
    return names;
}

// Counts stops of whatever clip since the set-up; compare values from before and after a step.
int StoryFixture::Stops() const {
    return recorder->Count(engine::AudioEventKind::Stop);
}

std::vector<std::shared_ptr<const engine::AudioClipAsset>> StoryFixture::Voices(int count) {
    std::vector<std::shared_ptr<const engine::AudioClipAsset>> voices;
    // The two-argument `Clip` is the base fixture's tone maker, not the JSON parser above. A count
    // of 2 gives "voice0" and "voice1", 1 s each.
    for (int i = 0; i < count; ++i) voices.push_back(Clip("voice" + std::to_string(i), 1.0));
    return voices;
}

}  // namespace game_test
