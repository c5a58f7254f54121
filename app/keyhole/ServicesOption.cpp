#include "ServicesOption.h"

#include <filesystem>
#include <iostream>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

CLI::Option* AddServicesOption(CLI::App& app, std::string& file) {
    return app.add_option("--services", file, "Services configuration file (JSON)");
}

bool ReadServicesOption(const std::string& given, engine::ServicesConfig& config) {
    std::string file = given;
    // Without the option the demo's own services file (a remote document with the game's
    // values) stands in for the platform's, so a plain run goes through the whole start-up.
    if (file.empty()) {
        const std::filesystem::path demo = engine::Content::Directory() / "services.json";
        std::error_code ec;
        if (std::filesystem::is_regular_file(demo, ec)) file = demo.string();
    }
    if (!file.empty()) {
        std::string error;
        if (!engine::ServicesConfig::LoadFile(file, config, error)) {
            std::cerr << "keyhole: --services: " << error << "\n";
            return false;
        }
        engine::Log::Info("Services configured from " + file);
    }
    return true;
}
