#include "TextFitCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteAsset.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/Module/Closet.h"
#include "game/Module/Puzzles/Puzzle43_Level.h"
#include "game/Module/Rooms/Room.h"

namespace {

namespace fs = std::filesystem;

// Overlaps thinner than this (world units) are edges touching, not texts hidden.
constexpr float kSlack = 0.04f;
// Pixels per world unit at which scene texts are measured.
constexpr float kMeasureScale = 100.0f;

struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    bool Contains(float x, float y) const {
        return x >= left && x <= right && y >= bottom && y <= top;
    }
};

bool Overlap(const Box& a, const Box& b) {
    const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
    return w > kSlack && h > kSlack;
}

// The share of `text` that `over` lies on.
float Covered(const Box& text, const Box& over) {
    const float w = std::min(text.right, over.right) - std::max(text.left, over.left);
    const float h = std::min(text.top, over.top) - std::max(text.bottom, over.bottom);
    if (w <= 0 || h <= 0 || text.Width() <= 0 || text.Height() <= 0) return 0;
    return w * h / (text.Width() * text.Height());
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\n") == std::string::npos;
}

// How far `inner` runs out of `outer`, or 0.
float Overrun(const Box& inner, const Box& outer) {
    return std::max({outer.left - inner.left, inner.right - outer.right,
                     outer.bottom - inner.bottom, inner.top - outer.top, 0.0f});
}

std::string Quote(const std::string& text) {
    std::string one = text;
    std::replace(one.begin(), one.end(), '\n', ' ');
    if (one.size() > 40) one = one.substr(0, 37) + "...";
    return "\"" + one + "\"";
}

std::string Number(float v) {
    std::ostringstream out;
    out.precision(2);
    out << std::fixed << v;
    return out.str();
}

// Size in pixels of `text` at `pixelSize` (wrapped at `wrap` pixels when above 0).
bool Measure(const std::string& text, int pixelSize, int wrap, engine::TextExtent& extent) {
    engine::FontResult font = engine::Font::OpenDefault(std::clamp(pixelSize, 1, 512));
    if (!font.font) return false;
    extent = font.font->Measure(text, wrap);
    return true;
}

// Where a picture is drawn in the world (rotation left aside: the house's texts are upright).
bool PictureBox(const engine::SpriteRenderer& r, Box& box) {
    const engine::Sprite* picture = r.GetSprite();
    const engine::Transform* t = r.GetObject()->GetTransform();
    if (!picture || !t || r.color.a <= 0.0f) return false;
    const engine::Vec3 at = t->Position();
    const engine::Vec3 scale = t->LossyScale();
    const float w = picture->WorldWidth() * std::abs(scale.x);
    const float h = picture->WorldHeight() * std::abs(scale.y);
    box = {at.x - picture->PivotX() * w, at.y - picture->PivotY() * h, 0, 0};
    box.right = box.left + w;
    box.top = box.bottom + h;
    return true;
}

// One text as drawn: a text label, or the label a drawn picture carries.
struct Drawn {
    const engine::Object* object = nullptr;
    std::string text;
    Box box;
    int order = 0;
    // The picture the text is part of (a picture's label), or none.
    const engine::SpriteRenderer* ownPicture = nullptr;
};

bool LabelBox(const engine::TextLabel& label, Drawn& drawn) {
    const engine::Transform* t = label.GetObject()->GetTransform();
    if (Blank(label.text) || label.color.a <= 0.0f || !t) return false;
    const engine::Vec3 scale = t->LossyScale();
    const float px = label.size * kMeasureScale * std::abs(scale.y);
    const int wrap = label.wrapWidth > 0
                         ? static_cast<int>(label.wrapWidth * kMeasureScale * std::abs(scale.x))
                         : 0;
    engine::TextExtent extent;
    if (px < 1.0f || !Measure(label.text, static_cast<int>(std::lround(px)), wrap, extent))
        return false;
    const float w = static_cast<float>(extent.width) / kMeasureScale;
    const float h = static_cast<float>(extent.height) / kMeasureScale;
    const engine::Vec3 at = t->Position();
    float left = at.x - w / 2;
    if (label.alignment == engine::TextAlign::Left) left = at.x;
    if (label.alignment == engine::TextAlign::Right) left = at.x - w;
    drawn = {label.GetObject(),
             label.text,
             {left, at.y - h / 2, left + w, at.y + h / 2},
             label.EffectiveSortingOrder(),
             nullptr};
    return true;
}

