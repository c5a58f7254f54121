/*
 * Declares the test enum, records, components and asset to the reflection system, which is how
 * JSON keys, dumps and error texts reach them by name. A member not listed here is unknown to the
 * loader.
 */
#include "engine/reflect/Reflect.h"
#include "tests/engine/content/Gauge.h"
#include "tests/engine/content/ItemData.h"
#include "tests/engine/content/Marker.h"

// The second argument below names the reflected base, or void for a plain record. SpecialMarker
// lists only iRank; strTag and strNote come to it through Marker.
KEYHOLE_ENUM(content_test::Mood, Calm, Curious, Angry)
KEYHOLE_REFLECT(content_test::RotationHelper, void, FIELD(fSpeed), FIELD(axis))
KEYHOLE_REFLECT(content_test::Ring, void, FIELD(button), FIELD(centre), FIELD(helper))
KEYHOLE_REFLECT(content_test::Gauge, engine::Component, FIELD(iValue), FIELD(fLevel),
                FIELD(dPrecise), FIELD(bOn), FIELD(strLabel), FIELD(mood), FIELD(v2Offset),
                FIELD(v3Target), FIELD(colour), FIELD(rotation), FIELD(target), FIELD(peer),
                FIELD(marker), FIELD(values), FIELD(rings), FIELD(item), FIELD(sprite),
                FIELD(sound), FIELD(text), FIELD(film), FIELD(clip), OPERATION(Open),
                OPERATION(SetCount))
KEYHOLE_REFLECT(content_test::Marker, engine::Component, FIELD(strTag), FIELD(strNote))
KEYHOLE_REFLECT(content_test::SpecialMarker, content_test::Marker, FIELD(iRank))
KEYHOLE_REFLECT(content_test::ItemData, engine::Asset, FIELD(strName), FIELD(iPrice), FIELD(icon),
                FIELD(next))
