#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Keyhole: an escape-room detective adventure"};
    bool version = false;
    app.add_flag("--version", version, "Print the version and exit");
    CLI11_PARSE(app, argc, argv);
    if (version) {
        std::cout << "keyhole " << KEYHOLE_VERSION << "\n";
        return 0;
    }
    return 0;
}
