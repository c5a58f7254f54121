/*
 * Shows one game entry on a card: texts at once, the icon through a coroutine, and a button that
 * opens the download link. The icon is loaded shortly after the first enable and again at each
 * list update the card survives.
 */
#include "game/VorlixPromotion/TrackUI.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

KEYHOLE_REFLECT(TrackUI, engine::Component, FIELD(txtName), FIELD(txtDes), FIELD(imaIcon),
                FIELD(buButtonDownload))

namespace {

// The entry travels by value: a rebuild may replace the card's entry while the icon loads.
engine::Routine LoadIcon(TrackUI::GameInfo game, engine::Ref<engine::Image> image) {
    co_await game.IeLoadSprite(image);
}

}  // namespace

void TrackUI::GAME_INFO(std::optional<GameInfo> value) {
    _gameinfo = std::move(value);
    // Clearing the entry leaves the old texts in place.
    if (!_gameinfo) return;
    if (engine::Text* name = txtName.Get()) name->text = _gameinfo->name;
    if (engine::Text* des = txtDes.Get()) des->text = _gameinfo->des;
}

void TrackUI::OnCreate() {
    TheVorlixPromotionManager::OnUpdateGameinfoList.Subscribe(this,
                                                              &TrackUI::HandleOnUpdateGameinfoList);
}

void TrackUI::OnDestroy() {
    TheVorlixPromotionManager::OnUpdateGameinfoList.Unsubscribe(
        this, &TrackUI::HandleOnUpdateGameinfoList);
}

void TrackUI::OnStart() {
    if (engine::Button* button = buButtonDownload.Get()) {
        button->onClick.Add(
            [this] {
                // The entry is read at the click, so the button follows the latest one assigned.
                if (_gameinfo) _gameinfo->OpenDownloadLink();
            },
            Life());
    }
}

void TrackUI::OnEnable() {
    if (isLoadedIcon) return;
    isLoadedIcon = true;
    // The panel activates a card before it assigns the entry; the 0.2 second delay lets the entry
    // arrive before the loader looks for it.
    Schedule("icon", 0.2f, [this] { HandleOnUpdateGameinfoList(); });
}

void TrackUI::HandleOnUpdateGameinfoList() {
    // A card the same announcement is rebuilding away hears it too: it loads nothing.
    if (!IsActiveAndEnabled() || IsDestroying() || !_gameinfo) return;
    StartRoutine(LoadIcon(*_gameinfo, imaIcon));
}
