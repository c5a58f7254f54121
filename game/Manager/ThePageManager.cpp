/*
 * Links page items to one full-screen panel. Creation installs a static hook on CollectionItem; a
 * page sent through it reaches Show, which sets the picture before activating the panel, and Exit
 * hides it again. Only the accepted singleton installs the hook or wires the button.
 */
#include "game/Manager/ThePageManager.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Module/CollectionItem.h"
#include "game/Scripobject/CollectionItemDataHint.h"

KEYHOLE_REFLECT(ThePageManager, engine::Component, FIELD(isDontDestroyMe), FIELD(objThis),
                FIELD(imaPage), FIELD(buExit), OPERATION(Exit))

bool ThePageManager::IS_ACTIVE() const {
    return objThis && objThis->ActiveSelf();
}

void ThePageManager::OnCreate() {
    if (!RegisterSingleton()) return;
    // Page items reach the viewer through this hook; it ends with the viewer.
    const engine::LifeToken life = Life();
    CollectionItem::ShowPage = [life](const CollectionItemData& page) {
        // The static hook can outlive this component, so the life token is tested before anything
        // else.
        if (life.expired()) return;
        ThePageManager* viewer = GetInstance();
        // Page data of another class casts to null and is ignored.
        const auto* hint = dynamic_cast<const CollectionItemDataHint*>(&page);
        if (viewer && hint) viewer->Show(hint->srHINT_PAGE());
    };
}

void ThePageManager::OnStart() {
    if (!IsAcceptedInstance()) return;
    if (engine::Button* exit = buExit.Get()) exit->onClick.Add([this] { Exit(); }, Life());
    // Closes a panel that was authored visible; the back sound plays here too when an audio
    // manager exists.
    Exit();
}

void ThePageManager::Show(const std::shared_ptr<const engine::SpriteAsset>& _sprHint) {
    if (engine::Image* image = imaPage.Get()) image->sprite = _sprHint;
    if (engine::Object* panel = objThis.Get()) panel->SetActive(true);
}

void ThePageManager::Exit() {
    if (engine::Object* panel = objThis.Get()) panel->SetActive(false);
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_back);
}
