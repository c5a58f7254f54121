/*
 * Shows and hides the popups in LIST_POP_UP by id and announces the changes as game events, which
 * this manager also hears itself to refresh IS_SHOWING. Hiding and delayed showing run as routines
 * that wait in real seconds and look the popup up afterwards. The accepted instance also drives
 * the scene switcher, checks the connection repeatedly and gives TheDataManager callbacks into the
 * UI. The loading popup stands apart: it is neither listed in LIST_SHOWING_POPUP nor announced.
 */
#include "game/Manager/TheUIManager.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"
#include "engine/ui/Canvas.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Popups/Internet.h"
#include "game/Popups/Loading.h"
#include "game/Popups/Note.h"
#include "game/Popups/Popup.h"

KEYHOLE_ENUM(TheUIManager::POP_UP, setting, loading, rate_us, tutorial, about_us, note, hint,
             no_internet, shop, skip_puzzle, remove_ad, free_golds, processing, DataError,
             more_games)
KEYHOLE_REFLECT(TheUIManager, engine::Component, FIELD(isDontDestroyMe), FIELD(LIST_POP_UP))

using GAME_EVENTS = TheEventManager::GAME_EVENTS;

TheUIManager::TheUIManager()
    : SCENE_MANAGER(std::make_unique<MySceneManager>(this)),
      thisInternet(std::make_unique<Internet>()) {}

// Defined here because the header only forward-declares MySceneManager and Internet, and the
// unique_ptr members need the complete types to delete them.
TheUIManager::~TheUIManager() = default;

void TheUIManager::OnCreate() {
    // A duplicate stops here, before it could subscribe to events or replace the callbacks of the
    // accepted instance.
    if (!RegisterSingleton()) return;
    GetObject()->DontDestroyOnLoad();
    thisCanvas = GetComponent<engine::Canvas>();
    ScheduleRepeating("CheckingInternet", 2.0f, 10.0f, [this] { CheckingInternet(); });
    TheEventManager::OnGameEvents.Subscribe(this, &TheUIManager::HandleGameEvents);

    // The data manager reaches the UI through these, so it needs no UI headers.
    const engine::LifeToken life = Life();
    // These callbacks are stored outside this component and may outlive it, so each checks the
    // life token first and captures no `this`.
    TheDataManager::ShowDataErrorPopup = [life] {
        if (life.expired()) return;
        if (TheUIManager* ui = GetInstance()) ui->ShowPopup(POP_UP::DataError);
    };
    TheDataManager::ShowNotePopup = [life](const std::string& text) {
        if (life.expired()) return;
        if (TheUIManager* ui = GetInstance()) ui->ShowPopup(POP_UP::note);
        if (Note* note = Note::Instance.Get()) note->ShowContent(text);
    };
    TheDataManager::OpenMainMenuScene = [life] {
        if (life.expired()) return;
        if (TheUIManager* ui = GetInstance())
            ui->SCENE_MANAGER->OpenScene(MySceneManager::SCENE::MainMenu);
    };
}

void TheUIManager::OnUpdate() {
    SCENE_MANAGER->Update();
}

void TheUIManager::OnAppPause(bool paused) {
    // A loading popup alone does not count as showing, so a pause during loading still opens the
    // settings. Resuming changes nothing.
    if (paused && !IsShowing()) ShowPopup(POP_UP::setting);
}

void TheUIManager::HandleGameEvents(GAME_EVENTS _event) {
    switch (_event) {
        case GAME_EVENTS::OnPopupShowed:
        case GAME_EVENTS::OnPopupHided:
            // Recomputed from the popups rather than set from the event: when hint closes while
            // shop is still open, the flag must stay true.
            IS_SHOWING = IsShowing();
            break;
        case GAME_EVENTS::OnSceneStarted:
            // The canvas survives scene changes but its camera may not, so it is bound again to
            // the main camera of the started scene.
            UpdateCameraForUICanvas();
            break;
        default:
            break;
    }
}

Popup* TheUIManager::FindPopup(POP_UP _popup) const {
    for (const auto& entry : LIST_POP_UP) {
        Popup* popup = entry.Get();
        if (popup && popup->ePopup == _popup) return popup;
    }
    return nullptr;
}

Popup* TheUIManager::GetPopup(POP_UP _popup) const {
    return FindPopup(_popup);
}

