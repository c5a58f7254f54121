#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One voice of a generated tune as a tune file writes it: notes separated by spaces, each a
/// pitch with its octave ("C4", "F#3", "Bb2") or "-" for a rest, optionally followed by ":BEATS"
/// (default 1), e.g. "E4:2 G4 - C5:0.5".
class TuneScore {
  public:
    /// A note of a voice; frequency 0 is a rest.
    struct Note {
        double frequency = 0;
        double beats = 1;
    };

    /// Reads one voice into `notes`; false with `error` naming the first note it cannot read.
    static bool ParseVoice(std::string_view text, std::vector<Note>& notes, std::string& error);
    /// Equal-tempered frequency in Hz of a pitch name (A4 = 440), or nothing for a bad name.
    static std::optional<double> Frequency(std::string_view pitch);
};

}  // namespace engine
