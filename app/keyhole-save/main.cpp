// keyhole-save: look into and manage the player's save for developers and testers.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Paths.h"
#include "game/Manager/TheDataManager.h"

namespace {

int Fail(const std::string& message) {
    std::cerr << "keyhole-save: " << message << "\n";
    return 1;
}

/// new: a new record, initialised and saved as a first save would.
int New(TheDataManager& manager) {
    if (manager.savePlayerDataFile.Exists()) {
        return Fail("a save already exists at " + manager.savePlayerDataFile.FullPath().string() +
                    " (use reset to start over)");
    }
    manager.PLAYER_DATA = std::make_unique<TheDataManager::ThePlayerData>();
    manager.PLAYER_DATA->Init();
    std::string error;
    if (!manager.WritePlayerData(&error)) return Fail("cannot write the save: " + error);
    std::cout << "new save written to " << manager.savePlayerDataFile.FullPath().string() << "\n";
    return 0;
}

/// dump: the save's XML document as stored.
int Dump(TheDataManager& manager) {
    engine::StoreReadResult read = manager.savePlayerDataFile.ReadAllBytes();
    if (!read.success) return Fail(read.error);
    std::cout.write(reinterpret_cast<const char*>(read.bytes.data()),
                    static_cast<std::streamsize>(read.bytes.size()));
    if (!read.bytes.empty() && read.bytes.back() != '\n') std::cout << "\n";
    return 0;
}

/// check: read the save exactly as the game does at start.
int Check(TheDataManager& manager) {
    if (!manager.savePlayerDataFile.Exists()) {
        return Fail("no save at " + manager.savePlayerDataFile.FullPath().string());
    }
    std::string error;
    if (!manager.ReadPlayerData(&error)) return Fail(error);
    std::cout << "ok: " << manager.savePlayerDataFile.FullPath().string() << "\n";
    return 0;
}

/// import FILE.xml: read the document as the game reads a save, then write it as the game writes.
int Import(TheDataManager& manager, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot open " + file);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::unique_ptr<TheDataManager::ThePlayerData> data =
        TheDataManager::DeserializePlayerData(text.str(), error);
    if (!data) return Fail(file + " is not a save the game can read: " + error);
    manager.PLAYER_DATA = std::move(data);
    if (!manager.WritePlayerData(&error)) return Fail("cannot write the save: " + error);
    std::cout << "imported " << file << " into " << manager.savePlayerDataFile.FullPath().string()
              << "\n";
    return 0;
}

/// reset: the game's full reset, with the save loaded first as at start.
int Reset(TheDataManager& manager) {
    if (manager.savePlayerDataFile.Exists()) manager.LoadPlayerData();
    manager.ResetAllData();
    std::cout << "reset done; coins " << manager.iPLAYER_GEM() << ", ads removed "
              << (manager.PLAYER_DATA->isRemovedAd ? "yes" : "no") << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"keyhole-save: inspect and manage the player's save"};
    CommandLine line(app, "keyhole-save");
    std::string dataDir;
    bool verbose = false;
    line.Accepts(
        app.add_option("--data-dir", dataDir, "The game's data folder (as for keyhole --data-dir)"),
        "a folder");
    app.add_flag("-v,--verbose", verbose, "Show the game's log lines");
    app.require_subcommand(0, 1);
    app.add_subcommand("new", "Create a new record, initialise it and save it");
    app.add_subcommand("dump", "Decrypt the save and print its XML");
    app.add_subcommand("check", "Read the save as the game does; exit 1 with the error if not");
    CLI::App* import = app.add_subcommand("import", "Read FILE.xml as a save and store it");
    std::string importFile;
    import->add_option("FILE", importFile, "The XML document");
    app.add_subcommand("reset", "Reset all progress as the game does");
    constexpr const char* kCommands = "new, dump, check, import FILE or reset";
    line.ExtraArgumentHint(std::string(" (one command: ") + kCommands + ")");
    // The first word that is not an option is the command: an unknown one is named as such.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--data-dir") {
            ++i;
            continue;
        }
        if (word.empty() || word[0] == '-') continue;
        const bool known = word == "new" || word == "dump" || word == "check" || word == "import" ||
                           word == "reset";
        if (!known)
            return line.Bad("unknown command '" + word + "' (the commands are " + kCommands + ")");
        break;
    }
    if (const int exit = line.Parse(argc, argv); exit >= 0) return exit;
    if (app.get_subcommands().empty())
        return line.Bad(std::string("a command is needed: ") + kCommands);
    if (import->parsed() && importFile.empty())
        return line.Bad("import needs FILE, the XML document to store");

    engine::Log::SetPlatformSinkEnabled(verbose);
    if (!dataDir.empty()) engine::Paths::SetRoot(dataDir);

    engine::World world;
    engine::Object* object = world.CreateObject("TheDataManager");
    TheDataManager* manager = object->AddComponent<TheDataManager>();

    const std::string command = app.get_subcommands().front()->get_name();
    // Commands that write take the data folder as the game does, so they never write under a
    // running game. dump and check only read (and create nothing).
    if (command == "new" || command == "import" || command == "reset") {
        std::string message;
        switch (engine::DataFolderLock::AcquireForProcess(message)) {
            case engine::DataFolderLock::Status::Held:
                break;
            case engine::DataFolderLock::Status::InUse:
                return Fail(message + "; close the game first");
            case engine::DataFolderLock::Status::Unwritable:
                return Fail(message);
        }
    }
    if (command == "new") return New(*manager);
    if (command == "dump") return Dump(*manager);
    if (command == "check") return Check(*manager);
    if (command == "import") return Import(*manager, importFile);
    return Reset(*manager);
}
