#include "game/Manager/MySceneManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/StoreWriter.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Popups/Loading.h"
#include "game/Popups/Note.h"
#include "game/Popups/Popup.h"

using SCENE = TheUIManager::MySceneManager::SCENE;

KEYHOLE_ENUM(SCENE, Intro, Trailer, MainMenu, Gameplay, TheEnd, Outro)

const char* TheUIManager::MySceneManager::SceneName(SCENE _eScene) {
    switch (_eScene) {
        case SCENE::Intro:
            return "Intro";
        case SCENE::Trailer:
            return "Trailer";
        case SCENE::MainMenu:
            return "MainMenu";
        case SCENE::Gameplay:
            return "Gameplay";
        case SCENE::TheEnd:
            return "TheEnd";
        case SCENE::Outro:
            return "Outro";
    }
    return "";
}

void TheUIManager::MySceneManager::OpenScene(SCENE _eScene) {
    if (isLoadingScene) return;
    isLoadingScene = true;
    engine::Time::SetTimeScale(1.0f);
    // An older switch still uncovering its scene gives the cover up to this one.
    if (switchRoutine.id != 0) owner->StopRoutine(switchRoutine);
    // The routine runs on the UI manager, which survives the scene change.
    switchRoutine = owner->StartRoutine(LoadScene(_eScene));
    if (switchRoutine.id == 0) isLoadingScene = false;
}

void TheUIManager::MySceneManager::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && owner->IsShowing() &&
        !owner->LIST_SHOWING_POPUP.empty()) {
        // The last listed popup, even when it is already hidden; no back sound on this path.
        if (Popup* last = owner->LIST_SHOWING_POPUP.back().Get()) {
            owner->HidePopup(last->ePopup, 0.0f);
            return;
        }
    }
    // Fixed step, not frame time: the cover's minimum is counted in physics steps.
    if (fCountTime > 0.0f) fCountTime -= engine::Time::FixedDeltaTime();
}

namespace {
bool CoverIsFading() {
    Loading* loading = Loading::Instance.Get();
    // A hidden cover does not run its fade, so it can never finish one.
    return loading && loading->GetObject()->ActiveInHierarchy() && loading->IS_LOADING();
}
void FadeCover(bool fadeIn) {
    if (Loading* loading = Loading::Instance.Get()) loading->Show(fadeIn, Loading::SPEED::normal);
}
}  // namespace

engine::Routine TheUIManager::MySceneManager::LoadScene(SCENE _eScene) {
    fCountTime = 1.0f;
    owner->ShowPopup(POP_UP::loading);
    FadeCover(true);
    co_await engine::WaitWhile(CoverIsFading);
    // Back at the menu the player may leave: the saves asked for land first, under the cover
    // (bounded). Waited for in this frame, so the switch takes as many frames however busy the
    // disk.
    if (_eScene == SCENE::MainMenu) engine::StoreWriter::Flush();

    const std::string name = SceneName(_eScene);
    std::shared_ptr<engine::SceneLoad> load = engine::SceneManager::LoadSceneAsync(name);
    if (!load || load->Failed()) {
        engine::Log::Error(std::string("Cannot open scene '") + name + "': no such scene");
        isLoadingScene = false;
        FadeCover(false);
        co_await engine::WaitWhile(CoverIsFading);
        owner->HidePopup(POP_UP::loading, 0.0f);
        co_return;
    }
    load->SetAllowSceneActivation(false);
    while (!load->IsDone()) {
        if (!load->AllowSceneActivation() && load->Progress() >= 0.9f && fCountTime < 0.0f) {
            load->SetAllowSceneActivation(true);
            isLoadingScene = false;
            eCurrentScene = _eScene;
        }
        co_await engine::NextFrame();
    }
    const bool failed = load->Failed();
    if (failed) {
        engine::Log::Error(std::string("Cannot open scene '") + name + "': loading failed");
        isLoadingScene = false;
    }
    owner->HideAllPopup();
    FadeCover(false);
    co_await engine::WaitWhile(CoverIsFading);
    owner->HidePopup(POP_UP::loading, 0.0f);
    if (failed) {
        // A broken scene leaves nothing to play: the player is told and taken to the menu,
        // where the note waits until the menu is up (a switch closes the popups it finds).
        strPendingNote = kSceneFailedNote;
        if (_eScene != SCENE::MainMenu) {
            owner->Schedule("BackToMenuAfterFailedScene", 0.0f,
                            [this] { OpenScene(SCENE::MainMenu); });
            co_return;
        }
    }
    if (!strPendingNote.empty()) {
        const std::string text = std::move(strPendingNote);
        strPendingNote.clear();
        owner->ShowPopup(POP_UP::note);
        if (Note* note = Note::Instance.Get()) note->ShowContent(text);
        co_return;
    }
    if (TheAdsManager* ads = TheAdsManager::Instance.Get())
        ads->ShowInterstitialAdsWithGlobalCountTime();
}
