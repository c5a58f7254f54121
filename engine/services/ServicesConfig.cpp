#include "engine/services/ServicesConfig.h"

#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/net/JsonGuard.h"
#include "engine/net/Reachability.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Paths.h"

namespace engine {
namespace {

using nlohmann::json;

// Each reader checks one key's type and range; false with an error naming the key.
bool ReadNumber(const json& section, const std::string& where, const char* key, double min,
                double& out, std::string& error) {
    auto it = section.find(key);
    if (it == section.end()) return true;
    if (!it->is_number() || it->get<double>() < min) {
        error = where + "." + key + " must be a number of at least " + std::to_string(min);
        return false;
    }
    out = it->get<double>();
    return true;
}

bool ReadString(const json& section, const std::string& where, const char* key, std::string& out,
                std::string& error) {
    auto it = section.find(key);
    if (it == section.end()) return true;
    if (!it->is_string()) {
        error = where + "." + key + " must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool CheckKeys(const json& section, const std::string& where, const std::set<std::string>& known,
               std::string& error) {
    if (!section.is_object()) {
        error = where + " must be an object";
        return false;
    }
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (!known.count(it.key())) {
            error = "unknown key " + where + "." + it.key();
            return false;
        }
    }
    return true;
}

std::filesystem::path Resolve(const std::filesystem::path& baseDir, const std::string& path) {
    if (path.empty()) return {};
    const std::filesystem::path p(path);
    return p.is_absolute() || baseDir.empty() ? p : baseDir / p;
}

bool ParseRemoteConfig(const json& section, const std::filesystem::path& baseDir,
                       RemoteConfigSettings& out, std::string& error) {
    const std::string where = "remote_config";
    if (!CheckKeys(section, where,
                   {"source", "ready", "status", "delay_s", "timeout_s", "max_bytes",
                    "minimum_fetch_interval_s", "cache_dir", "realtime_poll_s"},
                   error)) {
        return false;
    }
    std::string source = out.source;
    if (!ReadString(section, where, "source", source, error)) return false;
    // A URL is taken as it is; a file path relative to the configuration's folder.
    out.source = source.empty() || source.find("://") != std::string::npos
                     ? source
                     : Resolve(baseDir, source).string();

    if (auto it = section.find("ready"); it != section.end()) {
        if (!it->is_boolean()) {
            error = where + ".ready must be true or false";
            return false;
        }
        out.readiness =
            it->get<bool>() ? ServiceReadiness::Available : ServiceReadiness::UnavailableOther;
    }
    if (auto it = section.find("status"); it != section.end()) {
        const auto status =
            it->is_string() ? ServiceReadinessFromName(it->get<std::string>()) : std::nullopt;
        if (!status) {
            error = where + ".status must name a readiness status, e.g. \"UnavailableMissing\"";
            return false;
        }
        out.readiness = *status;
    }
    if (!ReadNumber(section, where, "delay_s", 0, out.delaySeconds, error)) return false;
    if (!ReadNumber(section, where, "timeout_s", 0.001, out.timeoutSeconds, error)) return false;
    double maxBytes = static_cast<double>(out.maxBytes);
    if (!ReadNumber(section, where, "max_bytes", 1, maxBytes, error)) return false;
    if (maxBytes > 1e12) {
        error = where + ".max_bytes is too large";
        return false;
    }
    out.maxBytes = static_cast<std::size_t>(maxBytes);
    if (!ReadNumber(section, where, "minimum_fetch_interval_s", 0, out.minimumFetchIntervalSeconds,
                    error)) {
        return false;
    }
    if (!ReadNumber(section, where, "realtime_poll_s", 0, out.realtimePollSeconds, error)) {
        return false;
    }
    std::string cacheDir;
    if (!ReadString(section, where, "cache_dir", cacheDir, error)) return false;
    if (!cacheDir.empty()) out.cacheDir = Resolve(baseDir, cacheDir);
    return true;
}

}  // namespace

bool ServicesConfig::Parse(const std::string& text, const std::filesystem::path& baseDir,
                           ServicesConfig& out, std::string& error) {
    if (!JsonGuard::NestingWithin(text)) {
        error = "the services configuration is nested too deeply";
        return false;
    }
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "the services configuration is not JSON";
        return false;
    }
    if (!document.is_object()) {
        error = "the services configuration must be a JSON object";
        return false;
    }
    ServicesConfig config;
    if (auto it = document.find("remote_config"); it != document.end()) {
        if (!ParseRemoteConfig(*it, baseDir, config.remoteConfig, error)) return false;
    }
    if (auto it = document.find("analytics"); it != document.end()) {
        if (!CheckKeys(*it, "analytics", {"file"}, error)) return false;
        std::string file = config.analyticsFile.string();
        if (!ReadString(*it, "analytics", "file", file, error)) return false;
        // Relative to the configuration's folder when one was given, else to the data folder.
        config.analyticsFile = file.empty() ? std::filesystem::path() : Resolve(baseDir, file);
    }
    if (auto it = document.find("network"); it != document.end()) {
        if (!CheckKeys(*it, "network", {"reachable"}, error)) return false;
        if (auto r = it->find("reachable"); r != it->end()) {
            if (!r->is_boolean() && !r->is_null()) {
                error = "network.reachable must be true, false or null";
                return false;
            }
            if (r->is_boolean()) config.networkReachable = r->get<bool>();
        }
    }
    config.document = std::move(document);
    out = std::move(config);
    return true;
}

bool ServicesConfig::LoadFile(const std::filesystem::path& path, ServicesConfig& out,
                              std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no services configuration file at " + path.string();
        return false;
    }
    // A configuration is a few lines; anything this large is not one.
    if (std::filesystem::file_size(path, ec) > 1024 * 1024 || ec) {
        error = "the services configuration file is too large: " + path.string();
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Parse(text, path.parent_path(), out, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

const nlohmann::json& ServicesConfig::Section(const std::string& name) const {
    static const json none;
    auto it = document.find(name);
    return it == document.end() ? none : *it;
}

void ServicesConfig::Apply(const std::filesystem::path& dataDir) const {
    RemoteConfigSettings settings = remoteConfig;
    if (settings.cacheDir.empty()) settings.cacheDir = dataDir;
    RemoteConfig::Default().Configure(settings);

    std::filesystem::path file = analyticsFile;
    if (!file.empty() && file.is_relative() && !dataDir.empty()) file = dataDir / file;
    Analytics::Default().Configure(file);

    if (networkReachable) {
        Reachability::SetOverride(*networkReachable);
    } else {
        Reachability::ClearOverride();
    }
}

}  // namespace engine

namespace engine {

void ServicesConfig::Apply() const {
    Apply(Paths::DataDir());
}

}  // namespace engine
