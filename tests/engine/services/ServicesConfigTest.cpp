/*
 * Checks how a JSON services document turns into a ServicesConfig, and how that config then
 * reaches the services shared by the whole process. The parsing cases hand text to Parse, or a
 * scratch file to LoadFile, and compare the filled fields or the error text. The Apply cases go
 * one step further and read the values back from the shared remote config, analytics,
 * reachability, advert network and store objects. Those objects outlive a single test, so both
 * Apply cases end by applying a default config and giving analytics an empty path.
 */
#include <gtest/gtest.h>

#include "engine/net/Reachability.h"
#include "engine/services/Analytics.h"
#include "engine/services/ServicesConfig.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

using testing_support::ScratchFolder;

TEST(ServicesConfigTest, DefaultsAreBuiltIn) {
    // Nothing is parsed here, so these values come from the struct itself; the other cases rely on
    // them for every key a document leaves out.
    const ServicesConfig config;
    EXPECT_TRUE(config.remoteConfig.source.empty());
    EXPECT_EQ(config.remoteConfig.readiness, ServiceReadiness::Available);
    EXPECT_DOUBLE_EQ(config.remoteConfig.delaySeconds, 0.2);
    EXPECT_EQ(config.analyticsFile, "analytics.jsonl");
    // No value is a third state beside true and false: the document did not say, so Apply sets no
    // reachability override.
    EXPECT_FALSE(config.networkReachable.has_value());
}

TEST(ServicesConfigTest, ReadsEveryKeyAndKeepsOtherSections) {
    ScratchFolder folder;
    // The file sits in the scratch folder because relative paths inside the document are resolved
    // against the folder that holds it.
    const auto path = folder.Write("services.json", R"({
        "remote_config": {"source": "remote.json", "ready": false, "delay_s": 0.5,
                          "timeout_s": 2, "max_bytes": 4096, "minimum_fetch_interval_s": 60,
                          "cache_dir": "cache", "realtime_poll_s": 1.5},
        "analytics": {"file": "/tmp/events.jsonl"},
        "network": {"reachable": false},
        "ads": {"fill": 0.5}
    })");
    ServicesConfig config;
    std::string error;
    ASSERT_TRUE(ServicesConfig::LoadFile(path, config, error)) << error;
    const auto& rc = config.remoteConfig;
    // "remote.json" is relative, so it comes back joined to the document's folder. The absolute
    // analytics path further down comes back unchanged.
    EXPECT_EQ(rc.source, (folder.Path() / "remote.json").string());
    // "ready": false carries no reason and maps to the general UnavailableOther; the "status" key
    // used further down picks an exact member by name.
    EXPECT_EQ(rc.readiness, ServiceReadiness::UnavailableOther);
    EXPECT_DOUBLE_EQ(rc.delaySeconds, 0.5);
    EXPECT_DOUBLE_EQ(rc.timeoutSeconds, 2);
    EXPECT_EQ(rc.maxBytes, 4096u);
    EXPECT_DOUBLE_EQ(rc.minimumFetchIntervalSeconds, 60);
    EXPECT_EQ(rc.cacheDir, folder.Path() / "cache");
    EXPECT_DOUBLE_EQ(rc.realtimePollSeconds, 1.5);
    EXPECT_EQ(config.analyticsFile, "/tmp/events.jsonl");
    EXPECT_EQ(config.networkReachable, std::optional<bool>(false));
    // A top-level section without typed fields, such as "ads", is no error and stays reachable as
    // raw JSON. Unknown keys inside a section that is understood are rejected instead.
    EXPECT_EQ(config.Section("ads")["fill"], 0.5);
    // Asking for a section the document lacks gives a null value rather than a failure.
    EXPECT_TRUE(config.Section("store").is_null());

    // The config already filled above is reused on purpose: a successful Parse has to start again
    // from the defaults, not merge into what was there. Otherwise "/tmp/events.jsonl" would
    // survive this document, which has no analytics section.
    ASSERT_TRUE(ServicesConfig::Parse(
        R"({"remote_config": {"source": "https://example.invalid/rc.json",
            "status": "UnavailableMissing"}})",
        folder.Path(), config, error))
        << error;
    // A URL is not treated as a relative path, so the folder passed to Parse is not put in front
    // of it.
    EXPECT_EQ(config.remoteConfig.source, "https://example.invalid/rc.json");
    EXPECT_EQ(config.remoteConfig.readiness, ServiceReadiness::UnavailableMissing);
    EXPECT_EQ(config.analyticsFile, "analytics.jsonl") << "a section left out keeps its defaults";
}

