/*
 * Checks the tune notation at two levels: one pitch name becoming a frequency in hertz, and a
 * whole voice string becoming notes with lengths in beats. Bad input must yield an empty result or
 * an error that quotes the faulty token.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/TuneScore.h"

namespace engine {
namespace {

TEST(TuneScoreTest, PitchNamesAreEqualTempered) {
    EXPECT_DOUBLE_EQ(*TuneScore::Frequency("A4"), 440.0);
    EXPECT_DOUBLE_EQ(*TuneScore::Frequency("A3"), 220.0);
    // C4 lies nine semitones below A4, so 440 * 2^(-9/12) = 261.626; G#4 lies one below, 440 *
    // 2^(-1/12) = 415.305.
    EXPECT_NEAR(*TuneScore::Frequency("C4"), 261.626, 0.001);
    EXPECT_NEAR(*TuneScore::Frequency("G#4"), 415.305, 0.001);
    EXPECT_DOUBLE_EQ(*TuneScore::Frequency("Bb3"), *TuneScore::Frequency("A#3"));
    // A flat below C reaches into the octave under it.
    EXPECT_DOUBLE_EQ(*TuneScore::Frequency("Cb4"), *TuneScore::Frequency("B3"));
    for (const char* bad : {"", "A", "H4", "a4", "C#", "C-1", "C9", "A4x", "C##4", " C4"})
        EXPECT_FALSE(TuneScore::Frequency(bad)) << "'" << bad << "'";
}

TEST(TuneScoreTest, VoiceReadsNotesRestsAndBeats) {
    std::vector<TuneScore::Note> notes;
    std::string error;
    // Runs of spaces separate tokens, a token without a colon lasts one beat, and "-" is a rest,
    // stored as a note of frequency 0.
    ASSERT_TRUE(TuneScore::ParseVoice("  E4:2 A4  - C5:0.5 ", notes, error)) << error;
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_DOUBLE_EQ(notes[0].beats, 2.0);
    EXPECT_DOUBLE_EQ(notes[1].frequency, 440.0);
    EXPECT_DOUBLE_EQ(notes[1].beats, 1.0);
    EXPECT_DOUBLE_EQ(notes[2].frequency, 0.0);
    EXPECT_DOUBLE_EQ(notes[3].beats, 0.5);

    struct Case {
        const char* voice;
        const char* error;
    };
    for (const Case& c : {Case{"C4 Q4", "'Q4' is not a note"}, Case{"C4:0", "'C4:0': beats"},
                          Case{"C4:-1", "'C4:-1': beats"}, Case{"C4:", "'C4:': beats"},
                          Case{"C4:two", "'C4:two': beats"}, Case{"", "at least one note"}}) {
        SCOPED_TRACE(c.voice);
        EXPECT_FALSE(TuneScore::ParseVoice(c.voice, notes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
