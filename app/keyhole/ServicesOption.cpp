#include "ServicesOption.h"

#include <iostream>

#include "engine/core/Log.h"
#include "engine/services/ServicesConfig.h"

void AddServicesOption(CLI::App& app, std::string& file) {
    app.add_option("--services", file, "Services configuration file (JSON)");
}

bool ApplyServicesOption(const std::string& file) {
    engine::ServicesConfig config;
    if (!file.empty()) {
        std::string error;
        if (!engine::ServicesConfig::LoadFile(file, config, error)) {
            std::cerr << "keyhole: " << error << "\n";
            return false;
        }
        engine::Log::Info("Services configured from " + file);
    }
    config.Apply();
    return true;
}