void TheUIManager::ShowPopup(POP_UP _popup) {
    Popup* popup = FindPopup(_popup);
    if (!popup) return;
    popup->Active(true);
    // Last among its siblings, the popup is drawn over the others on the canvas.
    popup->GetTransform()->SetAsLastSibling();
    if (_popup == POP_UP::loading) return;
    // Showing a popup that is already listed keeps its old place and adds no second entry, but the
    // event below still fires.
    const bool listed = std::any_of(LIST_SHOWING_POPUP.begin(), LIST_SHOWING_POPUP.end(),
                                    [popup](const engine::Ref<Popup>& p) { return p == popup; });
    if (!listed) LIST_SHOWING_POPUP.emplace_back(popup);
    TheEventManager::TriggerGameEvents(GAME_EVENTS::OnPopupShowed);
}

void TheUIManager::ShowPopup(POP_UP _popup, float _delay) {
    StartRoutine(IeShowPopup(_popup, _delay));
}

engine::Routine TheUIManager::IeShowPopup(POP_UP _popup, float _delay) {
    co_await engine::WaitForRealSeconds(_delay);
    ShowPopup(_popup);
}

void TheUIManager::HidePopup(POP_UP _popup, float fTimeDelay) {
    TheUIManager* instance = GetInstance();
    if (!instance) return;
    // The routine is started on the accepted instance, not on `this`, and runs against that
    // instance's lists.
    instance->StartRoutine(instance->IeHide(_popup, fTimeDelay));
}

engine::Routine TheUIManager::IeHide(POP_UP _popup, float fTimeDelay) {
    co_await engine::WaitForRealSeconds(fTimeDelay);
    Popup* popup = FindPopup(_popup);
    if (!popup) co_return;
    popup->Active(false);
    if (_popup == POP_UP::loading) co_return;
    // Removed before the event fires, so listeners find the popup both inactive and off the list.
    std::erase_if(LIST_SHOWING_POPUP, [popup](const engine::Ref<Popup>& p) { return p == popup; });
    TheEventManager::TriggerGameEvents(GAME_EVENTS::OnPopupHided);
}

void TheUIManager::HideAllPopup() {
    for (const auto& entry : LIST_POP_UP) {
        Popup* popup = entry.Get();
        if (!popup || !popup->GetObject()->ActiveInHierarchy()) continue;
        if (popup->ePopup == POP_UP::loading || popup->ePopup == POP_UP::rate_us) continue;
        popup->Active(false);
    }
    // One event covers the whole sweep, and it fires even when nothing was open.
    TheEventManager::TriggerGameEvents(GAME_EVENTS::OnPopupHided);
}

bool TheUIManager::IsShowing() const {
    return std::any_of(LIST_POP_UP.begin(), LIST_POP_UP.end(), [](const engine::Ref<Popup>& p) {
        // ActiveInHierarchy also needs active parents: an active popup under an inactive parent
        // does not count as showing.
        return p && p->ePopup != POP_UP::loading && p->GetObject()->ActiveInHierarchy();
    });
}

bool TheUIManager::IsShowing(POP_UP _popup) const {
    return std::any_of(LIST_POP_UP.begin(), LIST_POP_UP.end(),
                       [_popup](const engine::Ref<Popup>& p) {
                           return p && p->ePopup == _popup && p->GetObject()->ActiveInHierarchy();
                       });
}

void TheUIManager::Showloading() {
    Popup* popup = FindPopup(POP_UP::loading);
    if (!popup) return;
    popup->Active(true);
    // A popup with the loading id but another class is still shown, just without the fade.
    if (auto* loading = dynamic_cast<Loading*>(popup)) loading->Show(false, Loading::SPEED::fast);
}

void TheUIManager::UpdateCameraForUICanvas() {
    UpdateCameraForUICanvas(engine::Camera::Main());
}

void TheUIManager::UpdateCameraForUICanvas(engine::Camera* _camera) {
    engine::Canvas* canvas = thisCanvas.Get();
    if (!canvas) return;
    canvas->renderCamera = _camera;
    canvas->sortingLayerName = "global_ui";
    canvas->sortingOrder = 10000;
}

void TheUIManager::OpenLink(const std::string& _link) {
    engine::App::OpenLink(_link);
}

void TheUIManager::CheckingInternet() {
    StartRoutine(IeCheckInternetStatus());
}

engine::Routine TheUIManager::IeCheckInternetStatus() {
    TheDataManager::DebugLog("Internet is checking!");
    StartRoutine(thisInternet->IeChecking());
    co_await engine::WaitUntil(
        [this] { return thisInternet->eSTATUS != Internet::STATUS::checking; });
    // Each failed check shows the popup again, so one the player closed comes back while the
    // connection stays down.
    if (thisInternet->eSTATUS == Internet::STATUS::no_internet) {
        ShowPopup(POP_UP::no_internet);
        TheDataManager::DebugLog("no internet");
    } else {
        TheDataManager::DebugLog("Internet is ready!");
    }
}
