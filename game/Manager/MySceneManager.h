#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "game/Manager/TheUIManager.h"

/// The scene switcher: covers the screen, loads the next scene in the background, keeps the
/// cover up for a minimum time and uncovers the new scene. Owned by the UI manager, which runs
/// its frame step and its routines.
class TheUIManager::MySceneManager {
  public:
    /// Each member's name is the name of the scene it loads.
    enum class SCENE { Intro = 0, Trailer = 1, MainMenu = 2, Gameplay = 3, TheEnd = 4, Outro = 5 };

    explicit MySceneManager(TheUIManager* owner) : owner(owner) {}

    float fCountTime = 0.0f;
    SCENE eCurrentScene = SCENE::Intro;
    bool isLoadingScene = false;

    /// Starts a switch; ignored while one is covering or loading.
    void OpenScene(SCENE _eScene);
    /// Back key, then the cover's countdown.
    void Update();
    engine::Routine LoadScene(SCENE _eScene);

    static const char* SceneName(SCENE _eScene);

    /// What the player reads when a scene could not be loaded.
    static constexpr const char* kSceneFailedNote =
        "This part of the game could not be loaded.\nYou are back at the menu.";

  private:
    TheUIManager* owner = nullptr;
    /// The switch that owns the cover; a newer one ends it, so an older switch never hides the
    /// newer one's cover.
    engine::RoutineHandle switchRoutine;
    /// A note to show once the next scene is up (after a failed load).
    std::string strPendingNote;
};
