/*
 * Shows one tutorial page at a time and steps through the list with two buttons. Page changes go
 * through the iINDEX_TUT setter, which keeps the index, the active page and the counter in step.
 */
#include "game/Popups/Tutorial.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheAudioManager.h"

KEYHOLE_REFLECT(Tutorial, Popup, FIELD(ARRAY_CONTENT), FIELD(buNextTut), FIELD(buPreTut),
                FIELD(txtPageCount))

void Tutorial::iINDEX_TUT(int value) {
    const int count = static_cast<int>(ARRAY_CONTENT.size());
    // With three pages, next from index 2 gives 3 and wraps to 0, and previous from 0 gives -1 and
    // wraps to 2.
    if (value >= count) value = 0;
    if (value < 0) value = count - 1;
    iIndexTut = value;
    for (int i = 0; i < count; ++i) {
        if (engine::Object* page = ARRAY_CONTENT[static_cast<std::size_t>(i)].Get())
            page->SetActive(i == iIndexTut);
    }
    // The count test keeps an empty list from being labelled "1 / 0".
    if (engine::Text* pageCount = txtPageCount.Get(); pageCount && count > 0)
        pageCount->text = std::to_string(iIndexTut + 1) + " / " + std::to_string(count);
}

void Tutorial::OnStart() {
    Popup::OnStart();
    // Leaves just the first page active, whichever pages the scene had switched on.
    iINDEX_TUT(0);
    engine::Button* next = buNextTut.Get();
    engine::Button* previous = buPreTut.Get();
    AddClick(buNextTut, [this, next] { SetButton(next); });
    AddClick(buPreTut, [this, previous] { SetButton(previous); });
}

void Tutorial::SetButton(engine::Button* _bu) {
    if (_bu == buNextTut.Get())
        iINDEX_TUT(iIndexTut + 1);
    else if (_bu == buPreTut.Get())
        iINDEX_TUT(iIndexTut - 1);
    else
        return;
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
}
