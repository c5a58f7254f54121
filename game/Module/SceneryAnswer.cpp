/*
 * Answers a tap on scenery with a refusal when a collection item is ready to use, otherwise with
 * the usual item touch and a nudge.
 */
#include "game/Module/SceneryAnswer.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Module/ActionFeedback.h"

KEYHOLE_REFLECT(SceneryAnswer, Item, FIELD(strAnswer))

void SceneryAnswer::TouchMe() {
    if (TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE()) {
        ActionFeedback::RefuseItem(GetObject());
    } else {
        Item::TouchMe();
        ActionFeedback::Nudge(GetObject());
    }
    // The text shows after either reaction; an empty one leaves the note text untouched.
    if (!strAnswer.empty())
        if (MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance())
            gameplay->thisNoteText.ShowContenct(strAnswer);
}

// Scenery gives and takes nothing.
static const bool kSceneryAnswerProgress = ProgressModel::DeclarePassive<SceneryAnswer>();
