/*
 * Turns a JSON services configuration into settings for the remote configuration, analytics,
 * network, promotion, advert and store services, and hands them to the process-wide instances.
 * Sections are read into reflected records prefilled with defaults; problems are collected, so one
 * failed read can report several, and the caller's result is replaced only when there are none.
 * The whole document is kept as well, so that ReadSection can later read sections that have no
 * record here. Parsing and loading only fill a ServicesConfig; the services change when Apply is
 * called.
 */
#include "engine/services/ServicesConfig.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/net/JsonGuard.h"
#include "engine/net/Reachability.h"
#include "engine/reflect/FieldReader.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Paths.h"

namespace engine {

// The sections this class reads, as reflected records: a new key is a member and one FIELD line.
// Defaults are those of the settings they fill.
struct RemoteConfigSection {
    std::string source;
    bool ready = true;
    ServiceReadiness status = RemoteConfigSettings{}.readiness;
    double delaySeconds = RemoteConfigSettings{}.delaySeconds;
    double timeoutSeconds = RemoteConfigSettings{}.timeoutSeconds;
    // Held as a double so that the range checks see a negative or huge number before it is cast to
    // std::size_t.
    double maxBytes = static_cast<double>(RemoteConfigSettings{}.maxBytes);
    double minimumFetchIntervalSeconds = RemoteConfigSettings{}.minimumFetchIntervalSeconds;
    std::string cacheDir;
    double realtimePollSeconds = RemoteConfigSettings{}.realtimePollSeconds;
};

// The default file name counts only when the document has an analytics section. Without that
// section Read leaves the configuration's analytics file as it was constructed.
struct AnalyticsSection {
    std::string file = "analytics.jsonl";
};

struct PromotionSection {
    std::string source;
};

struct NetworkSection {
    /// Absent (or null): no forced answer.
    bool reachable = false;
};

// The advert units and networks are read straight into their settings.
struct AdvertsSection {
    AdNetworkSettings primary;
    AdNetworkSettings secondary;
};

// One entry of the store's product list. The id becomes the map key in StoreSettings, so Read
// insists that it is present and unique.
struct StoreProductSection {
    std::string id;
    bool available = StoreProductSettings{}.available;
    bool owned = StoreProductSettings{}.owned;
    std::string price = StoreProductSettings{}.price;
    StorePurchaseOutcome purchase = StoreProductSettings{}.purchase;
};

// Mirrors StoreSettings except that products are a list here, which lets Read notice an id given
// twice and name the entry by its index.
struct StoreSection {
    StoreInitMode init = StoreSettings{}.init;
    int initRefusals = StoreSettings{}.initRefusals;
    StoreInitFailure initFailure = StoreSettings{}.initFailure;
    double delaySeconds = StoreSettings{}.delaySeconds;
    std::vector<StoreProductSection> products;
    bool appleRestore = StoreSettings{}.appleRestore;
    bool googleRestore = StoreSettings{}.googleRestore;
};

/// The known top-level sections; any other section is kept for the service that reads it.
struct ServicesDocument {
    RemoteConfigSection remoteConfig;
    AnalyticsSection analytics;
    // Left out of the reflected fields of this record on purpose of its null case: Read handles
    // the section separately, after the loop over the others.
    NetworkSection network;
    PromotionSection promotion;
    AdvertsSection adverts;
    StoreSection store;
};

}  // namespace engine

// FIELD_AS gives the JSON key where it differs from the member's name. The checks in Read spell
// the same keys by hand to build field paths, so a renamed key has to be changed there and in
// kMinimums too.
KEYHOLE_REFLECT(engine::RemoteConfigSection, void, FIELD(source), FIELD(ready), FIELD(status),
                FIELD_AS(delaySeconds, "delay_s"), FIELD_AS(timeoutSeconds, "timeout_s"),
                FIELD_AS(maxBytes, "max_bytes"),
                FIELD_AS(minimumFetchIntervalSeconds, "minimum_fetch_interval_s"),
                FIELD_AS(cacheDir, "cache_dir"), FIELD_AS(realtimePollSeconds, "realtime_poll_s"))
