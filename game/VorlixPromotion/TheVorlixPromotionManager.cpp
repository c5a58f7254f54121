#include "game/VorlixPromotion/TheVorlixPromotionManager.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/media/Sprite.h"
#include "engine/net/Http.h"
#include "engine/net/JsonGuard.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"
#include "engine/services/ServicesConfig.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Image.h"
#include "game/Popups/Internet.h"
#include "game/VorlixPromotion/PromotionIcons.h"

KEYHOLE_REFLECT(TheVorlixPromotionManager, engine::Component, FIELD(isDontDestroyMe),
                FIELD(strJsonURL))

namespace {

using nlohmann::json;

// The longest icon file name accepted; file systems allow 255 bytes.
constexpr std::size_t kMaxIconNameBytes = 120;

// Documents and icons get the same times, 5 seconds to connect and 15 in total, and differ in the
// byte cap: 1048576 for a document, 2097152 for an icon.
engine::HttpOptions Limits(std::size_t maxBytes) {
    engine::HttpOptions options;
    options.connectTimeoutMs = 5000;
    options.totalTimeoutMs = 15000;
    options.maxBytes = maxBytes;
    return options;
}

// Reads a whole file of at most `maxBytes`; false with the reason otherwise.
bool ReadFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
              std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file: " + path.string();
        return false;
    }
    // The size is checked before anything is read, so an oversized file never reaches memory. A
    // file of exactly maxBytes passes, and a size that cannot be queried is refused here as well.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) {
        error = "file larger than " + std::to_string(maxBytes) + " bytes: " + path.string();
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened has failbit set and eofbit clear, which lands here; an empty
    // file that opens is a success with empty `out`.
    if (!in.good() && !in.eof()) {
        error = "cannot read " + path.string();
        return false;
    }
    return true;
}

// The callers ignore the result: a failed write costs the cached copy for the next start, while
// the data already in memory stays in use.
bool WriteCache(const std::filesystem::path& path, std::string_view bytes) {
    if (!engine::Paths::EnsureDir(path.parent_path())) return false;
    std::string error;
    if (engine::AtomicFile::Write(path, bytes, error)) return true;
    engine::Log::Error("Cannot write " + path.string() + ": " + error);
    return false;
}

// What a fetch answered; shared between the callback and the routine that waits for it.
struct Answer {
    // The waiting routine polls this flag, so a callback has to set it on failure too, or the wait
    // would not end.
    bool done = false;
    bool ok = false;
    std::string body;
    std::string error;
};

// One entry; a member that is present must be a string.
bool ReadEntry(const json& value, const std::string& where,
               TheVorlixPromotionManager::GameInfo& out, std::string& error) {
    if (!value.is_object()) {
        error = where + " is not an object";
        return false;
    }
    // Maps each JSON key to the string it fills, so the presence and type checks below are written
    // once for the four members.
    const std::pair<const char*, std::string*> members[] = {
        {"name", &out.name}, {"icon", &out.icon}, {"download", &out.download}, {"des", &out.des}};
    for (const auto& [key, field] : members) {
        auto it = value.find(key);
        // A missing or null member leaves its string empty and is no error; the users of the entry
        // deal with empty values themselves.
        if (it == value.end() || it->is_null()) continue;
        if (!it->is_string()) {
            error = where + "." + key + " is not a string";
            return false;
        }
        *field = it->get<std::string>();
    }
    return true;
}

