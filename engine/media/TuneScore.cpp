/*
 * Turns the text of one voice into notes with a pitch in hertz and a length in beats. ParseVoice
 * cuts the text at spaces, reads the length after a colon and passes the part before it to
 * Frequency, which counts semitones from A4. Neither keeps state between calls, and the first bad
 * token ends the parse, leaving the notes before it in the output.
 */
#include "engine/media/TuneScore.h"

#include <charconv>
#include <cmath>

#include "engine/core/FloatChars.h"

namespace engine {

std::optional<double> TuneScore::Frequency(std::string_view pitch) {
    if (pitch.size() < 2) return std::nullopt;
    // Semitones of the natural notes above C.
    static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = pitch[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kNatural[letter - 'A'];
    std::size_t at = 1;
    if (pitch[at] == '#') {
        ++semitone;
        ++at;
    } else if (pitch[at] == 'b') {
        --semitone;
        ++at;
    }
    int octave = 0;
    const char* first = pitch.data() + at;
    const char* last = pitch.data() + pitch.size();
    const auto [end, ec] = std::from_chars(first, last, octave);
    // The octave must use up the rest of the name: "C4x" fails on the end check, "C-1" on the
    // range.
    if (ec != std::errc() || end != last || first == last || octave < 0 || octave > 8)
        return std::nullopt;
    // A lies 9 semitones above C, hence the - 9. Bb2 gives -24 + 10 - 9 = -23, about 116.5 Hz; Cb4
    // has semitone -1 and so lands on B3 without wrapping.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

bool TuneScore::ParseVoice(std::string_view text, std::vector<Note>& notes, std::string& error) {
    notes.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(at, end - at);
        at = end;
        Note note;
        const std::size_t colon = token.find(':');
        const std::string_view pitch = token.substr(0, colon);
        if (colon != std::string_view::npos) {
            // from_chars for double: the beats are a plain decimal number.
            const std::string_view beats = token.substr(colon + 1);
            const auto [stop, ec] =
                FloatFromChars(beats.data(), beats.data() + beats.size(), note.beats);
            if (ec != std::errc() || stop != beats.data() + beats.size() || beats.empty() ||
                !std::isfinite(note.beats) || note.beats <= 0) {
                error = "'" + std::string(token) + "': beats must be a number above 0";
                return false;
            }
        }
        // A rest keeps frequency 0, yet its beats are already read, so "-:2" rests for two beats.
        if (pitch != "-") {
            const std::optional<double> frequency = Frequency(pitch);
            if (!frequency) {
                error = "'" + std::string(token) +
                        "' is not a note (a pitch like C4, F#3 or Bb2, or - for a rest)";
                return false;
            }
            note.frequency = *frequency;
        }
        notes.push_back(note);
    }
    // Reached for text that is empty or only spaces.
    if (notes.empty()) {
        error = "a voice needs at least one note";
        return false;
    }
    return true;
}

}  // namespace engine