KEYHOLE_REFLECT(engine::AnalyticsSection, void, FIELD(file))
KEYHOLE_REFLECT(engine::NetworkSection, void, FIELD(reachable))
KEYHOLE_REFLECT(engine::PromotionSection, void, FIELD(source))
KEYHOLE_ENUM(engine::AdViewer, watches, closes_early)
KEYHOLE_ENUM(engine::StoreInitMode, ok, fail, raise)
KEYHOLE_ENUM(engine::StorePurchaseOutcome, succeed, fail, cancel)
KEYHOLE_REFLECT(engine::AdUnitSettings, void, FIELD(fills),
                FIELD_AS(fillDelaySeconds, "fill_delay_s"), FIELD_AS(loadFailures, "load_failures"),
                FIELD_AS(showFails, "show_fails"), FIELD(viewer),
                FIELD_AS(durationSeconds, "duration_s"), FIELD_AS(paidValue, "paid_value"),
                FIELD(currency), FIELD(impression))
KEYHOLE_REFLECT(engine::AdNetworkSettings, void, FIELD(initializes),
                FIELD_AS(initDelaySeconds, "init_delay_s"), FIELD(banner), FIELD(interstitial),
                FIELD(rewarded))
KEYHOLE_REFLECT(engine::AdvertsSection, void, FIELD(primary), FIELD(secondary))
KEYHOLE_REFLECT(engine::StoreProductSection, void, FIELD(id), FIELD(available), FIELD(owned),
                FIELD(price), FIELD(purchase))
KEYHOLE_REFLECT(engine::StoreSection, void, FIELD(init), FIELD_AS(initRefusals, "init_refusals"),
                FIELD_AS(initFailure, "init_failure"), FIELD_AS(delaySeconds, "delay_s"),
                FIELD(products), FIELD_AS(appleRestore, "apple_restore"),
                FIELD_AS(googleRestore, "google_restore"))
KEYHOLE_REFLECT(engine::ServicesDocument, void, FIELD_AS(remoteConfig, "remote_config"),
                FIELD(analytics), FIELD(promotion), FIELD(adverts), FIELD(store))

