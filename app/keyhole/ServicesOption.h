#pragma once

#include <CLI/CLI.hpp>
#include <string>

/// `--services FILE`: the simulated back-ends' configuration (docs/services.md).
void AddServicesOption(CLI::App& app, std::string& file);

/// Configures the services from `file`, or from the built-in defaults when it is empty. Call it
/// once the data folder is settled. False (with the reason on standard error) for a bad file.
bool ApplyServicesOption(const std::string& file);
