/*
 * Plays a short motion on its object and undoes what it added to the pose. Play resets the clock
 * and sets the first pose, then OnUpdate turns elapsed time into a fraction from 0 to 1 for Apply,
 * until fSeconds is reached. Shake and settle remember their current contribution in vApplied and
 * fAppliedScale, which TakeBack removes at the end, on a restart and on disabling.
 */
#include "game/Module/FeedbackEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

KEYHOLE_ENUM(FeedbackEffect::KIND, shake, settle, fly, glow)
KEYHOLE_REFLECT(FeedbackEffect, engine::Component, FIELD(eKind), FIELD(fSeconds), FIELD(fAmplitude))

void FeedbackEffect::Play() {
    // A restart in mid-motion first drops the old contribution, even if eKind was changed in
    // between.
    TakeBack();
    fElapsed = 0.0f;
    isRunning = true;
    Apply(0.0f);
}

void FeedbackEffect::OnUpdate() {
    if (!isRunning) return;
    fElapsed += engine::Time::DeltaTime();
    if (fElapsed < fSeconds) {
        Apply(fElapsed / fSeconds);
        return;
    }
    TakeBack();
    isRunning = false;
    // The flying icon and the glow are made for the moment.
    if ((eKind == KIND::fly || eKind == KIND::glow) && !GetObject()->IsDestroying())
        GetWorld()->Destroy(GetObject());
}

// A motion cut short leaves no offset or swelling behind, and stays stopped until Play is called.
void FeedbackEffect::OnDisable() {
    TakeBack();
    isRunning = false;
}

void FeedbackEffect::Apply(float t) {
    engine::Transform* tran = GetObject()->GetTransform();
    switch (eKind) {
        // With a reach of 0.12, t = 1/12 gives the first peak: 0.12 * 1 * 11/12 = 0.11 units.
        case KIND::shake: {
            // Three swings, dying away.
            const float swing = std::sin(t * 6.0f * std::numbers::pi_v<float>) * (1.0f - t);
            const engine::Vec3 offset{fAmplitude * swing, 0.0f, 0.0f};
            tran->SetLocalPosition(tran->LocalPosition() - vApplied + offset);
            vApplied = offset;
            break;
        }
        case KIND::settle: {
            // Swells by a twentieth and settles back.
            const float factor = 1.0f + 0.05f * std::sin(t * std::numbers::pi_v<float>);
            // Dividing by the previous factor first keeps the swelling from compounding from frame
            // to frame.
            engine::Vec3 scale = tran->LocalScale();
            scale.x = scale.x / fAppliedScale * factor;
            scale.y = scale.y / fAppliedScale * factor;
            tran->SetLocalScale(scale);
            fAppliedScale = factor;
            break;
        }
        case KIND::fly: {
            engine::RectTransform* rect = GetObject()->GetComponent<engine::RectTransform>();
            if (!rect) break;
            // Fast at first, easing into the slot.
            const float eased = 1.0f - (1.0f - t) * (1.0f - t);
            // Halfway in time, eased is 0.75, so three quarters of the path is done.
            const engine::Vec2 at{vFrom.x + (vTo.x - vFrom.x) * eased,
                                  vFrom.y + (vTo.y - vFrom.y) * eased};
            rect->anchorMin = at;
            rect->anchorMax = at;
            break;
        }
        case KIND::glow: {
            if (engine::Image* image = GetObject()->GetComponent<engine::Image>())
                image->color.a = fAmplitude * (1.0f - t);
            break;
        }
    }
}

// Resets both records to neutral, so a second call changes nothing.
void FeedbackEffect::TakeBack() {
    engine::Object* object = GetObject();
    if (!object) return;
    engine::Transform* tran = object->GetTransform();
    if (vApplied.x != 0.0f || vApplied.y != 0.0f || vApplied.z != 0.0f) {
        tran->SetLocalPosition(tran->LocalPosition() - vApplied);
        vApplied = {};
    }
    if (fAppliedScale != 1.0f) {
        engine::Vec3 scale = tran->LocalScale();
        scale.x /= fAppliedScale;
        scale.y /= fAppliedScale;
        tran->SetLocalScale(scale);
        fAppliedScale = 1.0f;
    }
}