bool ReadList(const json& document, const char* key,
              std::vector<TheVorlixPromotionManager::GameInfo>& out, std::string& error) {
    auto it = document.find(key);
    // A document may leave out a platform: the list stays empty and the parse goes on.
    if (it == document.end() || it->is_null()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" is not an array";
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        TheVorlixPromotionManager::GameInfo entry;
        // One bad entry fails the whole list, and through Parse the whole document. The position
        // goes into the message, for example "ios[2].icon is not a string" for the third iOS
        // entry.
        if (!ReadEntry((*it)[i], std::string(key) + "[" + std::to_string(i) + "]", entry, error))
            return false;
        out.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

// ---- GameInfo ----

std::string TheVorlixPromotionManager::GameInfo::IconFileName() const {
    // "Block Puzzle 2" becomes "blockpuzzle2.png". Only ASCII letters are lowered and only the
    // space character is dropped; other bytes, such as those of UTF-8 letters, pass unchanged.
    // Names that differ just in case or spaces therefore share one cache file.
    std::string base;
    for (const char c : name) {
        if (c == ' ') continue;
        base += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // The name comes from a downloaded document: it must stay one plain file in the cache folder.
    const char* problem = nullptr;
    // The tests run on the reduced name, so a name made of spaces alone counts as empty. The
    // length is measured before ".png" is added, which makes the longest result 124 bytes.
    if (base.empty()) {
        problem = "it is empty";
    } else if (base.front() == '.') {
        // This also rules out "..", which would lead out of the cache folder.
        problem = "it starts with a dot";
    } else if (base.size() > kMaxIconNameBytes) {
        problem = "it is too long";
    } else {
        for (const char c : base) {
            // Where char is signed, the bytes of UTF-8 letters are negative and would pass for
            // control characters in the comparison with 0x20; the unsigned value prevents that.
            const auto u = static_cast<unsigned char>(c);
            if (c == '/' || c == '\\' || c == ':') {
                problem = "it holds a path separator";
                break;
            }
            if (u < 0x20 || u == 0x7f) {
                problem = "it holds a control character";
                break;
            }
        }
    }
    if (problem) {
        engine::Log::Warning("Promotion icon of \"" + engine::Log::Printable(name) +
                             "\" not cached: " + problem);
        return {};
    }
    return base + ".png";
}

std::filesystem::path TheVorlixPromotionManager::GameInfo::GetSavePath() const {
    const std::string file = IconFileName();
    // Joining an empty name would give the cache folder itself, so the empty path is passed on to
    // mean "no cache file".
    if (file.empty()) return {};
    return CacheFolder() / file;
}

bool TheVorlixPromotionManager::GameInfo::isExitsIconSprite() const {
    const std::filesystem::path path = GetSavePath();
    std::error_code ec;
    // The error_code overload reports false instead of throwing when the path cannot be examined.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

engine::Routine TheVorlixPromotionManager::GameInfo::IeLoadSprite(
    engine::Ref<engine::Image> image) {
    const std::filesystem::path path = GetSavePath();
    const std::string label = "promotion icon " + engine::Log::Printable(name);
    // A long list waits its turn: only a few icons are read, fetched and decoded at once.
    PromotionIcons::Turn turn;
    co_await engine::WaitUntil([&turn] { return turn.Ready(); });

    std::error_code ec;
    const bool cached = !path.empty() && std::filesystem::is_regular_file(path, ec);
    std::string bytes;
    if (cached) {
        std::string error;
        if (!ReadFile(path, kMaxIconBytes, bytes, error)) {
            engine::Log::Error("Cannot read the cached " + label + ": " + error);
            co_return;
        }
    } else {
        // Resolved before the request: a relative icon is a file only next to a file document.
        std::string source = icon;
        if (!engine::Http::IsWebUrl(source)) {
            if (iconBaseDir.empty()) {
                engine::Log::Error("Error downloading image: not an http(s) address: " +
                                   engine::Log::Printable(icon));
                co_return;
            }
            const std::filesystem::path file(icon);
            source = (file.is_absolute() ? file : iconBaseDir / file).string();
        }
        auto answer = std::make_shared<Answer>();
        Fetch(answer, source, kMaxIconBytes,
              [answer](bool ok, std::string body, std::string error) {
                  answer->done = true;
                  answer->ok = ok;
                  answer->body = std::move(body);
                  answer->error = std::move(error);
              });
        // The condition sees the answer through a plain pointer: the frame's `answer` keeps it
        // alive, and no owning copy lives in the awaited temporary.
        co_await engine::WaitUntil([done = &answer->done] { return *done; });
        if (!answer->ok) {
            engine::Log::Error("Error downloading image: " + answer->error);
            co_return;
        }
        bytes = std::move(answer->body);
    }
    const std::string what = cached ? "The cached " : "The downloaded ";
    // Refused by its header, before a byte is decoded: a huge picture costs nothing.
    if (const std::string problem =
            PromotionIcons::SizeProblem(bytes, PromotionIcons::MaxSide(image.Get()));
        !problem.empty()) {
        engine::Log::Error(what + label + " is not shown: " + problem);
        co_return;
    }

    // Decoded on a worker: a large picture never stalls the frame.
    struct Decoded {
        bool done = false;
        engine::PixelBufferResult result;
    };
    auto decoded = std::make_shared<Decoded>();
    PromotionIcons::Decode(bytes, decoded, [to = decoded.get()](engine::PixelBufferResult result) {
        to->result = std::move(result);
        to->done = true;
    });
    co_await engine::WaitUntil([done = &decoded->done] { return *done; });
    if (!decoded->result) {
        engine::Log::Error(what + label + " does not decode: " + decoded->result.error);
        co_return;
    }
    const std::size_t pixelBytes = decoded->result.pixels.Bytes().size();
    engine::SpriteResult sprite =
        engine::Sprite::FromPixels(std::move(decoded->result.pixels), label, 100.0f, 0.0f, 0.0f);
    if (!sprite) {
        engine::Log::Error(what + label + " does not decode: " + sprite.Error());
        co_return;
    }
    std::string full;
    if (!PromotionIcons::Admit(sprite.sprite, pixelBytes, full)) {
        engine::Log::Warning(what + label + " is not shown: " + full);
        co_return;
    }
    if (engine::Image* target = image.Get()) target->SetSprite(sprite.sprite);
    // The bytes as they came: they decoded, and readers decode by content whatever the name says.
    if (!cached && !path.empty()) WriteCache(path, bytes);
}

void TheVorlixPromotionManager::GameInfo::OpenDownloadLink() const {
    if (download.empty()) return;
    engine::App::OpenLink(download);
}

// ---- PlatformInfo ----

const std::vector<TheVorlixPromotionManager::GameInfo>&
TheVorlixPromotionManager::PlatformInfo::GetList() const {
    // The reference points into this object, whose lists are replaced by the next good parse. A
    // caller that may set off a parse while walking the list needs a copy, as the panel makes.
    return engine::App::GetPlatform() == engine::Platform::IPhone ? ios : android;
}

std::optional<TheVorlixPromotionManager::PlatformInfo>
TheVorlixPromotionManager::PlatformInfo::Parse(const std::string& text, std::string& error) {
    // The caller tells a JSON null from a failure by this string: both return nothing, but only a
    // failure leaves text in it. A message left from an earlier call would blur the two.
    error.clear();
    // The guard looks at the raw text before the parser does, and whatever problem it names ends
    // the parse here.
    if (const std::string problem = engine::JsonGuard::Problem(text); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    json document;
    try {
        // json::parse throws on malformed text; catching it here turns the exception into the
        // error string callers expect.
        document = json::parse(text);
    } catch (const json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    if (document.is_null()) return std::nullopt;
    if (!document.is_object()) {
        error = "the document is not an object";
        return std::nullopt;
    }
    PlatformInfo info;
    // The first failure stops the evaluation, so `error` keeps the message of the list that
    // failed. Entries already read are dropped with `info`.
    if (!ReadList(document, "android", info.android, error) ||
        !ReadList(document, "ios", info.ios, error))
        return std::nullopt;
    return info;
}

// ---- JsonToFile ----

std::filesystem::path TheVorlixPromotionManager::JsonToFile::GetSavePath() const {
    // Icon files share this folder but their names end in ".png", so no game name can overwrite
    // the document.
    return CacheFolder() / "vorlix-promotion.json";
}

// Goes to the HTTP client directly rather than through Fetch, so a file path is not read here. The
// bytes are stored unparsed; a later Init finds out whether they form a valid document.
engine::Routine TheVorlixPromotionManager::JsonToFile::IeDownloadJsonToFile(std::string url) {
    auto answer = std::make_shared<Answer>();
    engine::Http::GetText(
        answer, url,
        [answer](const engine::HttpResult& result) {
            answer->ok = result.ok;
            answer->body = result.body;
            answer->error = result.error;
            answer->done = true;
        },
        Limits(kMaxDocumentBytes));
    // The condition sees the answer through a plain pointer: the frame's `answer` keeps it alive,
    // and no owning copy lives in the awaited temporary.
    co_await engine::WaitUntil([done = &answer->done] { return *done; });
    if (!answer->ok) {
        engine::Log::Error("Failed to download JSON: " + answer->error);
        co_return;
    }
    WriteCache(GetSavePath(), answer->body);
}

// ---- the manager ----

std::filesystem::path TheVorlixPromotionManager::CacheFolder() {
    return engine::Paths::CacheDir();
}

// Both kinds of source report through `done`, and so do refused ones, so callers need a single
// waiting path.
void TheVorlixPromotionManager::Fetch(engine::LifeToken owner, const std::string& source,
                                      std::size_t maxBytes, FetchDone done) {
    if (engine::Http::IsWebUrl(source)) {
        engine::Http::GetText(
            owner, source,
            [done](const engine::HttpResult& result) {
                // On failure the body is replaced by an empty string, so whatever had arrived is
                // not handed on.
                done(result.ok, result.ok ? result.body : std::string(), result.error);
            },
            Limits(maxBytes));
        return;
    }
    if (source.empty() || source.find("://") != std::string::npos) {
        const std::string error =
            source.empty()
                ? "no address is set"
                : "only http(s) addresses and files can be read: " + engine::Log::Printable(source);
        // Posted rather than called, so `done` does not run inside Fetch before the caller has
        // begun to wait.
        engine::MainThread::Post(owner, [done, error] { done(false, {}, error); });
        return;
    }
    // A local file (the demo's document): read now, answered at the next drain like a download.
    std::string body, error;
    const bool ok = ReadFile(source, maxBytes, body, error);
    engine::MainThread::Post(owner, [done, ok, body = std::move(body), error = std::move(error)] {
        done(ok, body, error);
    });
}

std::filesystem::path TheVorlixPromotionManager::SourceFolder() const {
    // The empty result becomes iconBaseDir, and that is what stops a web document's entries from
    // naming local icons.
    if (strSource.empty() || engine::Http::IsWebUrl(strSource)) return {};
    // Made absolute first, because a bare "list.json" has no parent path; run from /home/demo it
    // gives /home/demo.
    return std::filesystem::absolute(std::filesystem::path(strSource)).parent_path();
}

void TheVorlixPromotionManager::OnCreate() {
    // An instance that is not accepted as the singleton keeps its authored address and does no
    // work in OnStart either.
    if (!RegisterSingleton()) return;
    // The services file names the address of this platform's document when it has one.
    if (!engine::ServicesConfig::PromotionSource().empty())
        strJsonURL = engine::ServicesConfig::PromotionSource();
}

void TheVorlixPromotionManager::OnStart() {
    if (IsAcceptedInstance()) Init();
}

void TheVorlixPromotionManager::Init() {
    // Set before the cache is parsed, because GetDataFromJson asks SourceFolder for the icon
    // folder even when the text comes from the cache.
    strSource = strJsonURL;
    std::error_code ec;
    const std::filesystem::path cache = thisJsonToFile.GetSavePath();
    // The cached list comes first, so there is something to show during the download or without a
    // connection. On a first run there is no file, and that passes silently.
    if (std::filesystem::is_regular_file(cache, ec)) {
        std::string text, error;
        if (ReadFile(cache, kMaxDocumentBytes, text, error)) {
            GetDataFromJson(text);
        } else {
            engine::Log::Error("Cannot read the cached promotion list: " + error);
        }
    }
    // A build without an address has nothing to download; that is not a failure.
    if (strJsonURL.empty()) {
        engine::Log::Info("No promotion address is set; the list is not downloaded.");
        return;
    }
    Internet internet;
    if (!internet.isAvailable()) {
        engine::Log::Warning("Không có kết nối internet.");
        return;
    }
    StartRoutine(GetDataFromJsonUrl(strJsonURL));
}

engine::Routine TheVorlixPromotionManager::GetDataFromJsonUrl(std::string url) {
    auto answer = std::make_shared<Answer>();
    Fetch(Life(), url, kMaxDocumentBytes, [answer](bool ok, std::string body, std::string error) {
        answer->done = true;
        answer->ok = ok;
        answer->body = std::move(body);
        answer->error = std::move(error);
    });
    // The condition sees the answer through a plain pointer: the frame's `answer` keeps it alive,
    // and no owning copy lives in the awaited temporary.
    co_await engine::WaitUntil([done = &answer->done] { return *done; });
    if (!answer->ok) {
        engine::Log::Error("Tải JSON thất bại: " + answer->error);
        isDownloadDataFailed = true;
        co_return;
    }
    // Cached only once it has parsed as a list: a status-200 answer that is something else (a
    // captive portal's page) must not replace the good list the next offline start shows.
    if (GetDataFromJson(answer->body)) WriteCache(thisJsonToFile.GetSavePath(), answer->body);
}

bool TheVorlixPromotionManager::GetDataFromJson(const std::string& jsonText) {
    if (jsonText.empty()) {
        engine::Log::Error("Dữ liệu JSON bị thiếu hoặc không hợp lệ.");
        return false;
    }
    std::string error;
    std::optional<PlatformInfo> info = PlatformInfo::Parse(jsonText, error);
    if (!error.empty()) {
        engine::Log::Error("Lỗi phân tích JSON: " + engine::Log::Printable(error));
        return false;
    }
    if (!info) {
        engine::Log::Error("Không thể phân tích dữ liệu JSON.");
        return false;
    }
    const std::filesystem::path base = SourceFolder();
    for (auto* list : {&info->android, &info->ios})
        for (GameInfo& game : *list) game.iconBaseDir = base;
    thisPlatformInfo = std::move(*info);
    engine::Log::Info("Đã xử lý JSON thành công!");
    PostEvent();
    return true;
}

void TheVorlixPromotionManager::PostEvent() {
    // With no subscriber nothing is posted; a panel created later reads the lists itself in its
    // OnStart.
    if (OnUpdateGameinfoList.Count() > 0) OnUpdateGameinfoList.Post();
}
