#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/reflect/ValueType.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Store.h"

namespace engine {

/// The simulated back-ends' configuration (the file given by `keyhole --services FILE`).
/// Sections this class knows are reflected records, checked strictly by the field reader; other
/// top-level sections are kept as they are for the services that read them (ReadSection(),
/// Section()). Problems read `file: field 'section.key': message`.
class ServicesConfig {
  public:
    RemoteConfigSettings remoteConfig;
    /// The analytics file; relative names are taken inside the data folder. Empty: memory only.
    std::filesystem::path analyticsFile = "analytics.jsonl";
    /// A forced network reachability answer, if any.
    std::optional<bool> networkReachable;
    /// The two advert networks (section "adverts", members "primary" and "secondary").
    AdNetworkSettings adsPrimary;
    AdNetworkSettings adsSecondary;
    /// Where the list of the maker's other games is published (section "promotion", key
    /// "source"): an http(s) URL, or a file path taken from the configuration's folder.
    std::string promotionSource;
    /// The in-app purchase store (section "store").
    StoreSettings store;
    /// The whole document as read, unknown sections included.
    nlohmann::json document = nlohmann::json::object();

    /// Reads `text`; relative paths in it are taken from `baseDir`. On failure returns false, sets
    /// `error` and leaves `out` unchanged.
    static bool Parse(const std::string& text, const std::filesystem::path& baseDir,
                      ServicesConfig& out, std::string& error);
    /// Reads the file at `path` (relative paths inside it are taken from its folder).
    static bool LoadFile(const std::filesystem::path& path, ServicesConfig& out,
                         std::string& error);

    /// The top-level section `name`, or null when the document has none.
    const nlohmann::json& Section(const std::string& name) const;
    /// Reads section `name` into the reflected record `out` with the rules of every file (unknown
    /// keys, wrong types and missing required fields are errors); an absent section leaves `out`
    /// as it is. A service's own section is then one record and one call.
    template <class T>
    bool ReadSection(const std::string& name, T& out, std::string& error) const {
        return ReadSection(name, ValueTypeOf<T>(), &out, error);
    }

    /// Configures the process-wide services from this configuration. `dataDir` is the app's data
    /// folder: the remote configuration keeps its cache there unless a cache folder is set, and
    /// a relative analytics file name is taken inside it.
    void Apply(const std::filesystem::path& dataDir) const;
    /// As Apply(dataDir) with the app's data folder (Paths::DataDir()).
    void Apply() const;

    /// The promotion source of the last Apply ("" when none is set); tests may set it.
    static const std::string& PromotionSource();
    static void SetPromotionSource(std::string source);

  private:
    bool ReadSection(const std::string& name, const ValueType& type, void* record,
                     std::string& error) const;
};

}  // namespace engine
