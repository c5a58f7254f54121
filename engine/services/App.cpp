/*
 * Holds what the game knows about its surroundings (platform, device, screen, pause state, quit
 * request) and decides which links may leave the process. All of it lives in one State object
 * reached through S(), which has no lock, so calls must not overlap across threads. A link passes
 * IsOpenableLink first, is then recorded, and goes either to the installed handler or to the
 * opener program. Setters replace the detected values, and Reset puts the starting ones back.
 */
#include "engine/services/App.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/services/LinkOpener.h"

namespace engine {
namespace {

// Decided at compile time; a target matching none of the tests counts as Linux.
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

// Joins the system name and machine type, for example "Linux x86_64".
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

// Built on first use, so other static initialisers can call App in any order.
State& S() {
    static State state;
    return state;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is required: tolower is undefined for negative values other than
    // EOF, which bytes above 0x7F can be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Links are handed to another program; keep what reaches the log readable and bounded.
std::string Quoted(std::string_view url) {
    return "\"" + Log::Printable(url.substr(0, 200)) + (url.size() > 200 ? "...\"" : "\"");
}

}  // namespace

namespace {

// Schemes handed to the opener: the web, mail, and the store apps of the three stores.
bool IsWebOrStoreScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "market" || scheme == "amzn" ||
           scheme == "itms-apps";
}

// Returns -1 for anything that is not a hex digit, which Decoded uses to tell real escapes from a
// stray '%'.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of `url` with %XX sequences decoded, so encoded controls are seen as well.
std::string Decoded(std::string_view url) {
    // Decodes once only: "%4A" gives 4 * 16 + 10 = 74, 'J', while "%2540" gives "%40". A '%'
    // without two hex digits after it is copied unchanged.
    std::string out;
    out.reserve(url.size());
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 &&
            HexValue(url[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
            i += 2;
        } else {
            out += url[i];
        }
    }
    return out;
}

// Right-to-left and isolate marks turn what a link shows around: U+061C, U+200E, U+200F,
// U+202A..U+202E and U+2066..U+2069, in UTF-8.
bool HasBidiControl(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        if (b0 == 0xD8 && b1 == 0x9C) return true;
        // The remaining marks are three bytes long and start with 0xE2, so a shorter remainder
        // can't hold one.
        if (i + 2 >= text.size() || b0 != 0xE2) continue;
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        if (b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) return true;
        if (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9) return true;
    }
    return false;
}

}  // namespace

// Accepts a deliberately narrow ASCII form: exactly one '@', no quoting or comments, and a domain
// of at least two labels.
bool App::IsPlainMailAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view local = address.substr(0, at), domain = address.substr(at + 1);
    auto alnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
        local.find("..") != std::string_view::npos)
        return false;
    for (char c : local)
        if (!alnum(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
    if (domain.empty() || domain.size() > 253) return false;
    int labels = 0;
    // The bound is <= so that a trailing dot yields one last empty label and is refused. "a.b"
    // gives start 0, 2, then 4, which ends the loop with two labels.
    for (std::size_t start = 0; start <= domain.size(); ++labels) {
        std::size_t dot = domain.find('.', start);
        if (dot == std::string_view::npos) dot = domain.size();
        const std::string_view label = domain.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!alnum(c) && c != '-') return false;
        start = dot + 1;
    }
    return labels >= 2;
}

// Checks run from the whole text down to its parts: forbidden bytes, then the scheme, then the
// recipient or host that the scheme calls for.
bool App::IsOpenableLink(std::string_view url) {
    // Bytes are compared as unsigned; as signed chars, UTF-8 bytes would be negative and fail the
    // test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;  // whitespace and control characters
    if (HasBidiControl(url) || HasBidiControl(Decoded(url))) return false;
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    // Only letters and '-' may form a scheme here; the hyphen is there for "itms-apps".
    if (!std::all_of(scheme.begin(), scheme.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }))
        return false;
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "mailto") {
        // The recipient, when given, is one plain address; headers follow the '?'.
        const std::string_view to = rest.substr(0, rest.find('?'));
        return !rest.empty() && (to.empty() || IsPlainMailAddress(Decoded(to)));
    }
    if (!IsWebOrStoreScheme(scheme)) return false;
    if (rest.substr(0, 2) != "//") return false;
    // Ends at the first '/', '?' or '#'. With none of them the count becomes huge and substr stops
    // at the end of the text.
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // The host is what follows any user info; it must not be empty.
    const std::string_view host = authority.substr(authority.rfind('@') + 1);
    return !host.empty() && host.front() != ':';
}

bool App::OpenLink(const std::string& url) {
    if (!IsOpenableLink(url)) {
        Log::Warning("App: refused to open link " + Quoted(url) +
                     " (only http, https, mailto and store links are opened)");
        return false;
    }
    State& s = S();
    // Recorded before the link is handed on, so the list holds every accepted link, including
    // those whose opening fails; refused ones are not in it.
    s.openedLinks.push_back(url);
    // A handler replaces the opener program entirely, and its answer becomes the result.
    if (s.linkHandler) return s.linkHandler(url);
    Log::Info("App: opening link " + Quoted(url));
    return LinkOpener::Open(s.linkOpener, url, Quoted(url));
}

void App::SetLinkHandler(LinkHandler handler) {
    S().linkHandler = std::move(handler);
}

// Links are still checked and recorded, but no program starts and OpenLink reports success for
// accepted ones.
void App::InterceptLinks() {
    S().linkHandler = [](const std::string&) { return true; };
}

void App::SetLinkOpenerProgram(std::string program) {
    S().linkOpener = std::move(program);
}

// The reference is to the live list, which later OpenLink and Reset calls change; copy it to keep
// a snapshot.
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

// The key is what RemovePauseObserver needs. Keys count up and are not reused until Reset; as the
// map is ordered by key, observers are told in the order they were added.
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
    // Only a change is passed on. The state starts as not paused, so a first call with false tells
    // nobody.
    if (s.paused == paused) return;
    // Set before the observers run, so IsPaused already gives the new value inside them.
    s.paused = paused;
    // Observers may add or remove observers while being told; walk a snapshot of the keys and
    // skip any removed on the way.
    std::vector<int> keys;
    for (const auto& [key, observer] : s.pauseObservers) keys.push_back(key);
    for (int key : keys) {
        auto it = s.pauseObservers.find(key);
        if (it == s.pauseObservers.end()) continue;
        // Called through a copy, because an observer that removes itself would otherwise destroy
        // the function while it runs. Observers added during the walk are not in the snapshot and
        // first hear the next change.
        PauseObserver observer = it->second;
        observer(paused);
    }
}

bool App::IsPaused() {
    return S().paused;
}

void App::SetScreenSize(int width, int height) {
    // Both sizes must be positive; otherwise the previous pair stays in force, so width and height
    // change together or not at all.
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
    // Until an area is set, the safe area follows the screen size, {0, 0, 1920, 1080} at the
    // start. Once set, it no longer changes with SetScreenSize.
    if (s.safeArea) return *s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)};
}

// Drops the pause observers and link handler too, and restarts observer keys at 1, so keys from
// before must not be used afterwards.
void App::Reset() {
    S() = State{};
}

}  // namespace engine
