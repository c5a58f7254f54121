/*
 * Fades a black cover and its text by moving their alpha a fixed step per frame. Show picks the
 * direction and the step; OnUpdate moves both colours and clears isLoading once the cover passes
 * its end value, which is what IS_LOADING reports.
 */
#include "game/Popups/Loading.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

KEYHOLE_ENUM(Loading::SPEED, fast, normal, slow)
KEYHOLE_REFLECT(Loading, Popup, FIELD(imaLoading), FIELD(txtLoading))

void Loading::OnCreate() {
    if (!Instance) Instance = this;
}

void Loading::Show(bool _fadein, SPEED _speed) {
    isLoading = true;
    switch (_speed) {
        case SPEED::slow:
            fSpeed = fSpeedSlow;
            break;
        case SPEED::normal:
            fSpeed = fSpeedNormal;
            break;
        case SPEED::fast:
            fSpeed = fSpeedFast;
            break;
    }
    bFadeIn = _fadein;
    // At the fast step of 0.03, a fade from 0.001 reaches 0.991 after 33 frames and passes 1.0 on
    // the 34th.
    cloBlack.a = _fadein ? 0.001f : 1.0f;
    if (imaLoading) imaLoading->color = cloBlack;
}

void Loading::OnUpdate() {
    // Per frame, not per second; it keeps moving past the end values while the popup is open.
    if (bFadeIn) {
        cloBlack.a += fSpeed;
        cloWhite.a += fSpeed;
        if (cloBlack.a > 1.0f) isLoading = false;
    } else {
        cloBlack.a -= fSpeed;
        cloWhite.a -= fSpeed;
        if (cloBlack.a <= 0.0f) isLoading = false;
    }
    ApplyColors();
}

void Loading::ApplyColors() {
    if (imaLoading) imaLoading->color = cloBlack;
    if (txtLoading) txtLoading->color = cloWhite;
}
