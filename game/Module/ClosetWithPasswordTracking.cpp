/*
 * Sets a closet open or closed from the solved state of one password. UpdateStatus does the work
 * for all three triggers: start, enabling, and the event sent when a password is unlocked. It
 * reads the password each time rather than trusting the event, so the result is the same whichever
 * trigger runs.
 */
#include "game/Module/ClosetWithPasswordTracking.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Closet.h"
#include "game/Module/Password.h"

void ClosetWithPasswordTracking::OnCreate() {
    TheEventManager::OnPasswordEvent.Subscribe(this,
                                               &ClosetWithPasswordTracking::HandleOnPasswordEvent);
}

void ClosetWithPasswordTracking::OnStart() {
    UpdateStatus();
}

void ClosetWithPasswordTracking::OnEnable() {
    // Brings the closet up to date each time the component is switched on again.
    UpdateStatus();
}

void ClosetWithPasswordTracking::HandleOnPasswordEvent(TheEventManager::PASSWORD_EVENTS _event,
                                                       Password* _password) {
    // The event carries the password it concerns, so an unlock elsewhere must be filtered out by
    // comparing pointers.
    if (_event == TheEventManager::PASSWORD_EVENTS::unlocked && _password &&
        _password == thisPassword.Get())
        UpdateStatus();
}

void ClosetWithPasswordTracking::UpdateStatus() {
    Password* password = thisPassword.Get();
    Closet* closet = thisFinalCloset.Get();
    if (password && closet) closet->Open(password->UNLOCKED());
}

KEYHOLE_REFLECT(ClosetWithPasswordTracking, engine::Component, FIELD(thisPassword),
                FIELD(thisFinalCloset))

static const bool kClosetWithPasswordTrackingProgress =
    ProgressModel::Declare<ClosetWithPasswordTracking>(
        [](const ClosetWithPasswordTracking& c, ProgressModel& m) {
            if (c.thisPassword && c.thisFinalCloset)
                m.Follows(*c.thisFinalCloset, ProgressModel::Has(m.Solved(*c.thisPassword)));
        });
