/*
 * Turns a path under the assets folder into one shared, read-only asset. Load normalises the path
 * into a key, answers from the cache when it can, and otherwise has LoadUncached pick a loader by
 * extension; JSON goes on to LoadJson, which decides by the keys present. The field reader of a
 * data asset gets the library itself as its source, so references inside fields come back into
 * Load while the outer load is still running. The recursive mutex and the `loading` set exist for
 * that re-entry. Successes and failures both stay cached until Clear or SetDirectory.
 */
#include "engine/content/AssetLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/BakedArt.h"
#include "engine/content/ContentPath.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TextFileAsset.h"
#include "engine/core/Log.h"
#include "engine/media/AnimationClipAsset.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/media/FilmAsset.h"
#include "engine/media/SpriteAsset.h"
#include "engine/media/ToneDescription.h"
#include "engine/media/TuneDescription.h"
#include "engine/reflect/FieldReader.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

/// What a JSON asset file says it is, before its own fields are read.
struct AssetHeader {
    std::string type;
};

}  // namespace engine

KEYHOLE_REFLECT(engine::AssetHeader, void, FIELD(type))

namespace engine {

using nlohmann::json;

namespace {
// The unsigned char matters: std::tolower is undefined for the negative values a plain char can
// hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The library whose resolver is installed, so a library that goes takes its resolver along.
std::atomic<const AssetLibrary*> installedLibrary{nullptr};

// Media wrappers are made from their files, never from a data asset's fields.
bool IsMediaType(const TypeInfo& t) {
    // The comparison is by exact type, so a class derived from one of these would not count as
    // media. LoadJson uses it to refuse a "type" that names a wrapper directly.
    return t.CppType() == typeid(SpriteAsset) || t.CppType() == typeid(AudioClipAsset) ||
           t.CppType() == typeid(TextFileAsset) || t.CppType() == typeid(FilmAsset) ||
           t.CppType() == typeid(AnimationClipAsset);
}

// A loaded sprite as the asset fields hold it, or its problems.
std::shared_ptr<const Asset> SpriteAssetOf(SpriteResult r, const std::string& key,
                                           const std::string& label,
                                           std::vector<ContentProblem>& problems) {
    // Each decoder error becomes a problem of its own under the asset's label, so a picture with
    // two errors reports two lines.
    if (!r) {
        for (const auto& e : r.errors) problems.push_back({label, 0, "", "", e});
        return nullptr;
    }
    auto a = std::make_shared<SpriteAsset>();
    a->SetSprite(std::move(r.sprite));
    a->SetAssetPath(key);
    return a;
}

// A loaded clip as the asset fields hold it, or its problem under `field`.
template <class ClipResult>
std::shared_ptr<const Asset> ClipAssetOf(ClipResult r, const std::string& key,
                                         const std::string& label, const std::string& field,
                                         std::vector<ContentProblem>& problems) {
    // A template, so that the file, tone and tune loaders can share it whatever result type they
    // return.
    if (!r.Ok()) {
        problems.push_back({label, 0, "", field, r.error});
        return nullptr;
    }
    auto a = std::make_shared<AudioClipAsset>();
    a->SetClip(std::move(r.clip));
    a->SetAssetPath(key);
    return a;
}
}  // namespace

AssetLibrary::AssetLibrary(std::filesystem::path assetsDir) : directory(std::move(assetsDir)) {}

AssetLibrary::~AssetLibrary() {
    // compare_exchange_strong overwrites its expected value on failure, hence the local copy of
    // `this`. If another library has installed itself since, the exchange fails and that library's
    // resolver stays in place.
    const AssetLibrary* self = this;
    if (installedLibrary.compare_exchange_strong(self, nullptr)) Asset::SetResolver(nullptr);
}

void AssetLibrary::SetDirectory(std::filesystem::path assetsDir) {
    std::lock_guard lock(mutex);
    // Cache keys are relative to the folder, so an old entry would answer for a different file
    // after the change. Both steps therefore happen under one lock.
    directory = std::move(assetsDir);
    cache.clear();
}

bool AssetLibrary::IsCached(const std::string& path) const {
    std::lock_guard lock(mutex);
    // Must normalise exactly as Load does, or "art/./Key.png" would miss the entry kept under
    // "art/Key.png".
    return cache.contains(std::filesystem::path(path).lexically_normal().generic_string());
}

void AssetLibrary::Clear() {
    std::lock_guard lock(mutex);
    cache.clear();
}

std::string AssetLibrary::PathProblem(const std::string& path) {
    if (path.empty()) return "empty asset path";
    std::filesystem::path p(path);
    // A backslash separates folders on Windows but is an ordinary name character elsewhere;
    // refusing it gives a path one meaning on every platform.
    if (p.is_absolute() || path.find('\\') != std::string::npos)
        return "asset paths are relative to assets/ and use '/'";
    // Read as unsigned, the bytes of UTF-8 names are 0x80 and above and pass; as signed chars they
    // could be negative and count as control characters.
    if (std::any_of(path.begin(), path.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        return "asset paths may not hold control characters";
    // Normalising first means only a path that really climbs out is refused: "a/../b.png" becomes
    // "b.png" and passes, "a/../../b.png" becomes "../b.png" and fails.
    for (const auto& part : p.lexically_normal())
        if (part == "..") return "asset path leaves the assets folder";
    return {};
}

std::shared_ptr<const Asset> AssetLibrary::Load(const std::string& path,
                                                std::vector<ContentProblem>& problems) {
    // A malformed path is turned away before it becomes a key, so it never enters the cache.
    if (std::string bad = PathProblem(path); !bad.empty()) {
        problems.push_back({"", 0, "", "", bad + ": '" + path + "'"});
        return nullptr;
    }
    const std::string key = std::filesystem::path(path).lexically_normal().generic_string();
    // Held through the whole load, so two threads asking for the same asset cannot both read it.
    // The same thread may lock again when a field refers to another asset.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) {
        problems.insert(problems.end(), it->second.problems.begin(), it->second.problems.end());
        return it->second.asset;
    }
    // Ends reference cycles. If a.json refers to b.json and b.json back to a.json, the inner
    // request for a.json finds its key here and gets nullptr instead of recursing forever. Nothing
    // is cached at this point, because the outer load still has to write the entry.
    if (loading.contains(key)) {
        problems.push_back(
            {"assets/" + key, 0, "", "", "asset refers to itself through its fields"});
        return nullptr;
    }
    loading.insert(key);
    // A separate list, since `problems` may already hold entries from other loads that must not be
    // cached under this key.
    std::vector<ContentProblem> found;
    auto asset = LoadUncached(key, found);
    loading.erase(key);
    // Together with the next line this keeps a rule for cache entries: either an asset and no
    // problems, or no asset and at least one problem.
    if (!asset && found.empty()) found.push_back({"assets/" + key, 0, "", "", "cannot be loaded"});
    if (asset) found.clear();
    cache[key] = Entry{asset, found};
    problems.insert(problems.end(), found.begin(), found.end());
    return asset;
}

std::shared_ptr<const Asset> AssetLibrary::Load(std::type_index type, const std::string& path,
                                                std::vector<ContentProblem>& problems) {
    auto asset = Load(path, problems);
    if (!asset) return nullptr;
    const TypeInfo* want = TypeRegistry::Find(type);
    // typeid of the dereferenced pointer gives the asset's dynamic class, so a request for a base
    // type accepts a derived asset. A mismatch is reported to this caller only; the asset stays
    // cached and still loads under its right type.
    const TypeInfo* have = TypeRegistry::Find(std::type_index(typeid(*asset)));
    if (!want || !have || !have->IsA(*want)) {
        problems.push_back({"", 0, "", "",
                            "asset '" + path + "' is a " + (have ? have->Name() : "unknown type") +
                                ", not a " + (want ? want->Name() : std::string(type.name()))});
        return nullptr;
    }
    return asset;
}

std::shared_ptr<const Asset> AssetLibrary::LoadUncached(const std::string& key,
                                                        std::vector<ContentProblem>& problems) {
    const std::filesystem::path file = directory / key;
    const std::string label = "assets/" + key;
    const std::string ext = Lower(file.extension().string());
    // PathProblem saw only the text of the path; this checks the resulting file against the
    // folder. It precedes the existence test, so a path leading out is reported as such whether or
    // not the file exists.
    if (std::string outside = ContentPath::Outside(directory, file); !outside.empty()) {
        problems.push_back({label, 0, "", "", "asset file not read: " + outside});
        return nullptr;
    }
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing, and a folder with a
    // matching name is refused too.
    if (!std::filesystem::is_regular_file(file, ec)) {
        problems.push_back({label, 0, "", "", "asset file not found"});
        return nullptr;
    }
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        SpriteResult picture = Sprite::LoadFile(file);
        // The problem names the asset already; the sprite's own name is the full path.
        const std::string lead = file.string() + ": ";
        for (std::string& e : picture.errors)
            if (e.starts_with(lead)) e.erase(0, lead.size());
        return SpriteAssetOf(std::move(picture), key, label, problems);
    }
    if (ext == ".wav" || ext == ".ogg")
        return ClipAssetOf(AudioClip::LoadFile(file.string()), key, label, "", problems);
    if (ext == ".txt") {
        auto r = TextAsset::LoadFile(file.string());
        if (!r.Ok()) {
            problems.push_back({label, 0, "", "", r.error});
            return nullptr;
        }
        auto a = std::make_shared<TextFileAsset>();
        a->text = std::move(r.asset);
        a->SetAssetPath(key);
        return a;
    }
    if (ext == ".json") return LoadJson(key, problems);
    problems.push_back(
        {label, 0, "", "", "not an asset kind (use .json, .png, .jpg, .wav, .ogg or .txt)"});
    return nullptr;
}

std::shared_ptr<const Asset> AssetLibrary::LoadJson(const std::string& key,
                                                    std::vector<ContentProblem>& problems) {
    const std::filesystem::path file = directory / key;
    const std::string label = "assets/" + key;
    auto j = JsonFile::Read(file, label, problems);
    if (!j) return nullptr;
    if (!j->is_object()) {
        problems.push_back({label, 0, "", "", "an asset file must hold a JSON object"});
        return nullptr;
    }
    // The order of these tests decides what a file is: "tone" wins over "tune", and either wins
    // over "type".
    if (j->contains("tone")) {
        ToneFile tone;
        FieldReader reader(problems);
        reader.SetWhere(label, "");
        if (!reader.ReadRecord(*j, tone)) return nullptr;
        const ToneDescription& t = tone.tone;
        // The clip is named after the file, so sounds/Bell.json makes a clip called "Bell".
        return ClipAssetOf(
            AudioClip::Tone(file.stem().string(), t.frequency, t.length, t.volume, t.waveform), key,
            label, "tone", problems);
    }
    if (j->contains("tune")) {
        TuneFile tune;
        FieldReader reader(problems);
        reader.SetWhere(label, "");
        if (!reader.ReadRecord(*j, tune)) return nullptr;
        const TuneDescription& t = tune.tune;
        return ClipAssetOf(
            AudioClip::Tune(file.stem().string(), t.voices, t.beat, t.volume, t.waveform), key,
            label, "tune", problems);
    }
    if (!j->contains("type")) {
        // A drawn shape or a picture with its pivot; the picture stays inside the assets folder.
        if (auto image = j->find("image"); image != j->end() && image->is_string()) {
            const std::filesystem::path picture = image->get<std::string>();
            // Absolute paths are tested first because joining one with operator/ discards the
            // folder on its left. A relative path starts at the description: in art/Key.json,
            // "../pics/Key.png" means assets/pics/Key.png and is allowed.
            std::string outside =
                picture.is_absolute()
                    ? "picture paths are relative to the description's folder"
                    : ContentPath::Outside(directory, file.parent_path() / picture);
            if (!outside.empty()) {
                problems.push_back({label, 0, "", "image", "picture not read: " + outside});
                return nullptr;
            }
        }
        // Baked art: its source stays inside the content folder; the build baked the picture.
        std::filesystem::path baked;
        if (auto svg = j->find("svg"); svg != j->end() && svg->is_string()) {
            const std::filesystem::path source = svg->get<std::string>();
            // Unlike "image", "svg" is relative to the content folder, the parent of assets/, and
            // not to the description's folder.
            const std::filesystem::path contentDir = directory.parent_path();
            std::string outside = source.is_absolute()
                                      ? "art paths are relative to the content folder"
                                      : ContentPath::Outside(contentDir, contentDir / source);
            if (!outside.empty()) {
                problems.push_back({label, 0, "", "svg", "art not read: " + outside});
                return nullptr;
            }
            const BakedArt::Found found = BakedArt::Find(contentDir, source);
            // Only a ".svg" source must have a baked picture here. For other extensions an empty
            // `baked` goes on to ReadDescription.
            if (found.file.empty() && source.extension() == ".svg") {
                problems.push_back({label, 0, "", "svg", BakedArt::NotFoundMessage(source, found)});
                return nullptr;
            }
            baked = found.file;
        }
        auto sprite = Sprite::ReadDescription(*j, label, file.parent_path(), problems, baked);
        return sprite ? SpriteAssetOf(SpriteResult{std::move(sprite), {}}, key, label, problems)
                      : nullptr;
    }
    AssetHeader header;
    {
        FieldReader reader(problems);
        reader.SetWhere(label, "");
        // ReadField reports through `problems`, whereas a direct json get would throw on a value
        // that is not a string. The "type" key is known to exist here, so operator[] inserts
        // nothing.
        if (!reader.ReadField(TypeInfoOf<AssetHeader>(), "type", (*j)["type"], &header, ""))
            return nullptr;
    }
    const std::string& typeName = header.type;
    // These two must be handled before the registry lookup, where IsMediaType would refuse them.
    // Both hold a Timeline and differ only in the wrapper.
    if (typeName == "Film" || typeName == "AnimationClip") {
        Timeline t;
        if (!Timeline::Parse(*j, label, t, problems)) return nullptr;
        std::shared_ptr<Asset> a;
        if (typeName == "Film") {
            auto film = std::make_shared<FilmAsset>();
            film->timeline = std::move(t);
            a = film;
        } else {
            auto clip = std::make_shared<AnimationClipAsset>();
            clip->timeline = std::move(t);
            a = clip;
        }
        a->SetAssetPath(key);
        return a;
    }
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info || info->Category() != TypeCategory::Asset || IsMediaType(*info)) {
        problems.push_back({label, 0, "", "type", "unknown data asset type '" + typeName + "'"});
        return nullptr;
    }
    std::shared_ptr<Asset> asset = info->CreateAsset();
    if (!asset) {
        problems.push_back({label, 0, "", "type", "'" + typeName + "' cannot be made from a file"});
        return nullptr;
    }
    // Collected apart from `problems` so the test below sees this asset's fields alone. One bad
    // field rejects the whole asset, so no half-filled one is handed out.
    std::vector<ContentProblem> found;
    // Passing `this` lets asset references among the fields load through this library, sharing its
    // cache and cycle check.
    FieldReader reader(found, this, nullptr, true);
    reader.SetWhere(label, "");
    reader.ReadFields(*info, *j, asset.get(), "", {"type"});
    if (!found.empty()) {
        problems.insert(problems.end(), found.begin(), found.end());
        return nullptr;
    }
    asset->SetAssetPath(key);
    return asset;
}

void AssetLibrary::InstallResolver() {
    // Recorded so the destructor can tell whether the resolver is still its own. The lambda
    // captures `this`, so it must not outlive the library.
    installedLibrary = this;
    Asset::SetResolver([this](std::type_index type, const std::string& path) {
        std::vector<ContentProblem> problems;
        auto asset = Load(type, path, problems);
        // The resolver hands back only an asset or nullptr, so the log is where the reasons go. A
        // cached failure is logged again on each request.
        for (const std::string& line : ProblemLines(problems)) Log::Error(line);
        return asset;
    });
}

}  // namespace engine
