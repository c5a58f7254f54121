/*
 * Moves the alpha of a cover image a little each frame. FadeIn and FadeOut set only the starting
 * alpha and the direction; OnUpdate does the moving and puts the direction back to 0 at the end,
 * which is what isDone reports.
 */
#include "game/Module/BlackFadeIn.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/Manager/TheDataManager.h"

KEYHOLE_REFLECT(BlackFadeIn, engine::Component, FIELD(isDontDestroyMe), FIELD(imaBlack),
                FIELD(fSpeed))

void BlackFadeIn::OnCreate() {
    if (!RegisterSingleton()) return;
    objThis = GetObject();
}

void BlackFadeIn::FadeIn() {
    TheDataManager::DebugLog("fade in");
    coBlack.a = 0.0f;
    iFadeState = 1;
}

void BlackFadeIn::FadeOut() {
    TheDataManager::DebugLog("fade out");
    coBlack.a = 1.0f;
    iFadeState = -1;
}

void BlackFadeIn::OnUpdate() {
    if (iFadeState == 0) return;
    // Scaled by the frame time, so at fSpeed 0.5 a full fade takes about two seconds at any frame
    // rate.
    const float step = fSpeed * engine::Time::DeltaTime();
    if (iFadeState > 0) {
        coBlack.a += step;
        if (coBlack.a >= 1.0f) iFadeState = 0;
    } else {
        coBlack.a -= step;
        if (coBlack.a <= 0.0f) iFadeState = 0;
    }
    if (imaBlack) imaBlack->color = coBlack;
}
