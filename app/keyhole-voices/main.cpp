// Makes the voice clips of the voiced text assets named in content/voices.json: one WAV per
// line (lines as the game splits them), spoken by espeak-ng. Without espeak-ng every clip is
// silence as long as its line would take to say, and the tool says so once. Run by the build.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "game/Module/TrimText.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Text and folder must be given for each entry; the defaults of voice and speed hold for an entry
// that leaves those keys out.
struct Voiced {
    std::string text;    // under assets/
    std::string folder;  // under assets/
    std::string voice = "en-us";
    int speed = 150;  // words per minute
};

// Sample rate of the silent stand-ins (espeak-ng's own rate).
constexpr int kRate = 22050;

// On failure `out` keeps what it held. An empty file still counts as read and gives an empty
// string.
bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    // The bytes go to a neighbour of the target first, so the target's own name never shows a
    // half-written file; the rename then replaces any older file in one step.
    const fs::path temp = path.string() + ".tmp";
    {
        // The inner block ends the stream before the rename, so its buffered bytes are flushed and
        // the file is closed by then.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

// A relative path that stays inside the folder it is joined to.
bool IsInside(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    // Whole parts are compared, not characters: "a/../b" is refused although it would end up
    // inside, while "a..b" passes.
    for (const auto& part : fs::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

// How long saying `line` takes at `speed` words per minute, with a short breath after.
double SpokenLength(const std::string& line, int speed) {
    std::istringstream words(line);
    int count = 0;
    for (std::string w; words >> w;) ++count;
    // Ten words at 150 words per minute take 10 * 60 / 150 + 0.4 = 4.4 seconds. A line without
    // words would give 0.4 and is raised to 1 second. Speeds under 60 count as 60, which also
    // keeps zero out of the division.
    return std::max(1.0, count * 60.0 / std::max(60, speed) + 0.4);
}

std::string SilentWav(double seconds) {
    // One second is 22050 samples, so 44100 data bytes at two bytes a sample and a file of 44144
    // bytes with the header.
    const auto samples = static_cast<std::uint32_t>(std::lround(seconds * kRate));
    const std::uint32_t dataBytes = samples * 2;
    std::string wav;
    // WAV numbers are little-endian; shifting the low byte out first gives that order on any host.
    auto u32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&wav](std::uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xFF));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    // The RIFF size leaves out the eight bytes of the tag and the size itself: 44 header bytes
    // less 8 is 36, plus the data.
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. They must agree with
    // each other and with `dataBytes`: one channel of 16 bits is 2 bytes a frame.
    u32(kRate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    // Signed 16-bit samples of zero are silence.
    wav.append(dataBytes, '\0');
    return wav;
}

// Runs `argv` (no shell: the text goes through a file, never the command line) and waits.
int Run(std::vector<std::string> args) {
    // The pointers lead into the strings of `args`, a copy owned by this call, so they stay valid
    // until it returns. The list must end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is dropped; what the program writes to standard error still reaches the
    // user.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so the wait is taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit code and gives -1, as one that could not be started
    // does, so callers need only compare with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Passes the line through a text file beside the clip and has the program write to a temporary
// name. When this returns false, a clip already at `wav` is left as it was and the caller has to
// supply one.
bool Speak(const std::string& program, const Voiced& v, const std::string& line,
           const fs::path& wav) {
    const fs::path text = wav.string() + ".txt";
    const fs::path temp = wav.string() + ".tmp";
    if (!WriteFile(text, line)) return false;
    const int rc = Run({program, "-v", v.voice, "-s", std::to_string(v.speed), "-f", text.string(),
                        "-w", temp.string()});
    std::error_code ec;
    fs::remove(text, ec);
    // A plain WAV header alone takes 44 bytes, so a file no longer than that holds no sound and
    // counts as a failure even when the program returned 0.
    if (rc != 0 || !fs::exists(temp) || fs::file_size(temp, ec) <= 44) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, wav, ec);
    return !ec;
}

// Stops at the first bad entry and returns false; entries read before it stay in `out`, so the
// list is to be used only after true.
bool ReadManifest(const fs::path& file, std::vector<Voiced>& out) {
    std::string bytes;
    if (!ReadFile(file, bytes)) {
        std::cerr << "keyhole-voices: cannot read " << file.string() << "\n";
        return false;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(bytes);
        for (const auto& e : j.at("voices")) {
            Voiced v;
            v.text = e.at("text").get<std::string>();
            v.folder = e.at("folder").get<std::string>();
            // A missing key keeps the default, but a value of the wrong type throws and ends in
            // the handler below, like a missing "text" or "folder".
            v.voice = e.value("voice", v.voice);
            v.speed = e.value("speed", v.speed);
            if (!IsInside(v.text) || !IsInside(v.folder)) {
                std::cerr << "keyhole-voices: " << file.string()
                          << ": paths must stay inside assets/: " << v.text << ", " << v.folder
                          << "\n";
                return false;
            }
            out.push_back(v);
        }
    } catch (const nlohmann::json::exception& e) {
        std::cerr << "keyhole-voices: " << file.string() << ": " << e.what() << "\n";
        return false;
    }
    return true;
}

// Names follow the line's position from zero: 0 gives "00.wav", 12 gives "12.wav" and 100 gives
// "100.wav".
std::string ClipName(std::size_t index) {
    std::string n = std::to_string(index);
    return (n.size() < 2 ? "0" + n : n) + ".wav";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes the voice clips of the voiced text assets"};
    std::string content;
    std::string program = "espeak-ng";
    CommandLine line(app, "keyhole-voices");
    line.ExtraArgumentHint(" (keyhole-voices takes options only, see --help)");
    line.Accepts(app.add_option("--content", content, "The content folder")->required(),
                 "a content folder");
    line.Accepts(app.add_option("--espeak", program, "The speech program")->capture_default_str(),
                 "a program name");
    if (const int exit = line.Parse(argc, argv); exit >= 0) return exit;

    std::vector<Voiced> voiced;
    if (!ReadManifest(fs::path(content) / "voices.json", voiced)) return 1;
    // Asked once for the whole run, so a missing program is reported once and every entry is
    // handled in the same mode.
    const bool speaking = Run({program, "--version"}) == 0;
    if (!speaking)
        std::cout << "keyhole-voices: " << program
                  << " not found: the voice clips are silent, each as long as its line\n";

    int failures = 0;
    for (const Voiced& v : voiced) {
        const fs::path assets = fs::path(content) / "assets";
        std::string text;
        if (!ReadFile(assets / v.text, text)) {
            std::cerr << "keyhole-voices: cannot read " << (assets / v.text).string() << "\n";
            // An unreadable text spoils only its own entry; the others are still made and the exit
            // code tells of it at the end.
            ++failures;
            continue;
        }
        const std::vector<std::string> lines = TrimText::GetArrayString(text);
        const fs::path folder = assets / v.folder;
        std::error_code ec;
        fs::create_directories(folder, ec);
        // What the clips were made from; nothing is made again while it is unchanged.
        std::string made =
            (speaking ? "speech " : "silence ") + v.voice + " " + std::to_string(v.speed) + "\n";
        // The record holds the mode, voice, speed and every line, so a change to one of them, or
        // espeak-ng being installed later, makes the entry's clips anew.
        for (const auto& line : lines) made += line + "\n";
        std::string before;
        // A matching record is not enough: one deleted clip also makes the entry's clips be made
        // again.
        bool current = ReadFile(folder / ".made", before) && before == made;
        for (std::size_t i = 0; current && i < lines.size(); ++i)
            current = fs::exists(folder / ClipName(i));
        if (!current) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const fs::path wav = folder / ClipName(i);
                // A spoken clip is finished here. Otherwise the same name gets silence, so the
                // line still has a clip to play.
                if (speaking && Speak(program, v, lines[i], wav)) continue;
                if (speaking)
                    std::cerr << "keyhole-voices: " << program << " failed on " << v.text
                              << " line " << i << "; it is silent\n";
                if (!WriteFile(wav, SilentWav(SpokenLength(lines[i], v.speed)))) {
                    std::cerr << "keyhole-voices: cannot write " << wav.string() << "\n";
                    ++failures;
                }
            }
            // Written after the clips: a run stopped part way through changed lines leaves the old
            // record or none, and the next run starts the entry again.
            if (!WriteFile(folder / ".made", made)) ++failures;
        }
        // Clips of lines that are gone.
        for (std::size_t i = lines.size(); fs::exists(folder / ClipName(i)); ++i)
            fs::remove(folder / ClipName(i), ec);
    }
    // A clip that fell back to silence is not a failure; unreadable texts and failed writes are.
    return failures == 0 ? 0 : 1;
}
