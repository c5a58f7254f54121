#include "engine/ui/Text.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Text::GetRect() const {
    return GetComponent<RectTransform>();
}

}  // namespace engine

KEYHOLE_ENUM(engine::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
             MiddleRight, LowerLeft, LowerCenter, LowerRight)
KEYHOLE_REFLECT(engine::Text, engine::Component, FIELD(text), FIELD(color), FIELD(fontSize),
                FIELD(alignment), FIELD(raycastTarget))
