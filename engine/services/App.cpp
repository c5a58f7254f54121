#include "engine/services/App.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

Platform BuildPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__)
    return Platform::MacOS;
#elif defined(_WIN32)
    return Platform::Windows;
#else
    return Platform::Linux;
#endif
}

std::string HostModel() {
    utsname host{};
    if (uname(&host) != 0) return "Unknown";
    return std::string(host.sysname) + " " + host.machine;
}

struct State {
    App::LinkHandler linkHandler;
    std::string linkOpener = "xdg-open";
    std::vector<std::string> openedLinks;
    bool quitRequested = false;
    Platform platform = BuildPlatform();
    std::string deviceModel = HostModel();
    bool keepAwake = false;
    std::map<int, App::PauseObserver> pauseObservers;
    int nextObserverKey = 1;
    bool paused = false;
    int screenWidth = 1920;
    int screenHeight = 1080;
    std::optional<ScreenRect> safeArea;
};

State& S() {
    static State state;
    return state;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Links are handed to another program; keep what reaches the log readable and bounded.
std::string Quoted(std::string_view url) {
    std::string out = "\"";
    for (unsigned char c : url.substr(0, 200)) {
        if (c < 0x20 || c == 0x7F) {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > 200) out += "...";
    return out + "\"";
}

bool Spawn(const std::string& program, const std::string& url) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                               nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("App: cannot start " + program + " for link " + Quoted(url) + ": " +
                   std::strerror(rc));
        return false;
    }
    // Reap the opener so it leaves no zombie; it usually returns at once.
    std::thread([pid, program] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::Warning("App: " + program + " exited with status " +
                         std::to_string(WEXITSTATUS(status)));
    }).detach();
    return true;
}

}  // namespace

bool App::IsOpenableLink(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;  // whitespace and control characters
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    if (!std::all_of(scheme.begin(), scheme.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return false;
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "mailto") return !rest.empty();
    if (scheme != "http" && scheme != "https") return false;
    if (rest.substr(0, 2) != "//") return false;
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // The host is what follows any user info; it must not be empty.
    const std::string_view host = authority.substr(authority.rfind('@') + 1);
    return !host.empty() && host.front() != ':';
}

bool App::OpenLink(const std::string& url) {
    if (!IsOpenableLink(url)) {
        Log::Warning("App: refused to open link " + Quoted(url) +
                     " (only http, https and mailto links are opened)");
        return false;
    }
    State& s = S();
    s.openedLinks.push_back(url);
    if (s.linkHandler) return s.linkHandler(url);
    Log::Info("App: opening link " + Quoted(url));
    return Spawn(s.linkOpener, url);
}

void App::SetLinkHandler(LinkHandler handler) {
    S().linkHandler = std::move(handler);
}

void App::InterceptLinks() {
    S().linkHandler = [](const std::string&) { return true; };
}

void App::SetLinkOpenerProgram(std::string program) {
    S().linkOpener = std::move(program);
}

const std::vector<std::string>& App::OpenedLinks() {
    return S().openedLinks;
}

void App::RequestQuit() {
    Log::Info("App: quit requested");
    S().quitRequested = true;
}

bool App::IsQuitRequested() {
    return S().quitRequested;
}

std::string App::Version() {
    return KEYHOLE_VERSION;
}

Platform App::GetPlatform() {
    return S().platform;
}

void App::SetPlatform(Platform platform) {
    S().platform = platform;
}

std::string App::PlatformName() {
    return engine::PlatformName(S().platform);
}

std::string App::DeviceModel() {
    return S().deviceModel;
}

void App::SetDeviceModel(std::string model) {
    S().deviceModel = std::move(model);
}

void App::SetKeepScreenAwake(bool awake) {
    S().keepAwake = awake;
}

bool App::IsKeepScreenAwake() {
    return S().keepAwake;
}

int App::AddPauseObserver(PauseObserver observer) {
    State& s = S();
    const int key = s.nextObserverKey++;
    s.pauseObservers.emplace(key, std::move(observer));
    return key;
}

void App::RemovePauseObserver(int key) {
    S().pauseObservers.erase(key);
}

void App::NotifyPause(bool paused) {
    State& s = S();
    if (s.paused == paused) return;
    s.paused = paused;
    // Observers may add or remove observers while being told; walk a snapshot of the keys and
    // skip any removed on the way.
    std::vector<int> keys;
    for (const auto& [key, observer] : s.pauseObservers) keys.push_back(key);
    for (int key : keys) {
        auto it = s.pauseObservers.find(key);
        if (it == s.pauseObservers.end()) continue;
        PauseObserver observer = it->second;
        observer(paused);
    }
}

bool App::IsPaused() {
    return S().paused;
}

void App::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("App: ignored screen size " + std::to_string(width) + " x " +
                     std::to_string(height));
        return;
    }
    S().screenWidth = width;
    S().screenHeight = height;
}

int App::ScreenWidth() {
    return S().screenWidth;
}

int App::ScreenHeight() {
    return S().screenHeight;
}

void App::SetSafeArea(ScreenRect area) {
    S().safeArea = area;
}

ScreenRect App::SafeArea() {
    const State& s = S();
    if (s.safeArea) return *s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)};
}

void App::Reset() {
    S() = State{};
}

}  // namespace engine
