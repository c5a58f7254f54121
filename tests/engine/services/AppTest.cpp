/*
 * Tests the process-wide App state: which links may be opened and how they are handed on, pause
 * notifications, and the platform facts with their defaults. A link first passes the check in
 * IsOpenableLink, then goes to the handler if one is set, or else to an opener program started as
 * a child process. Because App is static, its state would leak from one test to the next, so the
 * fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/LogCapture.h"
#include "engine/services/App.h"

namespace engine {
namespace {

// Resets App around each test and captures the log. Links are intercepted by default, so a test
// that opens one does not start a real browser or mail program; a test that wants the real launch
// path has to clear the handler itself.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App::Reset();
        App::InterceptLinks();
    }
    void TearDown() override { App::Reset(); }
    LogCapture log;
};

TEST_F(AppTest, OnlyWebMailAndStoreLinksAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/game?id=7", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/", true},
        {"mailto:support@example.com?subject=Android%20-%20Keyhole%20-v1.0&body=Hi", true},
        {"MailTo:someone@example.com", true},
        {"mailto:?subject=no%20address", true},
        {"https://user@example.com:8080/x", true},
        {"https://example.com/$(touch%20/tmp/x);`id`", true},  // argv, no shell: harmless
        {"", false},
        {"javascript:alert(1)", false},
        {"JavaScript://example.com/%0Aalert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
        {"market://details?id=com.maker.keyhole", true},
        {"amzn://apps/android?p=com.maker.keyhole", true},
        {"itms-apps://itunes.apple.com/app/id123456789", true},
        {"ITMS-APPS://itunes.apple.com/app/id1", true},
        {"market://", false},
        {"market:details?id=x", false},
        {"itms://itunes.apple.com/app/id1", false},
        {"itms-appss://itunes.apple.com/app/id1", false},
        {"intent://details#Intent;scheme=market;end", false},
        {"mailto:a@b.example,c@d.example", false},
        {"mailto:a%40b.example%3Fbcc%3Dx%40y.example?subject=x", false},
        {"mailto:<a@b.example>", false},
        // Bidirectional controls, raw or percent-encoded, turn what the link shows around.
        {"https://example.com/\u202Egpj.exe", false},
        {"https://exa\u200Fmple.com/", false},
        {"https://example.com/\u2066x\u2069", false},
        {"https://example.com/%E2%80%AEgpj.exe", false},
        {"https://example.com/%e2%81%a7", false},
        {"mailto:a@b.example?subject=%D8%9C", false},
        {"https://example.com/%E2%80%A9", true},  // a paragraph separator is no bidi control
        {" https://example.com", false},
        {"\thttps://example.com", false},
        {"https://example.com ", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nfile:///etc/passwd", false},
        {"-https://example.com", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://@/x", false},
        {"https://:80/", false},
        {"http:", false},
        {"mailto:", false},
        {"example.com", false},
        {":https://example.com", false},
        {"--help", false},
    };
    int refused = 0;
    for (const Case& c : cases) {
        // Names the link in a failure message, since the checks in this loop share the same lines.
        SCOPED_TRACE(c.url);
        EXPECT_EQ(App::IsOpenableLink(c.url), c.opened);
        EXPECT_EQ(App::OpenLink(c.url), c.opened);
        if (!c.opened) ++refused;
    }
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.opened) expected.push_back(c.url);
    EXPECT_EQ(App::OpenedLinks(), expected);
    // Each refused link went through both IsOpenableLink and OpenLink, yet one message is expected
    // for it, so only one of the two calls may log the refusal.
    EXPECT_EQ(log.Count("refused to open link"), refused);
    // Control characters are escaped in the log line, not written raw.
    EXPECT_TRUE(log.Contains("https://example.com/\\x0Afile:///etc/passwd"));
}

TEST_F(AppTest, LinksArePassedOnAsGivenWithoutEncoding) {
    std::vector<std::string> seen;
    // Replaces the interceptor from SetUp. The handler's return value becomes the result of
    // OpenLink.
    App::SetLinkHandler([&](const std::string& url) {
        seen.push_back(url);
        return true;
    });
    EXPECT_TRUE(App::OpenLink("mailto:a@b.c?subject=Keyhole%20-v0.1&body=Hi%20there%2C%20%0A"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "mailto:a@b.c?subject=Keyhole%20-v0.1&body=Hi%20there%2C%20%0A");
    // A handler reporting failure makes OpenLink report it too.
    App::SetLinkHandler([](const std::string&) { return false; });
    EXPECT_FALSE(App::OpenLink("https://example.com"));
}

TEST_F(AppTest, SpawnsTheOpenerWithTheLinkAsOneArgumentAndNoShell) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("keyhole_opener_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "fake-opener";
    const auto out = dir / "args.txt";
    // Exists only if a shell interprets the touch command embedded in the link below.
    const auto marker = dir / "pwned";
    {
        // The inner scope closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream s(script);
        // The script records its argument count and first argument. It writes to a .tmp file and
        // renames it, so the polling loop below cannot see args.txt half written.
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << out.string() << ".tmp\"\nmv \""
          << out.string() << ".tmp\" \"" << out.string() << "\"\n";
    }
    ::chmod(script.c_str(), 0755);

    // An empty handler switches interception off, so OpenLink starts the program set on the next
    // line.
    App::SetLinkHandler({});
    App::SetLinkOpenerProgram(script.string());
    // ${IFS} would expand to whitespace in a shell. A literal space cannot be used, because the
    // link check refuses it before anything is started.
    const std::string url = "https://example.com/a;touch${IFS}" + marker.string() + "&b=$(id)";
    ASSERT_TRUE(App::OpenLink(url));

    // Wait for the child; a generous bound only guards against a hang.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // The 1 is the argument count: the link arrived whole and unexpanded, not split at the
    // semicolon or the ampersand.
    EXPECT_EQ(text.str(), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(App::OpenedLinks() == std::vector<std::string>{url});

    // A program that cannot be started must be reported to the caller, not just fail unseen in the
    // child.
    App::SetLinkOpenerProgram((dir / "missing-opener").string());
    EXPECT_FALSE(App::OpenLink("https://example.com"));
    EXPECT_TRUE(log.Contains("cannot start"));
    std::filesystem::remove_all(dir);
}

TEST_F(AppTest, PauseObserversHearChangesInOrderAndMayUnregister) {
    std::vector<std::string> heard;
    // Declared ahead of the observer because the lambda needs its own id, which is known only
    // after AddPauseObserver returns. The capture is by reference, so the id is in place by the
    // first notification.
    int second = 0;
    App::AddPauseObserver([&](bool p) { heard.push_back(std::string("a") + (p ? "+" : "-")); });
    second = App::AddPauseObserver([&](bool p) {
        heard.push_back(std::string("b") + (p ? "+" : "-"));
        App::RemovePauseObserver(second);
    });
    App::AddPauseObserver([&](bool p) { heard.push_back(std::string("c") + (p ? "+" : "-")); });

    App::NotifyPause(true);
    EXPECT_TRUE(App::IsPaused());
    App::NotifyPause(true);  // no change, nobody told
    App::NotifyPause(false);
    EXPECT_FALSE(App::IsPaused());
    // b removes itself while being told, and c after it must still hear the same change: c+ is
    // present, and b- is missing from the second round.
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "b+", "c+", "a-", "c-"}));

    App::Reset();
    App::NotifyPause(true);
    // Reset dropped the observers, so the list stays at the five entries from before.
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(AppTest, PlatformFactsAreSettableAndResetToDefaults) {
    EXPECT_EQ(App::Version(), KEYHOLE_VERSION);
    EXPECT_FALSE(App::Version().empty());
    EXPECT_EQ(App::GetPlatform(), Platform::Linux);
    App::SetPlatform(Platform::IPhone);
    App::SetDeviceModel("iPhone12,1");
    EXPECT_EQ(App::PlatformName(), "iPhone");
    EXPECT_EQ(App::DeviceModel(), "iPhone12,1");
    App::SetPlatform(Platform::Android);
    EXPECT_EQ(App::PlatformName(), "Android");

    EXPECT_FALSE(App::IsQuitRequested());
    App::RequestQuit();
    EXPECT_TRUE(App::IsQuitRequested());
    App::SetKeepScreenAwake(true);
    EXPECT_TRUE(App::IsKeepScreenAwake());

    // Safe area follows the screen until set.
    App::SetScreenSize(2340, 1080);
    EXPECT_EQ(App::SafeArea(), (ScreenRect{0, 0, 2340, 1080}));
    // From here on the safe area is explicit and keeps its value when the width grows to 2400.
    App::SetSafeArea({88, 0, 2164, 1080});
    App::SetScreenSize(2400, 1080);
    EXPECT_EQ(App::SafeArea(), (ScreenRect{88, 0, 2164, 1080}));
    // A zero width is refused as a whole, so the previous 2400 stays in force and a message is
    // logged.
    App::SetScreenSize(0, 1080);  // ignored
    EXPECT_EQ(App::ScreenWidth(), 2400);
    EXPECT_TRUE(log.Contains("ignored screen size"));

    App::Reset();
    EXPECT_EQ(App::GetPlatform(), Platform::Linux);
    // The default model is not pinned to a text; it just must not be the value set above.
    EXPECT_NE(App::DeviceModel(), "iPhone12,1");
    EXPECT_FALSE(App::IsQuitRequested());
    EXPECT_FALSE(App::IsKeepScreenAwake());
    EXPECT_EQ(App::SafeArea(), (ScreenRect{0, 0, 1920, 1080}));
    EXPECT_TRUE(App::OpenedLinks().empty());
}

}  // namespace
}  // namespace engine