namespace engine {
namespace {

using nlohmann::json;

// With the base folder "conf", "cache" becomes "conf/cache"; an absolute path, or any path when
// there is no base, is returned as it is. An empty path stays empty, so that "not set" does not
// turn into the base folder itself.
std::filesystem::path Resolve(const std::filesystem::path& baseDir, const std::string& path) {
    if (path.empty()) return {};
    const std::filesystem::path p(path);
    return p.is_absolute() || baseDir.empty() ? p : baseDir / p;
}

std::string Lines(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const std::string& line : ProblemLines(problems)) out += (out.empty() ? "" : "\n") + line;
    return out;
}

// Stream formatting keeps the messages short: 0.001 prints as "0.001" and 1 as "1", where
// std::to_string would pad both to six decimals.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The range each number of remote_config must keep.
struct Minimum {
    // Appended to "remote_config." to form the path under which a problem is reported, so it must
    // equal the key in the reflected record.
    const char* key;
    // A pointer to member, so that one loop can check every listed number.
    double RemoteConfigSection::*value;
    double min;
};
// The minimums are inclusive: a delay of 0 passes, but a timeout of 0 is refused because it is
// below 0.001.
constexpr Minimum kMinimums[] = {
    {"delay_s", &RemoteConfigSection::delaySeconds, 0},
    {"timeout_s", &RemoteConfigSection::timeoutSeconds, 0.001},
    {"max_bytes", &RemoteConfigSection::maxBytes, 1},
    {"minimum_fetch_interval_s", &RemoteConfigSection::minimumFetchIntervalSeconds, 0},
    {"realtime_poll_s", &RemoteConfigSection::realtimePollSeconds, 0},
};

// Reads the document; false with the problems, each naming `label`.
bool Read(const std::string& text, const std::filesystem::path& baseDir, const std::string& label,
          ServicesConfig& out, std::vector<ContentProblem>& problems) {
    // Returns false so that an early exit can record its problem and leave in one statement. These
    // exits come before any field is read, hence the empty field names.
    auto fail = [&](std::string message) {
        problems.push_back({label, 0, "", "", std::move(message)});
        return false;
    };
    // Runs before the parser, so text that the guard objects to is never parsed.
    if (const std::string problem = JsonGuard::Problem(text); !problem.empty())
        return fail("the services configuration is not JSON (" + problem + ")");
    // The false argument turns off exceptions; a syntax error comes back as a discarded value
    // instead.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) return fail("the services configuration is not JSON");
    if (!document.is_object()) return fail("the services configuration must be a JSON object");

    FieldReader reader(problems);
    reader.SetWhere(label, "");
    ServicesDocument d;
    const TypeInfo& type = TypeInfoOf<ServicesDocument>();
    // Sections that the reflected type does not list are passed over without a problem. They
    // remain in the document for ReadSection.
    for (auto it = document.begin(); it != document.end(); ++it)
        if (type.FindField(it.key())) reader.ReadField(type, it.key(), it.value(), &d, "");
    if (auto network = document.find("network"); network != document.end()) {
        // reachable: true, false, or null for no forced answer.
        json section = *network;
        // Only a copy of the section loses the null. The document keeps it, and the test near the
        // end then leaves networkReachable unset.
        if (section.is_object() && section.contains("reachable") && section["reachable"].is_null())
            section.erase("reachable");
        reader.ReadRecord(section, d.network, "network");
    }

    const RemoteConfigSection& rc = d.remoteConfig;
    for (const Minimum& m : kMinimums) {
        const std::string field = std::string("remote_config.") + m.key;
        // The negated comparison also catches NaN, for which v >= min is false. A field that
        // already has a problem is skipped, so a wrong type is not followed by a range message for
        // the default still in the record.
        if (!(rc.*m.value >= m.min) && !reader.Reported(field))
            reader.Report(field, "must be a number of at least " + Number(m.min));
    }
    // Bounds the value so that the later cast to a 64-bit std::size_t cannot overflow.
    if (rc.maxBytes > 1e12) reader.Report("remote_config.max_bytes", "is too large");
    // Delays, counts and amounts of the simulated adverts and store are never negative.
    auto atLeastZero = [&](const std::string& field, double value) {
        if (!(value >= 0) && !reader.Reported(field)) reader.Report(field, "must be at least 0");
    };
    // Goes through both networks and their three units, building the full path for each report,
    // such as adverts.primary.banner.fill_delay_s.
    for (const auto& [name, network] :
         {std::pair{"primary", &d.adverts.primary}, std::pair{"secondary", &d.adverts.secondary}}) {
        const std::string at = std::string("adverts.") + name;
        atLeastZero(at + ".init_delay_s", network->initDelaySeconds);
        for (const auto& [unitName, format] : {std::pair{"banner", AdFormat::Banner},
                                               std::pair{"interstitial", AdFormat::Interstitial},
                                               std::pair{"rewarded", AdFormat::Rewarded}}) {
            const AdUnitSettings& unit = network->Unit(format);
            const std::string u = at + "." + unitName;
            atLeastZero(u + ".fill_delay_s", unit.fillDelaySeconds);
            atLeastZero(u + ".load_failures", unit.loadFailures);
            atLeastZero(u + ".duration_s", unit.durationSeconds);
            atLeastZero(u + ".paid_value", unit.paidValue);
        }
    }
    atLeastZero("store.init_refusals", d.store.initRefusals);
    atLeastZero("store.delay_s", d.store.delaySeconds);
    // Built before the problem count is tested because its product map is what reveals repeated
    // ids.
    StoreSettings store;
    for (std::size_t i = 0; i < d.store.products.size(); ++i) {
        const StoreProductSection& p = d.store.products[i];
        // The index counts from zero, so a problem with the second product is reported at
        // store.products[1].id.
        const std::string field = "store.products[" + std::to_string(i) + "].id";
        if (p.id.empty()) {
            reader.Report(field, "must name the product's store id");
        } else if (store.products.count(p.id)) {
            reader.Report(field, "'" + p.id + "' is listed twice");
        }
        // Also reached for an empty or repeated id, but the problem count below then refuses the
        // document, so that entry is never handed out. The values are given by position and must
        // follow the member order of StoreProductSettings.
        store.products[p.id] = {p.available, p.owned, p.price, p.purchase};
    }
    // Everything before this point only reads and checks; returning here leaves the caller's
    // configuration untouched.
    if (reader.ProblemCount() > 0) return false;

    ServicesConfig config;
    RemoteConfigSettings& settings = config.remoteConfig;
    // A URL is taken as it is; a file path relative to the configuration's folder.
    settings.source = rc.source.empty() || rc.source.find("://") != std::string::npos
                          ? rc.source
                          : Resolve(baseDir, rc.source).string();
    // The conditional yields a temporary, a copy of the section or a null value, and the const
    // reference extends its life. On null, contains answers false, so the default readiness
    // stands.
    const json& section = document.contains("remote_config") ? document["remote_config"] : json();
    // Presence of the key decides, not its value. The status key is applied afterwards and wins:
    // ready true with status UnavailableMissing gives UnavailableMissing.
    if (section.contains("ready"))
        settings.readiness =
            rc.ready ? ServiceReadiness::Available : ServiceReadiness::UnavailableOther;
    if (section.contains("status")) settings.readiness = rc.status;
    settings.delaySeconds = rc.delaySeconds;
    settings.timeoutSeconds = rc.timeoutSeconds;
    // The checks above have bounded the number to 1 through 1e12; a fraction is cut off, so 1500.7
    // becomes 1500.
    settings.maxBytes = static_cast<std::size_t>(rc.maxBytes);
    settings.minimumFetchIntervalSeconds = rc.minimumFetchIntervalSeconds;
    settings.realtimePollSeconds = rc.realtimePollSeconds;
    // When no folder is given the setting stays empty, which Apply takes as the request to use the
    // data folder.
    if (!rc.cacheDir.empty()) settings.cacheDir = Resolve(baseDir, rc.cacheDir);
    // Relative to the configuration's folder when one was given, else to the data folder.
    if (document.contains("analytics"))
        config.analyticsFile =
            d.analytics.file.empty() ? std::filesystem::path() : Resolve(baseDir, d.analytics.file);
    // Only an explicit true or false sets the optional. Apply treats an unset one as "no forced
    // answer", which differs from false.
    if (auto n = document.find("network");
        n != document.end() && n->contains("reachable") && !(*n)["reachable"].is_null())
        config.networkReachable = d.network.reachable;
    config.promotionSource =
        d.promotion.source.empty() || d.promotion.source.find("://") != std::string::npos
            ? d.promotion.source
            : Resolve(baseDir, d.promotion.source).string();
    config.adsPrimary = d.adverts.primary;
    config.adsSecondary = d.adverts.secondary;
    store.init = d.store.init;
    store.initRefusals = d.store.initRefusals;
    store.initFailure = d.store.initFailure;
    store.delaySeconds = d.store.delaySeconds;
    store.appleRestore = d.store.appleRestore;
    store.googleRestore = d.store.googleRestore;
    config.store = std::move(store);
    // Moved only now because the lookups above still read from the document.
    config.document = std::move(document);
    out = std::move(config);
    return true;
}

}  // namespace

