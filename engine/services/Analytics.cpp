/*
 * Checks analytics events, keeps them in memory and, when a file is set, appends them to it as one
 * JSON object per line. LogEvent is the entry point: it refuses bad names, builds the JSON, then
 * takes the mutex and updates the memory list and the file together, so both hold events in the
 * same order. AppendLocked opens and closes the file for each line, and repairs a broken tail
 * before the first write after Configure. A file that can't be written costs only a log line; the
 * event still counts as recorded.
 */
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolderLock.h"

namespace engine {

Analytics& Analytics::Default() {
    static Analytics instance;
    return instance;
}

// Both flags belong to the file, so a new path gets its own tail check and its own refusal
// message.
void Analytics::Configure(const std::filesystem::path& newFile) {
    std::lock_guard lock(mutex);
    file = newFile;
    tailChecked = false;
    refusalLogged = false;
}

std::filesystem::path Analytics::File() const {
    std::lock_guard lock(mutex);
    return file;
}

bool Analytics::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    if (!std::isalpha(static_cast<unsigned char>(name.front()))) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

// Names are all checked before anything is recorded, so a refused event leaves no trace in memory
// or file. The result says whether the event was accepted, not whether the file took it.
bool Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    if (!IsValidName(name)) {
        Log::Error("Analytics event refused, bad name: \"" + std::string(name) + "\"");
        return false;
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        if (!IsValidName(parameter.name)) {
            Log::Error("Analytics event " + std::string(name) + " refused, bad parameter name: \"" +
                       parameter.name + "\"");
            return false;
        }
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // The test is made at compile time because std::isfinite does not apply to the
                // text alternative.
                if constexpr (std::is_same_v<T, double>) {
                    // JSON has no NaN or infinity; such a value is written as null.
                    params[parameter.name] =
                        std::isfinite(value) ? nlohmann::ordered_json(value) : nullptr;
                } else {
                    // A parameter name given twice keeps its first place in the JSON but takes the
                    // last value; the memory copy holds both.
                    params[parameter.name] = value;
                }
            },
            parameter.value);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const nlohmann::ordered_json line = {{"time_ms", ms}, {"event", name}, {"params", params}};

    std::lock_guard lock(mutex);
    events.push_back(AnalyticsEvent{std::string(name), std::move(parameters)});
    // The replace handler matters: with the default one, dump throws on text that is not valid
    // UTF-8.
    if (!file.empty())
        AppendLocked(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    return true;
}

namespace {

// Cuts a last line without its line feed (a run killed or a disk filled in the middle of it) off
// the file, so the next line starts a line of its own.
void DropTornTail(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size == 0) return;
    const off_t size = info.st_size;
    off_t end = size;
    char chunk[4096];
    while (end > 0) {
        // Reads backwards in blocks of up to 4096 bytes. A 5000-byte file is read as 904..5000,
        // then 0..904 if the first block held no line feed.
        const off_t from = std::max<off_t>(0, end - static_cast<off_t>(sizeof chunk));
        const ssize_t n = ::pread(fd, chunk, static_cast<std::size_t>(end - from), from);
        // A failed read leaves the file as it was, since nothing is known about its tail.
        if (n <= 0) return;
        for (ssize_t i = n - 1; i >= 0; --i) {
            if (chunk[i] != '\n') continue;
            // One past the line feed: with 10 bytes and the last '\n' at offset 6, keep is 7 and
            // the three bytes after it go.
            const off_t keep = from + i + 1;
            if (keep == size) return;  // ends with a whole line
            if (::ftruncate(fd, keep) == 0)
                Log::Warning("Analytics: dropped a line cut short at the end of the file");
            return;
        }
        end = from;
    }
    // No line feed anywhere means the whole file is one unfinished line.
    if (::ftruncate(fd, 0) == 0)
        Log::Warning("Analytics: dropped a line cut short at the end of the file");
}

}  // namespace

// The caller must hold the mutex: file and both flags are used here without locking.
void Analytics::AppendLocked(const std::string& line) {
    // A second game on the same data folder writes nothing there, this file included.
    if (const std::string refusal = DataFolderLock::WriteRefusal(file); !refusal.empty()) {
        if (!refusalLogged) Log::Warning("Analytics file not written: " + refusal);
        refusalLogged = true;
        return;
    }
    // The error code is not examined; a folder that could not be made shows up as a failing open
    // below.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Reading is needed for the tail check, O_APPEND puts each write at the current end, and
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Log::Warning("Analytics file not written: " + file.string() + ": " + std::strerror(errno));
        return;
    }
    if (!tailChecked) {
        DropTornTail(fd);
        tailChecked = true;
    }
    // Taken after the tail check, so the size to fall back to ends on a whole line.
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    std::size_t done = 0;
    int error = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (done < line.size()) {
        // Half a line would glue itself to the next one: take it back.
        if (done > 0 && sized) (void)::ftruncate(fd, before.st_size);
        Log::Warning("Analytics file not written: " + file.string() + ": " + std::strerror(error));
    }
    ::close(fd);
}

bool Analytics::LogPurchase(std::string_view itemId, std::string_view itemName, double value) {
    return LogEvent(kEventPurchase, {{std::string(kParameterItemId), std::string(itemId)},
                                     {std::string(kParameterItemName), std::string(itemName)},
                                     {std::string(kParameterValue), value}});
}

std::vector<AnalyticsEvent> Analytics::Events() const {
    std::lock_guard lock(mutex);
    return events;
}

int Analytics::Count(std::string_view name) const {
    std::lock_guard lock(mutex);
    int count = 0;
    for (const auto& event : events) count += event.name == name ? 1 : 0;
    return count;
}

void Analytics::Clear() {
    std::lock_guard lock(mutex);
    events.clear();
}

}  // namespace engine
