#include "engine/media/AudioEvent.h"

namespace engine {

const char* ToString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Play:
            return "Play";
        case AudioEventKind::PlayOneShot:
            return "PlayOneShot";
        case AudioEventKind::Stop:
            return "Stop";
        case AudioEventKind::SetMute:
            return "SetMute";
        case AudioEventKind::SetVolume:
            return "SetVolume";
        case AudioEventKind::SetLoop:
            return "SetLoop";
        case AudioEventKind::Release:
            return "Release";
    }
    return "?";
}

}  // namespace engine