// On success out is replaced and error is left alone; on failure error gets the problem lines and
// out keeps its old content.
bool ServicesConfig::Parse(const std::string& text, const std::filesystem::path& baseDir,
                           ServicesConfig& out, std::string& error) {
    std::vector<ContentProblem> problems;
    if (Read(text, baseDir, "services configuration", out, problems)) return true;
    error = Lines(problems);
    return false;
}

bool ServicesConfig::LoadFile(const std::filesystem::path& path, ServicesConfig& out,
                              std::string& error) {
    std::error_code ec;
    // The error_code overload reports a path that cannot be examined as false instead of throwing,
    // so it ends in the same message as a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no services configuration file at " + path.string();
        return false;
    }
    // A configuration is a few lines; anything this large is not one.
    if (std::filesystem::file_size(path, ec) > 1024 * 1024 || ec) {
        // A failed size query ends here too, since it sets ec.
        error = "the services configuration file is too large: " + path.string();
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<ContentProblem> problems;
    // The file's own folder is the base, so relative paths in it do not depend on the working
    // directory's relation to the file.
    if (Read(text, path.parent_path(), path.string(), out, problems)) return true;
    error = Lines(problems);
    return false;
}

bool ServicesConfig::ReadSection(const std::string& name, const ValueType& type, void* record,
                                 std::string& error) const {
    const json& section = Section(name);
    // A missing or null section counts as success and leaves the record as the caller filled it,
    // so the caller's defaults stand. The record must be an object of the given type, since it
    // arrives as a void pointer.
    if (section.is_null()) return true;
    std::vector<ContentProblem> problems;
    FieldReader reader(problems);
    reader.SetWhere("services configuration", "");
    if (reader.Read(section, type, record, name)) return true;
    error = Lines(problems);
    return false;
}

