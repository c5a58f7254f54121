#include <CLI/CLI.hpp>
#include <iostream>

#include "ServicesOption.h"

int main(int argc, char** argv) {
    CLI::App app{"Keyhole: an escape-room detective adventure"};
    bool version = false;
    app.add_flag("--version", version, "Print the version and exit");
    std::string servicesFile;
    AddServicesOption(app, servicesFile);
    CLI11_PARSE(app, argc, argv);
    if (version) {
        std::cout << "keyhole " << KEYHOLE_VERSION << "\n";
        return 0;
    }
    if (!ApplyServicesOption(servicesFile)) return 2;
    return 0;
}
