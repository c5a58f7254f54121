/*
 * Declares the reflected fields of tune files; only voices and tune are required.
 */
#include "engine/media/TuneDescription.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::TuneDescription, void, FIELD(beat), FIELD(volume), FIELD(waveform),
                REQUIRED_FIELD(voices))

KEYHOLE_REFLECT(engine::TuneFile, void, REQUIRED_FIELD(tune))
