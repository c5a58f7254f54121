#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "engine/services/ServicesConfig.h"

/// `--services FILE`: the simulated back-ends' configuration (docs/services.md).
CLI::Option* AddServicesOption(CLI::App& app, std::string& file);

/// Reads the services configuration from `file` (the demo's own when it is empty) into `config`.
/// False (with the reason on standard error) for a bad file.
bool ReadServicesOption(const std::string& file, engine::ServicesConfig& config);
