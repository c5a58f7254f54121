/*
 * Runs the built keyhole-voices program on a scratch content folder and examines the WAV clips it
 * leaves and the text it prints. SetUp writes a voices.json with two texts; RunVoices passes that
 * folder and a speech program to the tool, and Clip and Seconds find and measure the results. The
 * tests cover silent clips when the speech program is absent, speech that is not remade for
 * unchanged text, and refusal of a path outside assets.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/AudioClip.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1;
    std::string out;
};

ProgramRun RunVoices(const fs::path& content, const std::string& espeak) {
    std::string command = "'" + std::string(KEYHOLE_BIN_DIR) + "/keyhole-voices' --content '" +
                          content.string() + "' --espeak '" + espeak + "' 2>&1";
    ProgramRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.out.append(buf.data(), n);
    // pclose waits for the program and yields a wait status. A run ended by a signal has no exit
    // code and is reported as -1, like a pipe that could not be opened.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class KeyholeVoicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        f.Write("voices.json", R"({"voices": [
            {"text": "text/A.txt", "folder": "voices/A", "voice": "en-us", "speed": 120},
            {"text": "text/B.txt", "folder": "voices/B"}]})");
        // Stars part the lines: this text gives three, 00 to 02, as the blank pieces after Hello
        // and at the end yield no clip.
        f.Write("assets/text/A.txt", "One two three four five six * Hello * * Bye *");
        f.Write("assets/text/B.txt", "Just one line");
    }
    fs::path Clip(const char* folder, const char* name) const {
        return f.Path() / "assets/voices" / folder / name;
    }
    static double Seconds(const fs::path& wav) {
        auto loaded = engine::AudioClip::LoadFile(wav.string());
        return loaded.Ok() ? loaded.clip->Length() : -1.0;
    }
    testing_support::ScratchFolder f;
};

TEST_F(KeyholeVoicesTest, WithoutTheSpeechProgramEveryLineGetsSilenceOfItsLengthSaidOnce) {
    const ProgramRun r = RunVoices(f.Path(), "/nonexistent/espeak-ng");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Compared whole: four clips are silent, yet the notice appears once.
    EXPECT_EQ(r.out,
              "keyhole-voices: /nonexistent/espeak-ng not found: the voice clips are silent, each "
              "as long as its line\n");
    // Six words at 120 a minute, and a breath; short lines last a second.
    EXPECT_NEAR(Seconds(Clip("A", "00.wav")), 3.4, 0.01);
    // Six words take 6 * 60 / 120 = 3.0 s, which leaves 0.4 s for the breath above; one word would
    // come to 0.5 + 0.4 = 0.9 s and is raised to 1.
    EXPECT_NEAR(Seconds(Clip("A", "01.wav")), 1.0, 0.01);
    EXPECT_NEAR(Seconds(Clip("A", "02.wav")), 1.0, 0.01);
    EXPECT_FALSE(fs::exists(Clip("A", "03.wav")));
    EXPECT_TRUE(fs::exists(Clip("B", "00.wav")));

    // Fewer lines: the clips of the lines that are gone go too.
    f.Write("assets/text/A.txt", "Only this");
    EXPECT_EQ(RunVoices(f.Path(), "/nonexistent/espeak-ng").exitCode, 0);
    EXPECT_TRUE(fs::exists(Clip("A", "00.wav")));
    EXPECT_FALSE(fs::exists(Clip("A", "01.wav")));
    EXPECT_FALSE(fs::exists(Clip("A", "02.wav")));
}

TEST_F(KeyholeVoicesTest, WithTheSpeechProgramTheLinesAreSpokenAndMadeOnlyWhenTheyChange) {
    const ProgramRun r = RunVoices(f.Path(), "espeak-ng");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(r.out, "") << "espeak-ng is installed by scripts/setup";
    auto loaded = engine::AudioClip::LoadFile(Clip("A", "01.wav").string());
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_GT(loaded.clip->Length(), 0.2);
    // Speech, not silence: some sample of the data is not zero.
    const auto& bytes = loaded.clip->Bytes();
    // The first 44 bytes, the length of a plain PCM WAV header, are skipped because a header has
    // non-zero bytes even in a silent clip.
    EXPECT_TRUE(
        std::any_of(bytes.begin() + 44, bytes.end(), [](std::uint8_t b) { return b != 0; }));

    const auto written = fs::last_write_time(Clip("A", "00.wav"));
    EXPECT_EQ(RunVoices(f.Path(), "espeak-ng").exitCode, 0);
    EXPECT_EQ(fs::last_write_time(Clip("A", "00.wav")), written);
}

TEST_F(KeyholeVoicesTest, APathLeavingTheAssetsFolderIsRefused) {
    // Replaces the file SetUp wrote. Only the text path climbs out; the output folder is a proper
    // one.
    f.Write("voices.json", R"({"voices": [{"text": "../../etc/passwd", "folder": "voices/X"}]})");
    const ProgramRun r = RunVoices(f.Path(), "/nonexistent/espeak-ng");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("paths must stay inside assets/"), std::string::npos) << r.out;
}

}  // namespace
