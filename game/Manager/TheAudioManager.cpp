#include "game/Manager/TheAudioManager.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/reflect/Reflect.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheUIManager.h"

KEYHOLE_ENUM(TheAudioManager::SoundManager::SOUND, ui_click, ui_back, sfx_zoom_camera, sfx_coin,
             sfx_show_popup)
KEYHOLE_REFLECT(TheAudioManager::SoundManager, void, FIELD(LIST_CLIP), FIELD(_audioSource))
KEYHOLE_REFLECT(TheAudioManager::MusicManager, void, FIELD(_audioSource), FIELD(auMainMenuBG),
                FIELD(auTheEndBG), FIELD(auGameplayBG))
KEYHOLE_REFLECT(TheAudioManager, engine::Component, FIELD(isDontDestroyMe), FIELD(SOUND),
                FIELD(MUSIC))

using GAME_EVENTS = TheEventManager::GAME_EVENTS;
using SCENE = TheUIManager::MySceneManager::SCENE;

void TheAudioManager::OnCreate() {
    if (!RegisterSingleton()) {
        // Every scene brings the common managers: the newcomer's sources (its music plays on
        // awake) must not sound for the frame before it goes, whatever the mute switches say.
        GetObject()->SetActive(false);
        return;
    }
    GetObject()->DontDestroyOnLoad();
    // A theme authored to play on awake would start before the record's mute switches are
    // known (they are read before the first frame): it starts once they are applied.
    if (engine::AudioSource* music = MUSIC._audioSource.Get(); music && music->playOnAwake) {
        music->playOnAwake = false;
        isMusicHeldFromAwake = true;
    }
    // The ids are places in the list, so the authored order is kept as it is.
    *SOUND._list = SOUND.LIST_CLIP;
    TheEventManager::OnGameEvents.Subscribe(this, &TheAudioManager::HandleGameEvents);
}

void TheAudioManager::OnStart() {
    if (!IsAcceptedInstance()) return;
    ApplyMutes();
    if (engine::AudioSource* music = MUSIC._audioSource.Get(); music && isMusicHeldFromAwake)
        music->Play();
    isMusicHeldFromAwake = false;
    const AudioClipPtr first = MUSIC.auGameplayBG.empty() ? nullptr : MUSIC.auGameplayBG.front();
    MUSIC.tCountTime =
        first && first->GetClip() ? static_cast<float>(first->GetClip()->Length()) : 0.0f;
}

void TheAudioManager::ApplyMutes() {
    TheDataManager* data = TheDataManager::GetInstance();
    // A missing manager or record counts as not muted; OnPlayerDataInited calls this again once
    // there is a record to follow.
    const bool soundMuted = data && data->PLAYER_DATA && data->PLAYER_DATA->bSoundMuted;
    const bool musicMuted = data && data->PLAYER_DATA && data->PLAYER_DATA->bMusicMuted;
    if (SOUND._audioSource) SOUND._audioSource->SetMute(soundMuted);
    if (MUSIC._audioSource) MUSIC._audioSource->SetMute(musicMuted);
}

void TheAudioManager::OnUpdate() {
    MUSIC.Update(engine::Time::DeltaTime());
}

engine::Routine TheAudioManager::IePlaySound(SoundManager::SOUND _sound, float _timeDelay) {
    co_await engine::WaitForRealSeconds(_timeDelay);
    SOUND.PlaySound(_sound);
}

void TheAudioManager::HandleGameEvents(GAME_EVENTS _event) {
    switch (_event) {
        case GAME_EVENTS::OnSceneStarted: {
            TheUIManager* ui = TheUIManager::GetInstance();
            const SCENE scene = ui ? ui->SCENE_MANAGER->eCurrentScene : SCENE::Intro;
            if (scene == SCENE::Gameplay) {
                MUSIC.IN_GAMEPLAY(true);
                MUSIC.PlayGameplayBG();
            } else {
                MUSIC.IN_GAMEPLAY(false);
                if (scene == SCENE::TheEnd) MUSIC.PlayTheEndBG();
                if (scene == SCENE::MainMenu) MUSIC.PlayMainMenuBG();
            }
            // A scene opened behind an advert (the settings' menu button) stays silent until
            // the advert closes.
            SOUND.SetVolume(isAdOnScreen ? 0.0f : 1.0f);
            MUSIC.SetVolume(isAdOnScreen ? 0.0f : 1.0f);
            break;
        }
        case GAME_EVENTS::OnPlayerDataInited:
        case GAME_EVENTS::OnGameReseted:
            // A new record (a reset) brings its own switches: what is heard follows it.
            ApplyMutes();
            break;
        case GAME_EVENTS::OnAdOpened:
            // Volumes only: the mute switches and the record stay as they are.
            isAdOnScreen = true;
            SOUND.SetVolume(0.0f);
            MUSIC.SetVolume(0.0f);
            break;
        case GAME_EVENTS::OnAdClosed:
            isAdOnScreen = false;
            SOUND.SetVolume(1.0f);
            MUSIC.SetVolume(1.0f);
            break;
        default:
            break;
    }
}
