/*
 * Keeps the process-wide current back end in a function-local static, filled with a headless one
 * on first request or when nullptr is installed.
 */
#include "engine/media/AudioBackend.h"

#include "engine/media/HeadlessAudio.h"

namespace engine {
namespace {

std::shared_ptr<AudioBackend>& CurrentSlot() {
    static std::shared_ptr<AudioBackend> current;
    return current;
}

}  // namespace

std::shared_ptr<AudioBackend> AudioBackend::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_shared<HeadlessAudio>();
    return slot;
}

void AudioBackend::Install(std::shared_ptr<AudioBackend> backend) {
    CurrentSlot() = backend ? std::move(backend) : std::make_shared<HeadlessAudio>();
}

}  // namespace engine
