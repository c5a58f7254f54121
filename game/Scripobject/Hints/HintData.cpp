#include "game/Scripobject/Hints/HintData.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/Manager/HintManager/TheHintManager.h"

void HintData::Show(engine::Image* _ima) const {
    if (_ima) _ima->sprite = srpHint;
    if (!isShowed()) isShowed(true);
    TheHintManager::PostEventHintShowed(this);
}

void HintData::AddToShowedList() const {
    TheHintManager* hints = TheHintManager::GetInstance();
    // A hint made outside a shared pointer (never from content) cannot be listed.
    if (auto self = weak_from_this().lock(); hints && self) hints->AddToShowedhint(self);
}

KEYHOLE_REFLECT(HintData, engine::Asset, FIELD(strHintId), FIELD(srpHint))
