#include <gtest/gtest.h>

#include "engine/net/Reachability.h"
#include "engine/services/Analytics.h"
#include "engine/services/ServicesConfig.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

using testing_support::ScratchFolder;

TEST(ServicesConfigTest, DefaultsAreBuiltIn) {
    const ServicesConfig config;
    EXPECT_TRUE(config.remoteConfig.source.empty());
    EXPECT_EQ(config.remoteConfig.readiness, ServiceReadiness::Available);
    EXPECT_DOUBLE_EQ(config.remoteConfig.delaySeconds, 0.2);
    EXPECT_EQ(config.analyticsFile, "analytics.jsonl");
    EXPECT_FALSE(config.networkReachable.has_value());
}

TEST(ServicesConfigTest, ReadsEveryKeyAndKeepsOtherSections) {
    ScratchFolder folder;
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
    EXPECT_EQ(rc.source, (folder.Path() / "remote.json").string());
    EXPECT_EQ(rc.readiness, ServiceReadiness::UnavailableOther);
    EXPECT_DOUBLE_EQ(rc.delaySeconds, 0.5);
    EXPECT_DOUBLE_EQ(rc.timeoutSeconds, 2);
    EXPECT_EQ(rc.maxBytes, 4096u);
    EXPECT_DOUBLE_EQ(rc.minimumFetchIntervalSeconds, 60);
    EXPECT_EQ(rc.cacheDir, folder.Path() / "cache");
    EXPECT_DOUBLE_EQ(rc.realtimePollSeconds, 1.5);
    EXPECT_EQ(config.analyticsFile, "/tmp/events.jsonl");
    EXPECT_EQ(config.networkReachable, std::optional<bool>(false));
    EXPECT_EQ(config.Section("ads")["fill"], 0.5);
    EXPECT_TRUE(config.Section("store").is_null());

    ASSERT_TRUE(ServicesConfig::Parse(
        R"({"remote_config": {"source": "https://example.invalid/rc.json",
            "status": "UnavailableMissing"}})",
        folder.Path(), config, error))
        << error;
    EXPECT_EQ(config.remoteConfig.source, "https://example.invalid/rc.json");
    EXPECT_EQ(config.remoteConfig.readiness, ServiceReadiness::UnavailableMissing);
    EXPECT_EQ(config.analyticsFile, "analytics.jsonl") << "a section left out keeps its defaults";
}

TEST(ServicesConfigTest, BadDocumentsAreClearErrorsAndChangeNothing) {
    struct Case {
        std::string text;
        std::string reason;
    };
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
        config.remoteConfig.source = "kept";
        std::string error;
        EXPECT_FALSE(ServicesConfig::Parse(c.text, "", config, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(config.remoteConfig.source, "kept");
    }
    ServicesConfig config;
    std::string error;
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
    config.Apply(folder.Path());
    EXPECT_EQ(RemoteConfig::Default().Settings().source, "/srv/rc.json");
    EXPECT_EQ(RemoteConfig::Default().Settings().cacheDir, folder.Path());
    EXPECT_EQ(Analytics::Default().File(), folder.Path() / "analytics.jsonl");
    EXPECT_EQ(Reachability::Override(), std::optional<bool>(true));

    ServicesConfig().Apply(folder.Path());
    EXPECT_FALSE(Reachability::Override().has_value());
    EXPECT_TRUE(RemoteConfig::Default().Settings().source.empty());
    Analytics::Default().Configure("");
}

}  // namespace
}  // namespace engine
