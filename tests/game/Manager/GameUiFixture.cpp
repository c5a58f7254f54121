/*
 * Sets up and takes down a complete set of game managers for a test, with scenes, popups and
 * sounds made in code. SetUp redirects storage, links, network state and audio, then registers
 * scene builders; Start loads the managers' scene through BuildManagers, and the other helpers
 * read or drive what it made. Much of this state is global to the process, so TearDown has to undo
 * each piece or it would leak into the next test. Helpers that reach through UI() or Audio()
 * mostly need Start to have run.
 */
#include "GameUiFixture.h"

#include <stdlib.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/AudioSource.h"
#include "engine/net/Reachability.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Popups/AboutUs.h"
#include "game/Popups/DataError.h"
#include "game/Popups/Loading.h"
#include "game/Popups/NoInternet.h"
#include "game/Popups/Note.h"
#include "game/Popups/Processing.h"
#include "game/Popups/RateUs.h"
#include "game/Popups/Setting.h"
#include "game/Popups/Tutorial.h"
#include "tests/game/PopupBuilder.h"

namespace game_test {

namespace {

/// Stands for a scene controller: announces its scene when it starts.
class SceneStarter : public engine::Component {
  public:
    // Borrowed from the fixture, which owns the list. When null, only the event is posted.
    std::vector<std::string>* started = nullptr;
    void OnStart() override {
        // The name goes in before the event, so a handler of the event already finds the scene in
        // the list.
        if (started) started->push_back(GetObject()->GetScene()->Name());
        TheEventManager::TriggerGameEvents(GE::OnSceneStarted);
    }
};

using game_test_support::AddButton;
using game_test_support::AddPopup;
using game_test_support::AddText;

// Builder of the first scene. It adds no SceneStarter, so OnSceneStarted is not posted by a
// starter here and a test that builds its own controller can expect a count of exactly 1.
bool BuildManagers(engine::World& world, engine::Scene&) {
    world.CreateObject("Data")->AddComponent<TheDataManager>()->isDontDestroyMe = true;
    world.CreateObject("Main Camera")->AddComponent<engine::Camera>()->isMain = true;

    engine::Object* uiObject = world.CreateObject("UI");
    uiObject->AddComponent<engine::Canvas>();
    auto* ui = uiObject->AddComponent<TheUIManager>();
    auto* setting = AddPopup<Setting>(ui, POP_UP::setting, "Setting");
    setting->buMusic = AddButton(setting->GetObject(), "Music", "Music on");
    setting->buSound = AddButton(setting->GetObject(), "Sound", "Sound on");
    // The loop holds pointers to the fields, so each one gets a button of its own. They share the
    // name "Button"; tests reach them through the fields, not by name.
    for (auto* field :
         {&setting->buFacebook, &setting->buMoregame, &setting->buLike, &setting->buBugReport,
          &setting->buPrivacyPolicy, &setting->buShop, &setting->buTutorial, &setting->buMenu,
          &setting->buQuit, &setting->buStory, &setting->buRestorePurchases})
        *field = AddButton(setting->GetObject(), "Button");
    setting->txtVersion = AddText(setting->GetObject(), "Version");
    auto* loading = AddPopup<Loading>(ui, POP_UP::loading, "Loading");
    loading->txtLoading = AddText(loading->GetObject(), "Text");
    auto* rate = AddPopup<RateUs>(ui, POP_UP::rate_us, "RateUs");
    rate->buYes = AddButton(rate->GetObject(), "Yes", "YES");
    rate->buNo = AddButton(rate->GetObject(), "No", "NO REALLY");
    rate->txtContent = AddText(rate->GetObject(), "Content");
    rate->auShow = GameUiFixture::Clip("rate_show", 0.5);
    auto* tutorial = AddPopup<Tutorial>(ui, POP_UP::tutorial, "Tutorial");
    // Three pages: a first, a middle and a last one for the next and previous buttons to move
    // between.
    for (int i = 0; i < 3; ++i)
        tutorial->ARRAY_CONTENT.emplace_back(
            world.CreateObject("Page" + std::to_string(i), tutorial->GetObject()));
    tutorial->buNextTut = AddButton(tutorial->GetObject(), "Next");
    tutorial->buPreTut = AddButton(tutorial->GetObject(), "Previous");
    tutorial->txtPageCount = AddText(tutorial->GetObject(), "PageCount");
    auto* about = AddPopup<AboutUs>(ui, POP_UP::about_us, "AboutUs");
    about->buWeb = AddButton(about->GetObject(), "Web");
    about->buEmail = AddButton(about->GetObject(), "Email");
    about->buFacebook = AddButton(about->GetObject(), "Facebook");
    auto* note = AddPopup<Note>(ui, POP_UP::note, "Note");
    note->buOK = AddButton(note->GetObject(), "OK");
    note->txtContent = AddText(note->GetObject(), "Content");
    // The plain base class is enough for the ids whose contents are not filled in here; tests can
    // still see them show and hide.
    AddPopup<Popup>(ui, POP_UP::hint, "Hint");
    auto* offline = AddPopup<NoInternet>(ui, POP_UP::no_internet, "NoInternet");
    offline->buCheck = AddButton(offline->GetObject(), "Check");
    offline->txtContent = AddText(offline->GetObject(), "Content");
    AddPopup<Popup>(ui, POP_UP::shop, "Shop");
    AddPopup<Popup>(ui, POP_UP::skip_puzzle, "SkipPuzzle");
    AddPopup<Popup>(ui, POP_UP::remove_ad, "RemoveAd");
    AddPopup<Popup>(ui, POP_UP::free_golds, "FreeGolds");
    auto* processing = AddPopup<Processing>(ui, POP_UP::processing, "Processing");
    processing->tranLoading =
        world.CreateObject("Spinner", processing->GetObject())->GetTransform();
    auto* error = AddPopup<DataError>(ui, POP_UP::DataError, "DataError");
    error->buQuit = AddButton(error->GetObject(), "Quit");
    error->buReset = AddButton(error->GetObject(), "Reset");

    // Sound and music get separate sources on separate child objects, so SoundSource and
    // MusicSource can be checked independently.
    engine::Object* audioObject = world.CreateObject("Audio");
    auto* audio = audioObject->AddComponent<TheAudioManager>();
    audio->SOUND._audioSource =
        world.CreateObject("Sound", audioObject)->AddComponent<engine::AudioSource>();
    audio->MUSIC._audioSource =
        world.CreateObject("Music", audioObject)->AddComponent<engine::AudioSource>();
    // OneShots counts by these names, so renaming a clip here also means changing the tests that
    // ask for it.
    for (const char* name :
         {"ui_click", "ui_back", "sfx_zoom_camera", "sfx_coin", "sfx_show_popup"})
        audio->SOUND.LIST_CLIP.push_back(GameUiFixture::Clip(name, 0.25));
    audio->MUSIC.auMainMenuBG = GameUiFixture::Clip("menu_theme", 3.0);
    audio->MUSIC.auTheEndBG = GameUiFixture::Clip("end_theme", 3.0);
    // The two tracks differ in name and length, so a test can tell which one is playing.
    audio->MUSIC.auGameplayBG = {GameUiFixture::Clip("track0", 2.0),
                                 GameUiFixture::Clip("track1", 3.0)};
    return true;
}

}  // namespace

// Generates a tone in memory, so no sound files are needed; the name is what the recorder later
// counts by. Public and static because BuildManagers, a free function, calls it too.
std::shared_ptr<const engine::AudioClipAsset> GameUiFixture::Clip(const std::string& name,
                                                                  double seconds) {
    return engine::AudioClipAsset::Of(engine::AudioClip::Tone(name, 440.0, seconds, 0.2).clip);
}

// The order matters: storage, links, network and audio are redirected before the harness exists,
// so nothing that runs in its world meets the real ones.
void GameUiFixture::SetUp() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "keyhole-gameui-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer, and pattern
    // holds the real directory name afterwards. A new directory for each test means no save data
    // carries over.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    engine::Paths::SetRoot(root);
    engine::App::Reset();
    engine::App::InterceptLinks();
    engine::Reachability::SetOverride(true);
    recorder = std::make_shared<engine::HeadlessAudio>();
    engine::AudioBackend::Install(recorder);
    // Made before the harness, so messages from its start are captured as well.
    log = std::make_unique<engine::LogCapture>();
    harness = std::make_unique<engine::Harness>();
    // Collects each game event from here on; Posted counts in this list.
    TheEventManager::OnGameEvents.Subscribe(
        engine::HandlerKey{this, "events"}, [this](GE e) { events.push_back(e); }, life);
    engine::SceneManager::RegisterBuilder("GameUiManagers", BuildManagers);
    // The builders keep a pointer to this fixture, so TearDown must unregister them. A name added
    // here has to be added to the list there too.
    for (const char* name : {"Intro", "Trailer", "MainMenu", "Gameplay", "TheEnd", "Outro"}) {
        engine::SceneManager::RegisterBuilder(name, [this](engine::World& world, engine::Scene&) {
            world.CreateObject("Controller")->AddComponent<SceneStarter>()->started =
                &scenesStarted;
            return true;
        });
    }
}

