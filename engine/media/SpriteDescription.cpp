/*
 * Registers the names under which the field reader finds a sprite description's fields, with a
 * label's text as the one field marked required.
 */
#include "engine/media/SpriteDescription.h"

#include "engine/media/Sprite.h"
#include "engine/reflect/Reflect.h"

// These strings are the spellings that files use, so changing one breaks existing descriptions.
KEYHOLE_ENUM_NAMED(engine::SpriteShape, (Rectangle, "rectangle"),
                   (RoundedRectangle, "rounded_rectangle"), (Ellipse, "ellipse"), (Ring, "ring"),
                   (Polygon, "polygon"))

KEYHOLE_REFLECT(engine::SpriteLabelDescription, void, REQUIRED_FIELD(text), FIELD(color),
                FIELD(size))

KEYHOLE_REFLECT(engine::SpriteDescription, void, FIELD(image), FIELD(svg), FIELD(shape),
                FIELD(size), FIELD(pixelsPerUnit), FIELD(pivot), FIELD(fill), FIELD(outline),
                FIELD(outlineWidth), FIELD(cornerRadius), FIELD(ringThickness), FIELD(points),
                FIELD(label))
