#include "game/Popups/NoInternet.h"

#include <memory>

#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Popups/Internet.h"

KEYHOLE_REFLECT(NoInternet, Popup, FIELD(buCheck), FIELD(txtContent))

namespace {
constexpr const char* kBlocking =
    "This game requires the internet to function. Please connect to the internet! ";
constexpr const char* kWaiting = "Please wait! Checking your internet connection.";
constexpr const char* kRestored =
    "Your internet has been restored. Please continue with your game!";
}  // namespace

void NoInternet::OnStart() {
    Popup::OnStart();
    AddClick(buCheck, [this] { Check(); });
}

void NoInternet::OnEnable() {
    if (txtContent) txtContent->text = kBlocking;
    SetButtonActive(buBack, false);
}

void NoInternet::Check() {
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
    StartRoutine(IeCheck());
}

engine::Routine NoInternet::IeCheck() {
    // A fresh checker per manual check, so the periodic one is never disturbed.
    auto internet = std::make_shared<Internet>();
    if (txtContent) txtContent->text = kWaiting;
    // Nested, so the checker's routine cannot outlive the checker.
    co_await internet->IeChecking();
    if (internet->eSTATUS == Internet::STATUS::ready) {
        if (txtContent) txtContent->text = kRestored;
        SetButtonActive(buBack, true);
    } else {
        if (txtContent) txtContent->text = kBlocking;
        // An earlier check may have restored the way out; without a connection it goes again.
        SetButtonActive(buBack, false);
    }
}