TEST(ServicesConfigTest, BadDocumentsAreClearErrorsAndChangeNothing) {
    struct Case {
        // A std::string rather than a C string, since one of the texts holds a NUL byte in its
        // middle.
        std::string text;
        std::string reason;
    };
    // Each reason is the part of the message that must appear, with the full dotted path of the
    // field where one is at fault. The limits differ by key: delay_s may be 0, while timeout_s
    // starts at 0.001. In the last case a reader that stopped at the NUL would see a valid "{}"
    // and miss the rest; the reported byte 2 counts from zero, after the two braces.
    const Case cases[] = {
        {"not json", "not JSON"},
        {"[]", "must be a JSON object"},
        {R"({"remote_config": {"sauce": "x"}})", "field 'remote_config.sauce': unknown field"},
        {R"({"analytics": {"file": "a", "rate": 1}})", "field 'analytics.rate': unknown field"},
        {R"({"remote_config": []})", "field 'remote_config': wrong type: expected an object"},
        {R"({"remote_config": {"source": 5}})",
         "field 'remote_config.source': wrong type: expected a string"},
        {R"({"remote_config": {"ready": "yes"}})",
         "field 'remote_config.ready': wrong type: expected true or false"},
        {R"({"remote_config": {"delay_s": -1}})",
         "field 'remote_config.delay_s': must be a number of at least 0"},
        {R"({"remote_config": {"timeout_s": 0}})",
         "field 'remote_config.timeout_s': must be a number of at least 0.001"},
        {R"({"remote_config": {"status": "Fine"}})",
         "field 'remote_config.status': bad enum member 'Fine' of ServiceReadiness"},
        {R"({"network": {"reachable": 1}})",
         "field 'network.reachable': wrong type: expected true or false"},
        {"{\"x\":" + std::string(1000, '[') + std::string(1000, ']') + "}", "nested too deeply"},
        {std::string("{}") + '\0' + R"({"remote_config": {"sauce": "x"}})",
         "not JSON (a NUL byte at byte 2)"},
    };
    for (const auto& c : cases) {
        ServicesConfig config;
        // A marker that differs from the default. If Parse wrote into the output before it had
        // checked the whole document, or reset it on failure, "kept" would be gone.
        config.remoteConfig.source = "kept";
        std::string error;
        EXPECT_FALSE(ServicesConfig::Parse(c.text, "", config, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(config.remoteConfig.source, "kept");
    }
    ServicesConfig config;
    std::string error;
    // A file that does not exist is an error of its own, not an empty document that would silently
    // give the defaults.
    EXPECT_FALSE(ServicesConfig::LoadFile("/no/such/services.json", config, error));
    EXPECT_NE(error.find("no services configuration file"), std::string::npos) << error;
}

TEST(ServicesConfigTest, ApplySetsTheProcessWideServices) {
    ScratchFolder folder;
    ServicesConfig config;
    std::string error;
    ASSERT_TRUE(ServicesConfig::Parse(
        R"({"remote_config": {"source": "/srv/rc.json", "delay_s": 0}, "network": {"reachable": true}})",
        "", config, error))
        << error;
    // The folder given to Apply is the base for whatever the document left open: it becomes the
    // cache folder, as no cache_dir was set, and the default "analytics.jsonl" is placed inside
    // it.
    config.Apply(folder.Path());
    EXPECT_EQ(RemoteConfig::Default().Settings().source, "/srv/rc.json");
    EXPECT_EQ(RemoteConfig::Default().Settings().cacheDir, folder.Path());
    EXPECT_EQ(Analytics::Default().File(), folder.Path() / "analytics.jsonl");
    EXPECT_EQ(Reachability::Override(), std::optional<bool>(true));

    // Applying defaults has to undo the earlier Apply. With networkReachable empty the override is
    // removed, not left at true, and the remote source becomes empty again.
    ServicesConfig().Apply(folder.Path());
    EXPECT_FALSE(Reachability::Override().has_value());
    EXPECT_TRUE(RemoteConfig::Default().Settings().source.empty());
    // The default config still names a file, so the Apply above left analytics pointing into this
    // test's scratch folder. The empty path detaches it before later tests run.
    Analytics::Default().Configure("");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(ServicesConfigTest, ReadsTheAdvertAndStoreSections) {
    ServicesConfig config;
    std::string error;
    ASSERT_TRUE(ServicesConfig::Parse(R"({
        "adverts": {
            "primary": {"init_delay_s": 0.1,
                        "rewarded": {"viewer": "closes_early", "duration_s": 3, "fills": false},
                        "interstitial": {"load_failures": 2, "show_fails": true,
                                         "paid_value": 0.5, "currency": "EUR"}},
            "secondary": {"initializes": false, "banner": {"fill_delay_s": 1, "impression": false}}
        },
        "store": {"init": "raise", "init_refusals": 2, "init_failure": "AppNotKnown",
                  "delay_s": 0.3, "apple_restore": false,
                  "products": [{"id": "coins", "price": "1,99 €", "purchase": "cancel"},
                               {"id": "noads", "owned": true, "available": false}]}
    })",
                                      "", config, error))
        << error;
    EXPECT_DOUBLE_EQ(config.adsPrimary.initDelaySeconds, 0.1);
    EXPECT_EQ(config.adsPrimary.rewarded.viewer, AdViewer::closes_early);
    EXPECT_FALSE(config.adsPrimary.rewarded.fills);
    EXPECT_DOUBLE_EQ(config.adsPrimary.rewarded.durationSeconds, 3);
    EXPECT_EQ(config.adsPrimary.interstitial.loadFailures, 2);
    EXPECT_TRUE(config.adsPrimary.interstitial.showFails);
    EXPECT_EQ(config.adsPrimary.interstitial.currency, "EUR");
    EXPECT_TRUE(config.adsPrimary.banner.fills) << "a unit left out keeps its defaults";
    // The two networks are parsed independently: "initializes" is given for the secondary one
    // only.
    EXPECT_FALSE(config.adsSecondary.initializes);
    EXPECT_FALSE(config.adsSecondary.banner.impression);
    EXPECT_EQ(config.store.init, StoreInitMode::raise);
    EXPECT_EQ(config.store.initRefusals, 2);
    EXPECT_EQ(config.store.initFailure, StoreInitFailure::AppNotKnown);
    EXPECT_FALSE(config.store.appleRestore);
    // Only apple_restore was written, so its Google counterpart keeps the default of true.
    EXPECT_TRUE(config.store.googleRestore);
    // The JSON array becomes a map keyed by product id, which is why an entry without an id and a
    // repeated id are both errors below. The size is asserted first because at() throws for a
    // missing id.
    ASSERT_EQ(config.store.products.size(), 2u);
    EXPECT_EQ(config.store.products.at("coins").price, "1,99 €");
    EXPECT_EQ(config.store.products.at("coins").purchase, StorePurchaseOutcome::cancel);
    EXPECT_TRUE(config.store.products.at("noads").owned);
    EXPECT_FALSE(config.store.products.at("noads").available);

    // Pairs of a document and a fragment its error must contain. They cover unknown names at three
    // depths, enum members, a negative duration and the id rules for products.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"adverts": {"tertiary": {}}})", "field 'adverts.tertiary': unknown field"},
        {R"({"adverts": {"primary": {"rewarded": {"fill": true}}}})",
         "field 'adverts.primary.rewarded.fill': unknown field"},
        {R"({"adverts": {"primary": {"rewarded": {"viewer": "sleeps"}}}})", "bad enum member"},
        {R"({"adverts": {"secondary": {"interstitial": {"duration_s": -1}}}})",
         "field 'adverts.secondary.interstitial.duration_s': must be at least 0"},
        {R"({"store": {"init": "maybe"}})", "bad enum member 'maybe'"},
        {R"({"store": {"products": [{"id": "a"}, {"id": "a"}]}})", "'a' is listed twice"},
        {R"({"store": {"products": [{"price": "1"}]}})", "must name the product's store id"},
        {R"({"store": {"products": [{"id": "a", "colour": 1}]}})", "unknown field"},
    };
    for (const auto& [text, reason] : bad) {
        // A new config for each text, so nothing carries over from the document before it.
        ServicesConfig kept;
        EXPECT_FALSE(ServicesConfig::Parse(text, "", kept, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " gave: " << error;
    }
}

TEST(ServicesConfigTest, ApplyConfiguresTheAdvertNetworksAndTheStore) {
    ServicesConfig config;
    std::string error;
    // Only the secondary network and one store value are named, so the check on the primary
    // network shows that settings do not leak from one network to the other.
    ASSERT_TRUE(ServicesConfig::Parse(
        R"({"adverts": {"secondary": {"initializes": false}}, "store": {"delay_s": 0.5}})", "",
        config, error))
        << error;
    ScratchFolder folder;
    config.Apply(folder.Path());
    EXPECT_FALSE(AdNetwork::Secondary().Settings().initializes);
    EXPECT_TRUE(AdNetwork::Primary().Settings().initializes);
    EXPECT_DOUBLE_EQ(Store::Default().Settings().delaySeconds, 0.5);
    // The networks and the store are process-wide, so without this second Apply later tests would
    // meet a secondary network that refuses to initialize.
    ServicesConfig().Apply(folder.Path());
    EXPECT_TRUE(AdNetwork::Secondary().Settings().initializes);
    Analytics::Default().Configure("");
}

}  // namespace
}  // namespace engine
