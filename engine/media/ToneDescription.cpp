/*
 * Declares the reflected fields of tone files and the waveform names; volume and waveform may be
 * omitted.
 */
#include "engine/media/ToneDescription.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_ENUM_NAMED(engine::Waveform, (Sine, "sine"), (Square, "square"))

KEYHOLE_REFLECT(engine::ToneDescription, void, REQUIRED_FIELD(frequency), REQUIRED_FIELD(length),
                FIELD(volume), FIELD(waveform))

KEYHOLE_REFLECT(engine::ToneFile, void, REQUIRED_FIELD(tone))
