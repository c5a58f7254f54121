#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/Module/Base/MySingleton.h"
#include "game/Module/TheEventManager.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

class Internet;
class Popup;

/// The one way popups are opened and closed. Its object carries the canvas every popup sits on
/// and survives scene changes; it also owns the scene switcher and the connection checker.
class TheUIManager : public MySingleton<TheUIManager> {
  public:
    enum class POP_UP {
        setting = 0,
        loading = 1,
        rate_us = 2,
        tutorial = 3,
        about_us = 4,
        note = 5,
        hint = 6,
        no_internet = 7,
        shop = 8,
        skip_puzzle = 9,
        remove_ad = 10,
        free_golds = 11,
        processing = 12,
        DataError = 13,
        /// The panel of the maker's other games.
        more_games = 14,
    };

    class MySceneManager;

    TheUIManager();
    ~TheUIManager() override;

    std::unique_ptr<MySceneManager> SCENE_MANAGER;
    std::unique_ptr<Internet> thisInternet;
    engine::Ref<engine::Canvas> thisCanvas;
    /// Every popup on the canvas (authored); empty entries are skipped, the first entry with an
    /// id is the one used.
    std::vector<engine::Ref<Popup>> LIST_POP_UP;
    bool IS_SHOWING = false;
    /// Popups opened through ShowPopup, in the order they entered; only IeHide removes entries.
    std::vector<engine::Ref<Popup>> LIST_SHOWING_POPUP;

    void OnCreate() override;
    void OnUpdate() override;
    void OnAppPause(bool paused) override;

    void ShowPopup(POP_UP _popup);
    /// Opens the popup after `_delay` real seconds.
    void ShowPopup(POP_UP _popup, float _delay);
    /// Closes the popup after `fTimeDelay` real seconds (0 still waits for the routine step).
    void HidePopup(POP_UP _popup, float fTimeDelay);
    /// Closes every showing popup except loading and rate_us; the showing list is kept.
    void HideAllPopup();
    /// True when a popup other than loading is showing.
    bool IsShowing() const;
    bool IsShowing(POP_UP _popup) const;
    Popup* GetPopup(POP_UP _popup) const;
    /// Shows the first loading popup directly (not listed, not announced) and fades it out.
    void Showloading();
    void UpdateCameraForUICanvas();
    void UpdateCameraForUICanvas(engine::Camera* _camera);
    void OpenLink(const std::string& _link);
    void CheckingInternet();

    engine::Routine IeShowPopup(POP_UP _popup, float _delay);
    engine::Routine IeHide(POP_UP _popup, float fTimeDelay);
    engine::Routine IeCheckInternetStatus();

  private:
    void HandleGameEvents(TheEventManager::GAME_EVENTS _event);
    Popup* FindPopup(POP_UP _popup) const;
};