void GameUiFixture::TearDown() {
    // The world goes first, while the log, the audio backend and the storage root that its objects
    // may still use are in place.
    harness.reset();
    log.reset();
    TheEventManager::ClearAllForTests();
    // Static hooks outlive the world, so they are emptied by hand.
    TheDataManager::ShowDataErrorPopup = nullptr;
    TheDataManager::OpenMainMenuScene = nullptr;
    engine::SceneManager::UnregisterBuilder("GameUiManagers");
    for (const char* name : {"Intro", "Trailer", "MainMenu", "Gameplay", "TheEnd", "Outro"})
        engine::SceneManager::UnregisterBuilder(name);
    engine::Reachability::ClearOverride();
    engine::AudioBackend::Install(nullptr);
    // The time scale is global too; a test that ends with it changed would otherwise slow or stop
    // the next one.
    engine::Time::SetTimeScale(1.0f);
    engine::App::Reset();
    engine::Paths::SetRoot({});
    // The overload with an error code does not throw, so a directory that cannot be removed does
    // not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

// The one frame after loading lets the managers start; the checks then stop here if UI or audio
// did not come up.
void GameUiFixture::Start() {
    ASSERT_TRUE(harness->LoadScene("GameUiManagers"));
    Step();
    ASSERT_NE(UI(), nullptr);
    ASSERT_NE(Audio(), nullptr);
}

void GameUiFixture::BackKey() {
    harness->PressKey(engine::KeyCode::Escape);
}

// Gives null before the UI exists, which Showing turns into false.
Popup* GameUiFixture::PopupOf(POP_UP id) const {
    return UI() ? UI()->GetPopup(id) : nullptr;
}

bool GameUiFixture::Showing(POP_UP id) const {
    Popup* popup = PopupOf(id);
    // Asks for the whole hierarchy, so a popup under an inactive parent does not count as showing.
    return popup && popup->GetObject()->ActiveInHierarchy();
}

std::vector<POP_UP> GameUiFixture::ShowingList() const {
    std::vector<POP_UP> ids;
    // Empty entries are skipped, so the result can be shorter than the list itself. Needs the UI
    // to exist.
    for (const auto& p : UI()->LIST_SHOWING_POPUP)
        if (p) ids.push_back(p->ePopup);
    return ids;
}

// Counts from SetUp on and is never reset, so a test that needs a difference must take the count
// before and after.
int GameUiFixture::Posted(GE e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

int GameUiFixture::OneShots(const std::string& name) const {
    return recorder->Count(engine::AudioEventKind::PlayOneShot, name);
}

// A click that the button does not accept fails the test but lets it go on; a null button leaves
// only this helper.
void GameUiFixture::Click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Click());
}

engine::AudioSource* GameUiFixture::SoundSource() const {
    return Audio()->SOUND._audioSource.Get();
}

engine::AudioSource* GameUiFixture::MusicSource() const {
    return Audio()->MUSIC._audioSource.Get();
}

}  // namespace game_test
