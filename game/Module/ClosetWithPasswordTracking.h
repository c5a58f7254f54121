/*
 * Declares a component that ties a closet to a password through the shared password event.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Module/TheEventManager.h"

class Closet;
class Password;

/// Keeps a closet open exactly while its puzzle is solved.
class ClosetWithPasswordTracking : public engine::Component {
  public:
    engine::Ref<Password> thisPassword;
    engine::Ref<Closet> thisFinalCloset;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void HandleOnPasswordEvent(TheEventManager::PASSWORD_EVENTS _event, Password* _password);

  private:
    // Leaves the closet as it is when either reference is missing.
    void UpdateStatus();
};
