/*
 * Registers the event kinds with reflection and looks up their names, with "?" as fallback.
 */
#include "engine/media/AudioEvent.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_ENUM(engine::AudioEventKind, Play, PlayOneShot, Stop, SetMute, SetVolume, SetLoop, Release)

namespace engine {

const char* ToString(AudioEventKind kind) {
    return EnumName(kind, "?");
}

}  // namespace engine
