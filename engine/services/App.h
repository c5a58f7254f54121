#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Platform.h"
#include "engine/services/ScreenRect.h"

namespace engine {

/// Application services: outside links, quit, version, platform identity, keep-awake, pause
/// notification, screen size and safe area. Process-wide; main thread only. The front end feeds
/// the platform facts in (screen, safe area, pause); tests set them directly.
class App {
  public:
    /// Receives an accepted link instead of the system opener; returns whether it was handled.
    using LinkHandler = std::function<bool(const std::string& url)>;
    using PauseObserver = std::function<void(bool paused)>;

    /// True for a link App may hand to the system: an http or https URL with a host, a store
    /// link (market://, amzn://, itms-apps://) with a host, or a mailto URL with something after
    /// the colon whose recipient, if any, is a plain address; the scheme in any letter case.
    /// Whitespace, control characters, bidirectional controls (also percent-encoded) and
    /// anything before the scheme make it false.
    static bool IsOpenableLink(std::string_view url);
    /// True for one plain e-mail address: letters, digits and "._+-" before the '@', a domain of
    /// at least two dot-separated labels of letters, digits and '-' after it; nothing that could
    /// add recipients or headers to a mail link.
    static bool IsPlainMailAddress(std::string_view address);
    /// Hands `url` to the system opener (xdg-open, run without a shell) or to the link handler.
    /// A link that is not openable is refused and logged. Returns whether it was handed over.
    /// Callers encode their URLs (spaces as %20); App passes them on as given.
    static bool OpenLink(const std::string& url);
    /// Routes accepted links to `handler` instead of spawning; an empty handler restores spawning.
    static void SetLinkHandler(LinkHandler handler);
    /// Routes accepted links into OpenedLinks only, spawning nothing (tests, headless runs).
    static void InterceptLinks();
    /// The program spawned for links, looked up on PATH ("xdg-open" by default).
    static void SetLinkOpenerProgram(std::string program);
    /// Every link accepted by OpenLink since the last reset, in order.
    static const std::vector<std::string>& OpenedLinks();

    /// Asks the front end to end the game after the current frame.
    static void RequestQuit();
    static bool IsQuitRequested();

    /// The game's version string.
    static std::string Version();

    /// The platform the game runs on (the build's own by default; tests may pretend).
    static Platform GetPlatform();
    static void SetPlatform(Platform platform);
    /// Name of the running platform as it reports itself.
    static std::string PlatformName();
    /// The device's model text (e.g. "iPhone12,1"); the host's machine by default.
    static std::string DeviceModel();
    static void SetDeviceModel(std::string model);

    /// Whether the screen must stay on while the game runs; the front end applies it.
    static void SetKeepScreenAwake(bool awake);
    static bool IsKeepScreenAwake();

    /// Registers an observer of pause and resume; returns a key for RemovePauseObserver.
    static int AddPauseObserver(PauseObserver observer);
    static void RemovePauseObserver(int key);
    /// Called by the front end when the app goes to the background (true) or returns (false).
    /// Observers hear only changes, in registration order.
    static void NotifyPause(bool paused);
    static bool IsPaused();

    /// Screen size in pixels; 1920 x 1080 until the front end (or a test) sets it.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();
    /// The part of the screen not covered by notches or rounded corners; the whole screen
    /// unless set.
    static void SetSafeArea(ScreenRect area);
    static ScreenRect SafeArea();

    /// Restores every default and forgets observers, handlers and recorded links (tests).
    static void Reset();
};

}  // namespace engine