namespace {
// One value for the whole process, replaced by each Apply. PromotionSource returns a reference to
// it, so a caller that needs the text past the next change has to copy it.
std::string appliedPromotionSource;
}  // namespace

const std::string& ServicesConfig::PromotionSource() {
    return appliedPromotionSource;
}

void ServicesConfig::SetPromotionSource(std::string source) {
    appliedPromotionSource = std::move(source);
}

const nlohmann::json& ServicesConfig::Section(const std::string& name) const {
    // A shared null value gives the function something lasting to refer to when the section is
    // absent. Otherwise the reference points into this object's document and lives no longer than
    // that.
    static const json none;
    auto it = document.find(name);
    return it == document.end() ? none : *it;
}

// Works on copies of the settings that need the fallback folder, so the configuration stays
// unchanged and can be applied again with another one.
void ServicesConfig::Apply(const std::filesystem::path& dataDir) const {
    RemoteConfigSettings settings = remoteConfig;
    if (settings.cacheDir.empty()) settings.cacheDir = dataDir;
    // Configure waits for running work to end, so this call can block.
    RemoteConfig::Default().Configure(settings);

    std::filesystem::path file = analyticsFile;
    // An empty path is passed on as empty. A relative one, such as "analytics.jsonl" parsed
    // without a base folder, is placed in the data folder.
    if (!file.empty() && file.is_relative() && !dataDir.empty()) file = dataDir / file;
    Analytics::Default().Configure(file);

    if (networkReachable) {
        Reachability::SetOverride(*networkReachable);
    } else {
        // Needed when an earlier Apply forced an answer, which would otherwise remain in force.
        Reachability::ClearOverride();
    }
    SetPromotionSource(promotionSource);
    AdNetwork::Primary().Configure(adsPrimary);
    AdNetwork::Secondary().Configure(adsSecondary);
    Store::Default().Configure(store);
}

}  // namespace engine

namespace engine {

// Uses the process's data folder as the fallback for the cache and for a relative analytics file.
void ServicesConfig::Apply() const {
    Apply(Paths::DataDir());
}

}  // namespace engine
