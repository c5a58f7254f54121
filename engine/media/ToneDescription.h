#pragma once

#include "engine/media/AudioClip.h"

namespace engine {

/// A generated tone as an asset file gives it: {"tone": {"frequency", "length", "volume",
/// "waveform"}}.
struct ToneDescription {
    double frequency = 0;
    double length = 0;
    double volume = 0.5;
    Waveform waveform = Waveform::Sine;
};

/// The whole tone file: only "tone".
struct ToneFile {
    ToneDescription tone;
};

}  // namespace engine