// The label of a drawn picture, centred on the picture, in world units.
bool PictureLabelBox(const engine::SpriteRenderer& r, Drawn& drawn) {
    const engine::Sprite* picture = r.GetSprite();
    const engine::ShapeDescription* shape = picture ? picture->Shape() : nullptr;
    Box box;
    if (!shape || !shape->label || Blank(shape->label->text) || !PictureBox(r, box)) return false;
    engine::TextExtent extent;
    if (!Measure(shape->label->text, static_cast<int>(std::lround(shape->label->size)), 0, extent))
        return false;
    const engine::Vec3 scale = r.GetObject()->GetTransform()->LossyScale();
    const float w = static_cast<float>(extent.width) / picture->PixelsPerUnit() * std::abs(scale.x);
    const float h =
        static_cast<float>(extent.height) / picture->PixelsPerUnit() * std::abs(scale.y);
    const float cx = (box.left + box.right) / 2;
    const float cy = (box.bottom + box.top) / 2;
    drawn = {r.GetObject(),
             shape->label->text,
             {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2},
             r.EffectiveSortingOrder(),
             &r};
    return true;
}

// `o` is `of` or lies below it.
bool Within(const engine::Object* o, const engine::Object* of) {
    for (; o; o = o->Parent())
        if (o == of) return true;
    return false;
}

// Parts of one thing: the same object, its parent, or below it (a box's glass over the box's
// own lettering is one picture in layers).
bool Related(const engine::Object* a, const engine::Object* b) {
    return Within(a, b) || Within(b, a) || a->Parent() == b || b->Parent() == a;
}

// The boards of a many-board puzzle are played one at a time: what lies on two of them is never
// seen together.
bool OnOtherBoards(const engine::Object* a, const engine::Object* b) {
    const Puzzle43_Level* boardA = a->GetComponentInParent<Puzzle43_Level>();
    const Puzzle43_Level* boardB = b->GetComponentInParent<Puzzle43_Level>();
    return boardA && boardB && boardA != boardB;
}

