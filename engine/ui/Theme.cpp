/*
 * Registers the theme's fields with reflection under their member names; the nested Look and Font
 * are registered as types of their own with no base, while Theme names Asset as its base.
 */
#include "engine/ui/Theme.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::Theme::Look, void, FIELD(sprite), FIELD(sliceBorder), FIELD(color))
KEYHOLE_REFLECT(engine::Theme::Font, void, FIELD(color), FIELD(size), FIELD(minSize),
                FIELD(bestFit), FIELD(lineSpacing))
KEYHOLE_REFLECT(engine::Theme, engine::Asset, FIELD(dimmer), FIELD(panel), FIELD(button),
                FIELD(secondaryButton), FIELD(closeButton), FIELD(bar), FIELD(slot), FIELD(hotspot),
                FIELD(title), FIELD(body), FIELD(caption), FIELD(buttonLabel),
                FIELD(secondaryLabel), FIELD(closeLabel), FIELD(barText), FIELD(hotspotLabel))
