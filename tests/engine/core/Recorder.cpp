/*
 * Keeps one process-wide list of hook entries, which TakeJournal reads and empties, and registers
 * Recorder's label field for reflection.
 */
#include "engine/core/Recorder.h"

#include "engine/reflect/Reflect.h"

namespace testing_support {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

std::string TakeJournal() {
    std::string out;
    for (const auto& entry : Journal()) {
        if (!out.empty()) out += ' ';
        out += entry;
    }
    Journal().clear();
    return out;
}

}  // namespace testing_support

KEYHOLE_REFLECT(testing_support::Recorder, engine::Component, FIELD(label))