std::string PathOf(const engine::Object* o) {
    std::string path = o->Name();
    for (const engine::Object* p = o->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// The texts and pictures of one room, in one of its states.
class RoomView {
  public:
    RoomView(std::vector<const engine::Object*> roots, std::map<const engine::Object*, bool> forced)
        : roots(std::move(roots)), forced(std::move(forced)) {}

    // Shown in this state: the object and every ancestor up to the room (the room's own flag is
    // the room manager's).
    bool Shown(const engine::Object* o) const {
        for (; o && std::find(roots.begin(), roots.end(), o) == roots.end(); o = o->Parent()) {
            const auto f = forced.find(o);
            if (!(f != forced.end() ? f->second : o->ActiveSelf())) return false;
        }
        return true;
    }

    void Check(const std::string& file, const std::string& state, std::set<std::string>& seen,
               std::vector<engine::ContentProblem>& problems) const {
        std::vector<Drawn> texts;
        std::vector<std::pair<const engine::SpriteRenderer*, Box>> pictures;
        for (const engine::SpriteRenderer* r : All<engine::SpriteRenderer>()) {
            if (!Shown(r->GetObject())) continue;
            Box box;
            if (PictureBox(*r, box)) pictures.emplace_back(r, box);
            Drawn label;
            if (PictureLabelBox(*r, label)) texts.push_back(label);
        }
        for (const engine::TextLabel* l : All<engine::TextLabel>()) {
            Drawn drawn;
            if (Shown(l->GetObject()) && LabelBox(*l, drawn)) texts.push_back(drawn);
        }
        auto report = [&](const engine::Object* at, const std::string& message) {
            const std::string path = PathOf(at);
            if (seen.insert(path + "|" + message).second)
                problems.push_back({file, 0, path, "", message + state});
        };
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Drawn& t = texts[i];
            // A text label sits on the picture of its own object or its parent, when its
            // middle is on it: that picture is its box.
            if (!t.ownPicture) {
                for (const auto& [r, box] : pictures) {
                    const engine::Object* o = r->GetObject();
                    if (o != t.object && o != t.object->Parent()) continue;
                    const float cx = (t.box.left + t.box.right) / 2;
                    const float cy = (t.box.bottom + t.box.top) / 2;
                    if (!box.Contains(cx, cy)) continue;
                    if (const float over = Overrun(t.box, box); over > kSlack)
                        report(t.object, "text " + Quote(t.text) + " runs " + Number(over) +
                                             " past the picture it is on");
                }
            }
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (!Related(t.object, texts[j].object) &&
                    !OnOtherBoards(t.object, texts[j].object) && Overlap(t.box, texts[j].box))
                    report(t.object, "text " + Quote(t.text) + " overlaps text " +
                                         Quote(texts[j].text) + " of '" + PathOf(texts[j].object) +
                                         "'");
            for (const auto& [r, box] : pictures) {
                const engine::Object* o = r->GetObject();
                if (r == t.ownPicture || Related(o, t.object) || OnOtherBoards(o, t.object))
                    continue;
                // What stands in front of a wall hides its lettering by design.
                if (t.ownPicture && t.order < 0) continue;
                // A picture drawn over the text hides it (a thin hand over a numeral does not).
                if (r->EffectiveSortingOrder() <= t.order || Covered(t.box, box) < 0.5f) continue;
                report(t.object, "text " + Quote(t.text) + " is covered by '" + PathOf(o) + "'");
            }
        }
    }

  private:
    template <class T>
    std::vector<const T*> All() const {
        std::vector<const T*> out;
        for (const engine::Object* root : roots)
            for (const T* each : root->GetComponentsInChildren<T>(true)) out.push_back(each);
        return out;
    }

    std::vector<const engine::Object*> roots;
    std::map<const engine::Object*, bool> forced;
};

// Every closet of the room shut, or every one open: one status and its showings on, the other's
// off, as the closets set them once the room runs.
std::map<const engine::Object*, bool> Closets(const std::vector<const engine::Object*>& roots,
                                              bool open) {
    std::map<const engine::Object*, bool> forced;
    for (const engine::Object* root : roots)
        for (const Closet* c : root->GetComponentsInChildren<Closet>(true)) {
            auto set = [&](const Closet::ObjStatus& status, bool on) {
                if (const engine::Object* o = status.objObjectStatus.Get()) forced[o] = on;
                for (const auto& ref : status.objShowing)
                    if (const engine::Object* o = ref.Get()) forced[o] = on;
            };
            set(c->thisClosetatus, !open);
            set(c->thisOpenStatus, open);
        }
    return forced;
}

void CheckScene(engine::World& world, const std::string& file,
                std::vector<engine::ContentProblem>& problems) {
    std::set<std::string> seen;
    // Each room on its own; what lies outside every room is seen together.
    std::vector<std::vector<const engine::Object*>> groups(1);
    for (engine::Object* root : world.ActiveScene()->RootObjects()) {
        const std::vector<Room*> inside = root->GetComponentsInChildren<Room>(true);
        if (inside.empty()) groups.front().push_back(root);
        for (const Room* room : inside) groups.push_back({room->GetObject()});
    }
    for (const auto& group : groups) {
        if (group.empty()) continue;
        RoomView(group, Closets(group, false)).Check(file, "", seen, problems);
        const auto open = Closets(group, true);
        if (!open.empty())
            RoomView(group, open).Check(file, " (with its closets open)", seen, problems);
    }
}

// A drawn picture's label must fit inside the picture.
void CheckPictureLabels(const engine::ContentCheckContext& c,
                        std::vector<engine::ContentProblem>& problems) {
    std::error_code ec;
    const fs::path dir = c.contentDir / "assets";
    std::set<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir / "sprites", ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.insert(e.path());
    for (const fs::path& path : files) {
        const std::string name = fs::relative(path, dir).generic_string();
        std::vector<engine::ContentProblem> ignored;  // the asset check reports these
        const auto asset = std::dynamic_pointer_cast<const engine::SpriteAsset>(
            c.assets.Load(typeid(engine::SpriteAsset), name, ignored));
        const engine::Sprite* picture = asset ? asset->GetSprite().get() : nullptr;
        const engine::ShapeDescription* shape = picture ? picture->Shape() : nullptr;
        if (!shape || !shape->label || Blank(shape->label->text)) continue;
        engine::TextExtent extent;
        if (!Measure(shape->label->text, static_cast<int>(std::lround(shape->label->size)), 0,
                     extent))
            continue;
        // Inside the outline.
        const float border = shape->outlineWidth;
        const float roomW = static_cast<float>(shape->width) - 2 * border;
        const float roomH = static_cast<float>(shape->height) - 2 * border;
        if (static_cast<float>(extent.width) <= roomW && static_cast<float>(extent.height) <= roomH)
            continue;
        problems.push_back({"assets/" + name, 0, "", "label",
                            "label " + Quote(shape->label->text) + " is " +
                                std::to_string(extent.width) + "x" + std::to_string(extent.height) +
                                " pixels and runs out of its picture (" +
                                std::to_string(static_cast<int>(roomW)) + "x" +
                                std::to_string(static_cast<int>(roomH)) + " inside the outline)"});
    }
}

// Objects are made under a creation hold and deactivated before it ends, so no hook runs.
void WithScene(const engine::ContentCheckContext& c, const std::string& name,
               const std::function<void(engine::World&)>& check) {
    engine::World world;
    auto hold = world.HoldCreation();
    std::vector<engine::ContentProblem> ignored;  // reported by the scene checks
    if (c.scenes.LoadScene(name, world, &ignored) && world.ActiveScene()) check(world);
    if (engine::Scene* scene = world.ActiveScene())
        for (engine::Object* root : scene->RootObjects()) root->SetActive(false);
}

}  // namespace

void TextFitCheck::Run(const engine::ContentCheckContext& c,
                       std::vector<engine::ContentProblem>& problems) {
    CheckPictureLabels(c, problems);
    for (const std::string& name : c.sceneNames)
        WithScene(c, name, [&](engine::World& world) {
            CheckScene(world, "scenes/" + name + ".json", problems);
        });
}

namespace {
const bool registered = engine::ContentChecker::Register("text fit", TextFitCheck::Run);
}  // namespace
