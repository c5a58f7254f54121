/*
 * Runs the promotion list manager and its icon loader against a loopback HTTP server, with a
 * scratch folder as the data root. A started manager shows its cached JSON first, then replaces it
 * with the download when the network is reachable, and tells listeners through a static event. The
 * icon routine downloads a picture, checks it, stores it on disk under a name made from the game's
 * name and fills an image. The icon fixture extends the list fixture, so both use the same server,
 * log capture and world. Routes are registered before the server starts, and waiting means running
 * world frames, because the routines advance with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/render/Screenshot.h"
#include "engine/services/App.h"
#include "engine/services/ServicesConfig.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/VorlixPromotion/PromotionIcons.h"
#include "game/VorlixPromotion/TheVorlixPromotionManager.h"
#include "support/LoopbackServer.h"
#include "support/ScratchFolder.h"

namespace {

using Manager = TheVorlixPromotionManager;
using testing_support::LoopbackServer;
using testing_support::ScratchFolder;

// Reads a picture from the source tree byte for byte; binary mode keeps the bytes as they are on
// every platform.
std::string Fixture(const std::string& name) {
    const auto path =
        std::filesystem::path(KEYHOLE_SOURCE_DIR) / "tests/engine/media/fixtures/pictures" / name;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins the names with commas, so one comparison checks both order and count: two games give "Dark
// House,Second", an empty list gives "".
std::string Names(const std::vector<Manager::GameInfo>& list) {
    std::string out;
    for (const auto& game : list) out += (out.empty() ? "" : ",") + game.name;
    return out;
}

// Gives each test its own data root, a reachable network and intercepted links. These settings are
// process-wide, so TearDown has to undo them or they would reach the next test.
class PromotionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Paths::SetRoot(folder.Path() / "data");
        engine::Reachability::SetOverride(true);
        engine::App::Reset();
        engine::App::InterceptLinks();
    }
    void TearDown() override {
        // The order matters: once the server has stopped no new answers come, then requests under
        // way are waited out, and only then is the main-thread queue cleared, so a late completion
        // cannot add to it afterwards.
        server.Stop();
        engine::Http::WaitIdle(5000);
        engine::MainThread::Clear();
        // The event is static while its test subscriber captures locals by reference, so a
        // subscriber left here would later write to a variable that is gone.
        Manager::OnUpdateGameinfoList.Clear();
        engine::ServicesConfig::SetPromotionSource("");
        engine::Reachability::ClearOverride();
        engine::App::Reset();
        engine::Paths::SetRoot({});
    }

    // Serves `document` at /promo.json and the given pictures under /icons/.
    void Serve(std::string document, std::vector<std::pair<std::string, std::string>> icons = {}) {
        // The document is captured by copy because the handler runs on a server thread after this
        // function has returned; the icon bytes below are copied for the same reason.
        server.server.Get("/promo.json", [document](const httplib::Request&, httplib::Response& r) {
            r.set_content(document, "application/json");
        });
        for (auto& [path, bytes] : icons) {
            server.server.Get("/icons/" + path,
                              [bytes](const httplib::Request&, httplib::Response& r) {
                                  r.set_content(bytes, "image/png");
                              });
        }
        ASSERT_TRUE(server.Start());
    }

    // Asks the manager for the path instead of spelling it out, so the tests follow the file
    // wherever it is kept under the current root.
    std::filesystem::path CachePath() const { return Manager::JsonToFile().GetSavePath(); }
    // Creates the folder first, since a new scratch folder has none. The temporary stream closes
    // at the end of its statement, so the whole text is on disk before a manager started
    // afterwards reads it.
    void WriteCache(const std::string& text) {
        std::filesystem::create_directories(CachePath().parent_path());
        std::ofstream(CachePath(), std::ios::binary) << text;
    }
    // A file that does not exist reads as "", which the offline test uses to show that no cache
    // was written.
    std::string ReadCache() const {
        std::ifstream in(CachePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The component is added while the object is inactive, so the address is in place before
    // activation lets the manager run. The world owns the object; the returned pointer is good
    // until that object is destroyed.
    Manager* Start(const std::string& url) {
        engine::Object* object = world.CreateObject("Promotion");
        object->SetActive(false);
        auto* manager = object->AddComponent<Manager>();
        manager->strJsonURL = url;
        object->SetActive(true);
        return manager;
    }

    // Checks the condition before each frame, so one that already holds costs no frame, and
    // returns false once the time is up. The short sleep leaves the server and download threads
    // time to work between frames.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs frames without sleeping or waiting for a condition, for steps that do not depend on
    // another thread's progress.
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame();
    }

    // Members are destroyed in reverse order, so the world and the objects still in it go first,
    // while the log, the server and the folder still exist.
    ScratchFolder folder;
    LoopbackServer server;
    engine::LogCapture log;
    engine::World world;
};

const char* const kOld = R"({"android": [{"name": "Old Game", "des": "cached"}], "ios": []})";
// Holds an unknown member ("extra") and an entry with only a name, both of which the parser has to
// accept. The line breaks inside the text also let a comparison show that the cache keeps the
// download byte for byte.
const char* const kNew = R"({"android": [{"name": "Dark House", "icon": "x", "download":
    "market://details?id=dark", "des": "new", "extra": 1}, {"name": "Second"}],
    "ios": [{"name": "Phone Only"}]})";

TEST_F(PromotionTest, CachedListIsShownAtOnceAndReplacedByTheDownload) {
    Serve(kNew);
    WriteCache(kOld);
    int announced = 0;
    // Subscribes before the manager starts; otherwise the announcement of the cached list would be
    // missed and the count of 2 below never reached.
    Manager::OnUpdateGameinfoList.Subscribe({nullptr, "test"}, [&] { ++announced; });
    Manager* manager = Start(server.Url("/promo.json"));
    RunFrames(1);
    EXPECT_EQ(Names(manager->thisPlatformInfo.GetList()), "Old Game") << "cache before download";
    EXPECT_EQ(announced, 1);

    ASSERT_TRUE(RunUntil([&] { return announced == 2; }));
    EXPECT_EQ(Names(manager->thisPlatformInfo.GetList()), "Dark House,Second");
    EXPECT_EQ(manager->thisPlatformInfo.GetList()[0].des, "new");
    EXPECT_EQ(manager->thisPlatformInfo.GetList()[1].download, "") << "missing member is empty";
    EXPECT_EQ(ReadCache(), kNew);
    EXPECT_FALSE(manager->isDownloadDataFailed);
    // The success line appears once for the cached document and once for the downloaded one, as
    // both go through the same parser.
    EXPECT_EQ(log.Count("Đã xử lý JSON thành công!"), 2);

    // Changing the platform after loading switches the list at once, so both lists are kept and
    // GetList picks one at each call. The Android total stays 2 whichever platform is current.
    engine::App::SetPlatform(engine::Platform::IPhone);
    EXPECT_EQ(Names(manager->thisPlatformInfo.GetList()), "Phone Only");
    EXPECT_EQ(manager->thisPlatformInfo.iCountTotal(), 1);
    EXPECT_EQ(manager->thisPlatformInfo.iAndroidTotal(), 2);
}

TEST_F(PromotionTest, WithoutNetworkTheCacheIsUsedAndNothingIsRequested) {
    // The server does offer the new list, so the old or empty list seen below shows that it was
    // not fetched.
    Serve(kNew);
    engine::Reachability::SetOverride(false);
    for (const bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "with a cache" : "without a cache");
        // Each pass sets up its own cache state, so the second one does not inherit the file of
        // the first.
        std::filesystem::remove(CachePath());
        if (cached) WriteCache(kOld);
        log.Clear();
        Manager* manager = Start(server.Url("/promo.json"));
        RunFrames(30);
        EXPECT_EQ(Names(manager->thisPlatformInfo.GetList()), cached ? "Old Game" : "");
        EXPECT_EQ(log.Count("Không có kết nối internet."), 1);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << "only the warning";
        EXPECT_EQ(ReadCache(), cached ? kOld : "");
        // The manager goes, with a frame for its removal, before the next pass starts another one
        // on the same cache file.
        world.Destroy(manager->GetObject());
        RunFrames(1);
    }
}

TEST_F(PromotionTest, AFailedDownloadKeepsTheCachedList) {
    ASSERT_TRUE(server.Start());  // nothing served: 404
    WriteCache(kOld);
    Manager* manager = Start(server.Url("/promo.json"));
    ASSERT_TRUE(RunUntil([&] { return manager->isDownloadDataFailed; }));
    EXPECT_EQ(log.Count("Tải JSON thất bại: "), 1);
    EXPECT_EQ(Names(manager->thisPlatformInfo.GetList()), "Old Game");
    // The file is checked as well as the list, because the body of an error answer must not end up
    // in the cache.
    EXPECT_EQ(ReadCache(), kOld);
}

// A status-200 answer that is not the list (a captive portal's page, a broken or too deeply
// nested document) is reported and never written over the good cached list, so the next start
// without network still shows that list.
TEST_F(PromotionTest, AnAnswerThatIsNotTheListNeverReplacesTheCachedOne) {
    // The 1200 brackets balance, so this is well-formed JSON; it is refused for its nesting or its
    // top-level array, not for a syntax error.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    const std::string answers[] = {
        "<html><body>Sign in to the hotel network</body></html>",
        R"({"android": [{"name": )",
        deep,
        "null",
        R"({"android": {"name": "x"}})",
    };
    for (const std::string& answer : answers) {
        // Cuts the trace to 40 characters, since the nested answer alone is 1200 long.
        SCOPED_TRACE(answer.substr(0, 40));
        // Each answer needs its own handler for the same path, so each pass has a server of its
        // own in place of the fixture's.
        LoopbackServer portal;
        portal.server.Get("/promo.json", [answer](const httplib::Request&, httplib::Response& r) {
            r.set_content(answer, "text/html");
        });
        ASSERT_TRUE(portal.Start());
        WriteCache(kOld);
        log.Clear();
        Manager* manager = Start(portal.Url("/promo.json"));
        // Which of the two messages appears depends on the answer: "null" parses but gives no
        // list, while the others are parse errors. The sum has to be exactly 1, so an answer
        // reported twice would not pass either.
        ASSERT_TRUE(RunUntil([&] {
            return log.Count("Lỗi phân tích JSON: ") + log.Count("Không thể phân tích") == 1;
        })) << "the answer refused";
        EXPECT_EQ(Names(manager->thisPlatformInfo.GetList()), "Old Game") << "the old list stays";
        EXPECT_EQ(ReadCache(), kOld);
        world.Destroy(manager->GetObject());
        RunFrames(1);
        portal.Stop();
    }

    // A good answer replaces the cache; the next start offline shows it.
    LoopbackServer fixed;
    fixed.server.Get("/promo.json", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(kNew, "application/json");
    });
    ASSERT_TRUE(fixed.Start());
    Manager* manager = Start(fixed.Url("/promo.json"));
    // The cached list has one Android game and the new one two, so a total of 2 can only come from
    // the download.
    ASSERT_TRUE(RunUntil([&] { return manager->thisPlatformInfo.iAndroidTotal() == 2; }));
    EXPECT_EQ(ReadCache(), kNew);
}

TEST_F(PromotionTest, DocumentsThatAreNotAListChangeNothing) {
    struct Case {
        const char* text;
        const char* logged;
    } cases[] = {
        {"", "Dữ liệu JSON bị thiếu hoặc không hợp lệ."},
        {"null", "Không thể phân tích dữ liệu JSON."},
        {"[1, 2]", "Lỗi phân tích JSON: the document is not an object"},
        {R"({"android": {"name": "x"}})", "Lỗi phân tích JSON: \"android\" is not an array"},
        {R"({"ios": [{"name": 5}]})", "Lỗi phân tích JSON: ios[0].name is not a string"},
    };
    // With no network and no address, no download can change the list or the log between the
    // direct calls below.
    engine::Reachability::SetOverride(false);
    Manager* manager = Start("");
    RunFrames(1);
    // Starts from a list that is not empty, so a refused document that wiped it would be noticed.
    manager->GetDataFromJson(kOld);
    // The last row is wrong only in its iOS part, yet the Android list has to survive as well: one
    // bad entry refuses the whole document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.Clear();
        manager->GetDataFromJson(c.text);
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_EQ(Names(manager->thisPlatformInfo.GetList()), "Old Game");
    }
    // The length is given because a plain C string would end at the NUL: 15 characters of valid
    // JSON, the NUL and one brace make 17. A parser that stopped at the NUL would accept an empty
    // list and lose the old one.
    const std::string withNul("{\"android\": []}\0{", 17);
    log.Clear();
    manager->GetDataFromJson(withNul);
    EXPECT_EQ(log.Count("Lỗi phân tích JSON: "), 1);
    EXPECT_EQ(Names(manager->thisPlatformInfo.GetList()), "Old Game");
}

// Spaces go first and the rules apply to what is left, so " .. " is refused as ".." and "   " as
// an empty name. Only ASCII letters are lowered: "Ünïcode Spiel" keeps its capital Ü. Different
// names may therefore share a file, as "Dark House" and "darkhouse" do.
TEST_F(PromotionTest, IconCacheNamesAreTheNameWithoutSpacesInLowerCaseOrNothing) {
    struct Case {
        std::string name;
        std::string file;  // "" when refused
    } cases[] = {
        {"Dark House Two", "darkhousetwo.png"},
        {"Dark House", "darkhouse.png"},
        {"darkhouse", "darkhouse.png"},
        {"Ünïcode Spiel", "Ünïcodespiel.png"},
        {"../../evil", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {".hidden", ""},
        {" .. ", ""},
        {"line\nbreak", ""},
        {"   ", ""},
        {std::string(200, 'x'), ""},
        {"C:drive", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager::GameInfo game;
        game.name = c.name;
        log.Clear();
        EXPECT_EQ(game.IconFileName(), c.file);
        if (c.file.empty()) {
            // Counted before GetSavePath is called, so the single warning belongs to IconFileName
            // alone.
            EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1) << "a refused name is logged";
            // A refused name gives an empty path rather than the bare cache folder, so it cannot
            // be taken for a place to write to.
            EXPECT_TRUE(game.GetSavePath().empty());
        } else {
            EXPECT_EQ(game.GetSavePath(), Manager::CacheFolder() / c.file);
        }
    }
}

// A component the icon routine runs on, with the image it fills.
class IconHost : public engine::Component {};

// Adds images to fill and a way to run the icon routine to its end inside a test.
class IconTest : public PromotionTest {
  protected:
    engine::Image* MakeImage() {
        engine::Object* object = world.CreateObject("Icon");
        // The host is always that of the newest image. Load runs its routine there, so MakeImage
        // has to be called before Load.
        host = object->AddComponent<IconHost>();
        return object->AddComponent<engine::Image>();
    }
    // Runs the icon routine of `game` into `image` to its end.
    void Load(Manager::GameInfo& game, engine::Image* image) {
        bool done = false;
        // The lambda captures nothing and takes references as parameters, because a coroutine
        // keeps its parameters but not the captures of the lambda it came from. The references
        // hold while Load waits below for the routine to finish.
        auto run = [](Manager::GameInfo& g, engine::Image* i, bool& d) -> engine::Routine {
            co_await g.IeLoadSprite(engine::Ref<engine::Image>(i));
            d = true;
        };
        host->StartRoutine(run(game, image, done));
        ASSERT_TRUE(RunUntil([&] { return done; }));
    }
    IconHost* host = nullptr;
};

TEST_F(IconTest, TwoNamesShareOneCacheFileAndTheSecondIsNotDownloaded) {
    int requests = 0;
    const std::string png = Fixture("good.png");
    server.server.Get("/icons/dark.png", [&](const httplib::Request&, httplib::Response& r) {
        ++requests;
        r.set_content(png, "image/png");
    });
    ASSERT_TRUE(server.Start());
    // Both names reduce to darkhouse.png, so the two entries share a cache file as well as an
    // address.
    Manager::GameInfo first{"Dark House", server.Url("/icons/dark.png"), "", "", {}};
    Manager::GameInfo second{"darkhouse", server.Url("/icons/dark.png"), "", "", {}};
    engine::Image* a = MakeImage();
    Load(first, a);
    ASSERT_NE(a->GetSprite(), nullptr);
    EXPECT_EQ(a->GetSprite()->PivotX(), 0.0f);
    EXPECT_EQ(a->GetSprite()->PivotY(), 0.0f);
    // True before the second entry has loaded anything: the file the first one wrote answers for
    // it.
    EXPECT_TRUE(second.isExitsIconSprite());
    engine::Image* b = MakeImage();
    Load(second, b);
    ASSERT_NE(b->GetSprite(), nullptr);
    EXPECT_EQ(b->GetSprite()->Width(), a->GetSprite()->Width());
    EXPECT_EQ(requests, 1) << "the shared cache file serves the second name";
}

TEST_F(IconTest, AJpegUnderAPngNameDecodesByContent) {
    // The file name and the content type both say PNG while the bytes are a JPEG, so the picture
    // only appears if the decoder goes by the bytes.
    Serve("", {{"photo.png", Fixture("good.jpg")}});
    Manager::GameInfo game{"Photo", server.Url("/icons/photo.png"), "", "", {}};
    engine::Image* image = MakeImage();
    Load(game, image);
    ASSERT_NE(image->GetSprite(), nullptr);
    // From the cache this time.
    engine::Image* again = MakeImage();
    Load(game, again);
    ASSERT_NE(again->GetSprite(), nullptr);
}

TEST_F(IconTest, AnIconThatFailsIsSkippedAndNotCached) {
    // A PNG's signature and header chunk take 33 bytes, so the 60 kept here still tell the
    // picture's size; it is the decoding of the cut pixel data that fails.
    Serve("",
          {{"text.png", "this is not a picture"}, {"cut.png", Fixture("good.png").substr(0, 60)}});
    struct Case {
        std::string name;
        std::string path;
        const char* logged;
    } cases[] = {
        {"Missing", "/icons/missing.png", "Error downloading image: "},
        {"Text", "/icons/text.png", "does not decode"},
        {"Cut", "/icons/cut.png", "does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager::GameInfo game{c.name, server.Url(c.path), "", "", {}};
        engine::Image* image = MakeImage();
        log.Clear();
        Load(game, image);
        EXPECT_EQ(image->GetSprite(), nullptr) << "the image is left as it was";
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_FALSE(game.isExitsIconSprite()) << "nothing broken is cached";
    }
}

// A solid picture of the size, encoded as PNG (a 4096 a side one is a few dozen KB).
std::string SolidPng(const ScratchFolder& folder, int side) {
    // The size is part of the file name, so pictures of different sides do not overwrite each
    // other in the folder.
    const auto path = folder.Path() / ("solid" + std::to_string(side) + ".png");
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(engine::Screenshot::SavePng(
        engine::PixelBuffer(side, side, engine::Rgba{200, 40, 40, 255}), path));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A long list loads its icons a few at a time, the rest waiting their turn, and every one of
// them arrives.
TEST_F(IconTest, ALongListLoadsAFewIconsAtATimeAndAllOfThem) {
    const std::string png = Fixture("good.png");
    // Atomic because several server threads run the handler at once: one counter holds the
    // requests being answered now, the other the highest number seen.
    std::atomic<int> serving{0}, mostServed{0};
    server.server.Get(R"(/icons/(\d+).png)", [&](const httplib::Request&, httplib::Response& r) {
        const int now = ++serving;
        int most = mostServed.load();
        // Raises the maximum without a lock. A failed exchange reloads it: with most at 2 and now
        // at 3, if another thread has stored 4 meanwhile, most becomes 4 and the loop ends without
        // lowering it.
        while (now > most && !mostServed.compare_exchange_weak(most, now)) {
        }
        // Holds each request for a moment so that requests overlap; instant answers could hide a
        // missing limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        --serving;
        r.set_content(png, "image/png");
    });
    ASSERT_TRUE(server.Start());
    constexpr int kGames = 24;
    std::vector<Manager::GameInfo> games;
    std::vector<engine::Image*> images;
    int finished = 0;
    // The game is taken by value here, unlike in Load: the loop's variable ends with each pass
    // while its routine is still waiting, so the routine needs its own copy.
    auto run = [](Manager::GameInfo g, engine::Image* i, int& n) -> engine::Routine {
        co_await g.IeLoadSprite(engine::Ref<engine::Image>(i));
        ++n;
    };
    for (int i = 0; i < kGames; ++i) {
        Manager::GameInfo game{"Game " + std::to_string(i),
                               server.Url("/icons/" + std::to_string(i) + ".png"),
                               "",
                               "",
                               {}};
        images.push_back(MakeImage());
        host->StartRoutine(run(game, images.back(), finished));
    }
    // This peak is sampled once per check on the client side and may miss a short one; the counter
    // in the handler sees every request that reaches the server.
    std::size_t mostInFlight = 0;
    ASSERT_TRUE(RunUntil([&] {
        mostInFlight = std::max(mostInFlight, engine::Http::InFlight());
        return finished == kGames;
    }));
    EXPECT_LE(mostInFlight, static_cast<std::size_t>(PromotionIcons::kMaxInFlight));
    EXPECT_LE(mostServed.load(), PromotionIcons::kMaxInFlight);
    for (engine::Image* image : images) EXPECT_NE(image->GetSprite(), nullptr);
    // Both counts are shared by all icons, so a place not given back would leave fewer for later
    // loads.
    EXPECT_EQ(PromotionIcons::InFlight(), 0);
    EXPECT_EQ(PromotionIcons::Waiting(), 0);
}

// An icon far larger than its card draws it is refused by its header, before decoding; the icons
// held at once stay within the budget, and one let go makes room again.
TEST_F(IconTest, AHugeIconIsRefusedAndAllIconsStayWithinTheirBudget) {
    Serve("", {{"huge.png", SolidPng(folder, 4096)}, {"fit.png", SolidPng(folder, 300)}});
    // The rectangle's size is what the limit is worked out from, so each image gets one before its
    // icon is loaded.
    auto drawnAt = [&](float side) {
        engine::Image* image = MakeImage();
        image->GetObject()->AddComponent<engine::RectTransform>()->sizeDelta = {side, side};
        return image;
    };
    Manager::GameInfo huge{"Huge", server.Url("/icons/huge.png"), "", "", {}};
    engine::Image* small = drawnAt(100);
    log.Clear();
    Load(huge, small);
    EXPECT_EQ(small->GetSprite(), nullptr);
    // Four times the drawn 100 is 400, which is above the floor of 256, so 400 is the limit that
    // the 4096-pixel picture breaks.
    EXPECT_EQ(log.Count("4096x4096 pixels, larger than its card shows (at most 400 a side)"), 1);
    EXPECT_FALSE(huge.isExitsIconSprite()) << "a refused icon is not cached";

    // 300 pixels fit a card drawn at 100 (at least 256, and four times the drawn size).
    PromotionIcons::SetBudget(300 * 300 * 4 + 1000);
    // One 300 by 300 icon takes 360000 bytes at four a pixel and the budget is 361000, so one fits
    // and a second does not. The two names give different cache files, so the twin is not simply
    // served by the first one's.
    Manager::GameInfo fit{"Fit", server.Url("/icons/fit.png"), "", "", {}};
    Manager::GameInfo twin{"Fit Twin", server.Url("/icons/fit.png"), "", "", {}};
    engine::Image* first = drawnAt(100);
    Load(fit, first);
    ASSERT_NE(first->GetSprite(), nullptr);
    EXPECT_EQ(first->GetSprite()->Width(), 300);
    engine::Image* second = drawnAt(100);
    log.Clear();
    Load(twin, second);
    EXPECT_EQ(second->GetSprite(), nullptr) << "over the budget";
    EXPECT_EQ(log.Count("is not shown: the icons shown already hold"), 1);
    // The memory is given back when the image goes, and the frame lets the removal finish before
    // the next load asks for room.
    world.Destroy(first->GetObject());
    RunFrames(1);
    engine::Image* third = drawnAt(100);
    Load(twin, third);
    EXPECT_NE(third->GetSprite(), nullptr) << "the first one's memory is free again";
    // The budget is static and outlives the test, so the small one must not stay for the tests
    // that follow.
    PromotionIcons::SetBudget(0);
}

TEST_F(IconTest, AHostileNameIsShownButNeverWrittenOutsideTheCache) {
    Serve("", {{"evil.png", Fixture("good.png")}});
    // The name is refused as a cache file name, but that stops only the storing: the picture is
    // still downloaded and shown.
    Manager::GameInfo game{"../../escaped", server.Url("/icons/evil.png"), "", "", {}};
    engine::Image* image = MakeImage();
    Load(game, image);
    EXPECT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(log.Count("not cached: it starts with a dot"), 1);
    std::size_t files = 0;
    // The walk starts at the scratch folder, above the data root, so a file that landed outside
    // the cache but within that folder is found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        if (entry.is_regular_file()) ++files;
        EXPECT_EQ(entry.path().filename().string().find("escaped"), std::string::npos)
            << entry.path();
    }
}

TEST_F(IconTest, ADownloadedDocumentCannotNameLocalFiles) {
    // The file exists and is a good picture, so only the kind of address can be the reason it is
    // not shown.
    const std::filesystem::path local = folder.Write("secret.png", Fixture("good.png"));
    Manager::GameInfo game{"Local", local.string(), "", "", {}};
    engine::Image* image = MakeImage();
    Load(game, image);
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_EQ(log.Count("not an http(s) address"), 1);

    // Beside a document read from a file, a relative icon is that folder's file.
    game.icon = "secret.png";
    // The base folder is what allows a local file: it is set for a document that came from disk,
    // and the relative name is looked up inside it.
    game.iconBaseDir = folder.Path();
    Load(game, image);
    EXPECT_NE(image->GetSprite(), nullptr);
}

TEST_F(PromotionTest, DownloadLinksGoOnlyThroughTheLinkOpener) {
    Manager::GameInfo game;
    game.OpenDownloadLink();
    game.download = "market://details?id=keyhole.dark";
    game.OpenDownloadLink();
    game.download = "itms-apps://apps.apple.com/app/id1";
    game.OpenDownloadLink();
    game.download = "; rm -rf ~";
    game.OpenDownloadLink();
    game.download = "file:///etc/passwd";
    game.OpenDownloadLink();
    // Of the five calls only the two store links get through; the empty address, the shell text
    // and the file address are dropped. The links are recorded because SetUp intercepts them.
    EXPECT_EQ(engine::App::OpenedLinks(),
              (std::vector<std::string>{"market://details?id=keyhole.dark",
                                        "itms-apps://apps.apple.com/app/id1"}));
}

TEST_F(PromotionTest, TheServicesFileNamesTheAddressAndAFileSourceWorks) {
    const std::filesystem::path doc = folder.Write(
        "promo/list.json", R"({"android": [{"name": "Local", "icon": "icons/a.png"}]})");
    engine::ServicesConfig config;
    std::string error;
    // The relative source is resolved against the folder passed to Parse, so it becomes the full
    // path of the document written above.
    ASSERT_TRUE(engine::ServicesConfig::Parse(R"({"promotion": {"source": "promo/list.json"}})",
                                              folder.Path(), config, error))
        << error;
    // Applied before the manager starts, because the configured source has to replace the authored
    // address by the time loading begins. The .invalid name never resolves, so a list can only
    // come from the file.
    config.Apply(folder.Path() / "data");
    Manager* manager = Start("https://authored.invalid/other.json");
    EXPECT_EQ(manager->strJsonURL, doc.string());
    ASSERT_TRUE(RunUntil([&] { return manager->thisPlatformInfo.iAndroidTotal() == 1; }));
    // Each entry remembers the folder of its document, so the relative "icons/a.png" is looked for
    // beside list.json.
    EXPECT_EQ(manager->thisPlatformInfo.android[0].iconBaseDir, doc.parent_path());

    // A misspelled member fails the parse instead of being passed over, so a typing mistake in the
    // services file does not go unnoticed.
    EXPECT_FALSE(
        engine::ServicesConfig::Parse(R"({"promotion": {"sorce": "x"}})", "", config, error));
}

}  // namespace
