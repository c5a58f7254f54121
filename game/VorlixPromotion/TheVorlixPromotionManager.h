#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MainThread.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/Module/Base/MySingleton.h"

namespace engine {
class Image;
}

/// Owns the list of the maker's other games: read from the cache at start, downloaded once per
/// run when there is a network route, cached, and announced to the panel after every good parse.
class TheVorlixPromotionManager : public MySingleton<TheVorlixPromotionManager> {
  public:
    using PromotionEvent = engine::Event<>;

    /// One game of the list.
    class GameInfo {
      public:
        std::string name;
        std::string icon;
        std::string download;
        std::string des;
        /// The folder a relative file icon is taken from; set only for a document read from a
        /// file, so a downloaded document can never make the game read local files.
        std::filesystem::path iconBaseDir;

        /// The icon's cache file name: the name without spaces, lower case, ".png". Empty for a
        /// name that cannot be a plain file name in the cache folder (logged once per call).
        std::string IconFileName() const;
        /// The icon's cache path, or empty when the name is not a safe file name.
        std::filesystem::path GetSavePath() const;
        bool isExitsIconSprite() const;
        /// Puts the icon into `image`: from the cache file when there is one, else downloaded
        /// (and cached). A picture that does not decode leaves the image as it was.
        engine::Routine IeLoadSprite(engine::Ref<engine::Image> image);
        /// Opens `download` through the app's link opener; an empty one does nothing.
        void OpenDownloadLink() const;
    };

    /// The whole document.
    class PlatformInfo {
      public:
        std::vector<GameInfo> android;
        std::vector<GameInfo> ios;

        int iAndroidTotal() const { return static_cast<int>(android.size()); }
        int iIOSTotal() const { return static_cast<int>(ios.size()); }
        /// The iPhone list on iPhone, the other one everywhere else.
        const std::vector<GameInfo>& GetList() const;
        int iCountTotal() const { return static_cast<int>(GetList().size()); }

        /// Reads a document. Returns nothing for a JSON null; sets `error` (and returns nothing)
        /// for text that is not a document of this shape.
        static std::optional<PlatformInfo> Parse(const std::string& text, std::string& error);
    };

    /// Knows the document's cache file.
    class JsonToFile {
      public:
        std::filesystem::path GetSavePath() const;
        /// Downloads `url` straight into the cache file (kept for tools; the game does not call
        /// it).
        engine::Routine IeDownloadJsonToFile(std::string url);
    };

    /// The document's address (authored); the services file's promotion source replaces it.
    std::string strJsonURL;
    JsonToFile thisJsonToFile;
    PlatformInfo thisPlatformInfo;
    static inline PromotionEvent OnUpdateGameinfoList;
    bool isDownloadDataFailed = false;

    /// The accepted instance, or null.
    static TheVorlixPromotionManager* Instance() { return GetInstance(); }

    void OnCreate() override;
    void OnStart() override;

    void Init();
    engine::Routine GetDataFromJsonUrl(std::string url);
    /// Replaces the list with the parsed document and announces it; false (logged, the list
    /// kept) when the text is not a list.
    bool GetDataFromJson(const std::string& jsonText);
    static void PostEvent();

    /// The folder holding the cached document and icons.
    static std::filesystem::path CacheFolder();
    /// The request limits of documents and of icons.
    static constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;
    static constexpr std::size_t kMaxIconBytes = 2 * 1024 * 1024;

    /// Fetches an http(s) URL, or reads a file (for the demo's file source); `done` runs on the
    /// main thread at a later drain unless `owner` has gone. `error` is empty on success.
    using FetchDone = std::function<void(bool ok, std::string body, std::string error)>;
    static void Fetch(engine::LifeToken owner, const std::string& source, std::size_t maxBytes,
                      FetchDone done);

  private:
    /// The folder of the document's source when it is a file (relative icons resolve there).
    std::filesystem::path SourceFolder() const;
    std::string strSource;
};
