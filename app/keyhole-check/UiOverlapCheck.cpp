/*
 * Loads each scene and template of the content into a world of its own and reports UI that
 * collides when laid out at a fixed set of screen sizes. Scenes go through two tests, panels lying
 * on each other and texts lying on a picture's lettering; templates are placed on a made-up canvas
 * and get the second only. Prepare must style and lay out the objects before a box is measured,
 * since both tests read places from the finished tree. A set of seen messages, kept for one scene
 * or template across the screen sizes, stops repeats, and findings are appended to the caller's
 * list.
 */
#include "UiOverlapCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteAsset.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ThemeStyle.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Popups/Hint.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
    int width;
    int height;
};
constexpr Shape kShapes[] = {{2340, 1080}, {1024, 768}, {2048, 1536}};
// Overlaps thinner than this (pixels) are edges touching.
constexpr float kSlack = 2.0f;

// Edges in screen pixels with y growing upwards: BoxOf takes the rectangle's y as the bottom and
// adds the height for the top. The tests below rely on left <= right and bottom <= top.
struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
};

Box BoxOf(const engine::ScreenRect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// The shared width or height is negative when the boxes lie apart, so one comparison handles gaps
// and thin contact alike. With a ending at x = 100, a b starting at 98 shares 2 pixels and does
// not count; one starting at 97 shares 3 and does, if the heights overlap as well.
bool Overlap(const Box& a, const Box& b) {
    const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
    return w > kSlack && h > kSlack;
}

// The slack is lenient here: the inner box may stick out by up to 2 pixels on each side and still
// count as contained.
bool Contains(const Box& outer, const Box& inner) {
    return inner.left >= outer.left - kSlack && inner.right <= outer.right + kSlack &&
           inner.bottom >= outer.bottom - kSlack && inner.top <= outer.top + kSlack;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\n") == std::string::npos;
}

// Keeps a message short and on one line: 41 bytes of text come out as the first 37 plus three
// dots, while 40 bytes stay whole.
std::string Quote(const std::string& text) {
    std::string one = text;
    std::replace(one.begin(), one.end(), '\n', ' ');
    if (one.size() > 40) one = one.substr(0, 37) + "...";
    return "\"" + one + "\"";
}

std::string PathOf(const engine::Object* o) {
    std::string path = o->Name();
    for (const engine::Object* p = o->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// The walk starts at the object itself, so an object counts as within itself.
bool Within(const engine::Object* o, const engine::Object* of) {
    for (; o; o = o->Parent())
        if (o == of) return true;
    return false;
}

// Says or offers something: a text or a button, not a picture that decorates.
bool Speaks(const engine::Object& o) {
    return !o.GetComponentsInChildren<engine::Text>(true).empty() ||
           !o.GetComponentsInChildren<engine::Button>(true).empty();
}

// Where a panel shows: a bare text where its words are, anything else its rectangle.
Box PanelBox(const engine::Object& o, const engine::RectTransform& rect, const Shape& s) {
    const engine::ScreenRect at = rect.ScreenRectFor(s.width, s.height);
    const auto* text = o.GetComponent<engine::Text>();
    if (!text || o.GetComponent<engine::Image>() || o.GetComponent<engine::Button>() ||
        Blank(text->text))
        return BoxOf(at);
    // The words are taken as a block centred in the rectangle and never larger than it: in a 400 x
    // 100 rectangle at (0, 0), lines of 120 x 40 give x 140 to 260 and y 30 to 70.
    const engine::TextLines lines = text->LayoutOnScreen(s.width, s.height);
    const float cx = at.x + at.width / 2;
    const float cy = at.y + at.height / 2;
    const float w = std::min(static_cast<float>(lines.width), at.width) / 2;
    const float h = std::min(static_cast<float>(lines.height), at.height) / 2;
    return {cx - w, cy - h, cx + w, cy + h};
}

// Covers its parent on both axes: a dimmer or a backdrop, made to lie under everything.
bool Stretched(const engine::RectTransform& rect) {
    // A panel stretched along one axis only does not count and still takes part in the panel test.
    return rect.anchorMin.x != rect.anchorMax.x && rect.anchorMin.y != rect.anchorMax.y;
}

// The gameplay layouts' button lists: panels on two different lists never show together.
std::map<const engine::Object*, int> Layouts(engine::World& world) {
    std::map<const engine::Object*, int> layout;
    for (engine::Object* root : world.ActiveScene()->RootObjects())
        for (const MainCode_Gameplay* g : root->GetComponentsInChildren<MainCode_Gameplay>(true)) {
            // The lists are numbered 1 to 3 in the same order for each gameplay component, so the
            // same kind of list has the same number in all of them.
            int n = 0;
            for (const auto* list :
                 {&g->thisGameplayUI.LIST_UI_NORMAL_ROOM, &g->thisGameplayUI.LIST_UI_PUZZLE_ROOM,
                  &g->thisGameplayUI.LIST_UI_ZOOM_ITEM}) {
                ++n;
                for (const auto& ref : *list)
                    if (const engine::Object* o = ref.Get()) layout[o] = n;
            }
        }
    return layout;
}

// Panels of one canvas lying on each other at a shape.
void CheckPanels(engine::World& world, const std::string& file, const Shape& s,
                 std::set<std::string>& seen, std::vector<engine::ContentProblem>& problems) {
    const auto layout = Layouts(world);
    for (engine::Object* root : world.ActiveScene()->RootObjects()) {
        if (!root->GetComponent<engine::Canvas>()) continue;
        std::vector<std::pair<engine::Object*, Box>> panels;
        const engine::Transform* rootTransform = root->GetTransform();
        // Only the direct children of a canvas root are panels; overlaps between objects deeper
        // inside one panel are not looked for here.
        for (std::size_t k = 0; k < rootTransform->ChildCount(); ++k) {
            engine::Object* o = rootTransform->GetChild(k)->GetObject();
            auto* rect = o->GetComponent<engine::RectTransform>();
            if (!rect || Stretched(*rect) || !Speaks(*o)) continue;
            panels.emplace_back(o, PanelBox(*o, *rect, s));
        }
        for (std::size_t i = 0; i < panels.size(); ++i)
            for (std::size_t j = i + 1; j < panels.size(); ++j) {
                const auto a = layout.find(panels[i].first);
                const auto b = layout.find(panels[j].first);
                // Skipped only when both panels are on a list and the numbers differ; a panel on
                // no list is compared with the others whatever their number.
                if (a != layout.end() && b != layout.end() && a->second != b->second) continue;
                if (!Overlap(panels[i].second, panels[j].second)) continue;
                const std::string message = "'" + PathOf(panels[i].first) + "' lies on '" +
                                            PathOf(panels[j].first) + "' at " +
                                            engine::LayoutCheck::ScreenName(s.width, s.height) +
                                            " (both show at once)";
                // The screen's name is part of the message, so a pair can be reported once per
                // screen size; the set drops repeats from panels whose paths are the same.
                if (seen.insert(message).second)
                    problems.push_back({file, 0, PathOf(panels[i].first), "", message});
            }
    }
}

// The image pointer is borrowed from the loaded world, so an entry must not outlive the check that
// made it.
struct Lettered {
    const engine::Image* image = nullptr;
    std::string text;
    Box box;
};

// The lettering a picture carries, where it is drawn, or nothing.
bool LetteringOf(const engine::Image& image, const engine::Sprite* picture, const Shape& s,
                 Lettered& out) {
    const engine::ShapeDescription* shape = picture ? picture->Shape() : nullptr;
    const engine::RectTransform* rect = image.GetRect();
    // Sizes of zero or less are turned away here because both become divisors in the scale below.
    if (!shape || !shape->label || Blank(shape->label->text) || !rect || shape->width <= 0 ||
        shape->height <= 0)
        return false;
    const engine::ScreenRect drawn = image.DrawnRect(rect->ScreenRectFor(s.width, s.height));
    // The smaller ratio decides: a 200 x 100 shape drawn at 300 x 200 gives 1.5 and 2, so the
    // scale is 1.5 and a label of size 40 is measured at 60 pixels.
    const float scale = std::min(drawn.width / static_cast<float>(shape->width),
                                 drawn.height / static_cast<float>(shape->height));
    const int px = static_cast<int>(std::lround(shape->label->size * scale));
    // A label that rounds to 0 pixels is still measured at 1, and a huge one at no more than 512.
    // If the font does not open, the picture counts as having no lettering.
    engine::FontResult font = engine::Font::OpenDefault(std::clamp(px, 1, 512));
    if (!font.font) return false;
    const engine::TextExtent extent = font.font->Measure(shape->label->text, 0);
    const float cx = drawn.x + drawn.width / 2;
    const float cy = drawn.y + drawn.height / 2;
    const float w = static_cast<float>(extent.width) / 2;
    const float h = static_cast<float>(extent.height) / 2;
    out = {&image, shape->label->text, {cx - w, cy - h, cx + w, cy + h}};
    return true;
}

// Texts on a picture's own lettering, unless a picture drawn between them covers it.
void CheckLettering(engine::Object& root, const std::string& file, const Shape& s,
                    std::set<std::string>& seen, std::vector<engine::ContentProblem>& problems) {
    // Drawing order: parents before children, siblings in order.
    std::map<const engine::Object*, int> order;
    // A std::function, because the lambda has to call itself by name. An object is numbered before
    // its children: a root with children A and B, where A has a child C, gives root 0, A 1, C 2
    // and B 3.
    std::function<void(engine::Object&)> number = [&](engine::Object& o) {
        order[&o] = static_cast<int>(order.size());
        const engine::Transform* t = o.GetTransform();
        for (std::size_t k = 0; k < t->ChildCount(); ++k) number(*t->GetChild(k)->GetObject());
    };
    number(root);
    // A popup's picture filled at run time is checked with the picture it opens with.
    std::map<const engine::Image*, const engine::Sprite*> opensWith;
    for (const Hint* hint : root.GetComponentsInChildren<Hint>(true))
        if (const engine::Image* image = hint->imaShowingHint.Get(); image && hint->sprEmptyHint)
            opensWith[image] = hint->sprEmptyHint->GetSprite().get();
    const std::vector<engine::Image*> images = root.GetComponentsInChildren<engine::Image>(true);
    std::vector<Lettered> lettered;
    for (const engine::Image* image : images) {
        const engine::Sprite* picture = image->GetSprite();
        // The image's own sprite wins; the popup's opening picture is used only where the image
        // has none.
        if (!picture)
            if (auto it = opensWith.find(image); it != opensWith.end()) picture = it->second;
        Lettered one;
        if (LetteringOf(*image, picture, s, one)) lettered.push_back(one);
    }
    for (const engine::Text* text : root.GetComponentsInChildren<engine::Text>(true)) {
        const engine::RectTransform* rect = text->GetRect();
        if (!rect || Blank(text->text)) continue;
        const engine::ScreenRect at = rect->ScreenRectFor(s.width, s.height);
        const engine::TextLines lines = text->LayoutOnScreen(s.width, s.height);
        const float cx = at.x + at.width / 2;
        const float cy = at.y + at.height / 2;
        const float w = std::min(static_cast<float>(lines.width), at.width) / 2;
        const float h = std::min(static_cast<float>(lines.height), at.height) / 2;
        const Box block{cx - w, cy - h, cx + w, cy + h};
        const engine::Object* textObject = text->GetObject();
        for (const Lettered& l : lettered) {
            const engine::Object* pictureObject = l.image->GetObject();
            // A text on the picture's object or below it belongs to that picture, so it may lie on
            // the lettering.
            if (Within(textObject, pictureObject) || !Overlap(block, l.box)) continue;
            if (order[textObject] < order[pictureObject]) continue;  // the picture is on top
            // A cover must be at least 0.9 opaque, be numbered between picture and text, and
            // contain the whole lettering; two pictures hiding half each do not add up. With the
            // picture at 3 and the text at 9, a backdrop at 5 can count, one at 10 cannot.
            const bool covered = std::any_of(images.begin(), images.end(), [&](const auto* c) {
                const engine::Object* o = c->GetObject();
                const engine::RectTransform* r = c->GetRect();
                return c != l.image && r && c->color.a >= 0.9f && order[o] > order[pictureObject] &&
                       order[o] < order[textObject] && !Within(pictureObject, o) &&
                       Contains(BoxOf(c->DrawnRect(r->ScreenRectFor(s.width, s.height))), l.box);
            });
            if (covered) continue;
            const std::string message = "text " + Quote(text->text) +
                                        " is drawn on the lettering " + Quote(l.text) + " of '" +
                                        PathOf(pictureObject) + "' at " +
                                        engine::LayoutCheck::ScreenName(s.width, s.height);
            // The message does not name the text's object, so its path goes in front of the key;
            // otherwise two texts with the same words would be reported as one.
            if (seen.insert(PathOf(textObject) + "|" + message).second)
                problems.push_back({file, 0, PathOf(textObject), "", message});
        }
    }
}

// The world lives only for this call, so the check must not keep pointers into it. It is run only
// if the loader succeeded and left an active scene.
template <typename Load>
void WithObjects(Load load, const std::function<void(engine::World&)>& check) {
    engine::World world;
    // Declared after the world and so released before the world is destroyed, when the roots have
    // already been made inactive below.
    auto hold = world.HoldCreation();
    std::vector<engine::ContentProblem> ignored;  // reported by the scene and template checks
    if (load(world, ignored) && world.ActiveScene()) check(world);
    if (engine::Scene* scene = world.ActiveScene())
        for (engine::Object* root : scene->RootObjects()) root->SetActive(false);
}

// The theme goes first, so the layout groups arrange objects that already carry their style.
void Prepare(engine::World& world) {
    for (engine::Object* root : world.ActiveScene()->RootObjects()) {
        engine::ThemeStyle::ApplyAll(*root);
        engine::LayoutGroup::ApplyAll(*root);
    }
}

}  // namespace

void UiOverlapCheck::Run(const engine::ContentCheckContext& c,
                         std::vector<engine::ContentProblem>& problems) {
    for (const std::string& name : c.sceneNames) {
        const std::string file = "scenes/" + name + ".json";
        WithObjects(
            [&](engine::World& world, std::vector<engine::ContentProblem>& ignored) {
                return c.scenes.LoadScene(name, world, &ignored);
            },
            [&](engine::World& world) {
                Prepare(world);
                std::set<std::string> seen;
                for (const Shape& s : kShapes) {
                    CheckPanels(world, file, s, seen, problems);
                    for (engine::Object* root : world.ActiveScene()->RootObjects())
                        if (root->GetComponent<engine::Canvas>())
                            CheckLettering(*root, file, s, seen, problems);
                }
            });
    }
    // With an error code, a folder that cannot be opened gives an end iterator instead of an
    // exception, and the loop simply finds no templates.
    std::error_code ec;
    const fs::path templates = c.contentDir / "templates";
    // Sorted, so the order of the findings does not depend on the order in which the file system
    // lists the folder.
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(templates, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.insert(fs::relative(e.path(), templates).replace_extension().generic_string());
    for (const std::string& name : names) {
        // The extra pair of braces around an object makes it a one-element array; without it the
        // JSON library would build a bare object. A template "popups/Hint" is placed under the
        // name "Hint", which is what the search below looks for.
        const nlohmann::json scene = {
            {"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"template", name}, {"name", fs::path(name).filename().string()}}}}}}}};
        const std::string file = "templates/" + name + ".json";
        WithObjects(
            [&](engine::World& world, std::vector<engine::ContentProblem>& ignored) {
                return c.scenes.LoadText(scene.dump(), "ui overlap of " + name, world, &ignored);
            },
            [&](engine::World& world) {
                Prepare(world);
                engine::Object* canvas = world.FindObject("Canvas");
                engine::Object* placed =
                    canvas ? canvas->Find(fs::path(name).filename().string()) : nullptr;
                if (!placed) return;
                std::set<std::string> seen;
                // Only the placed subtree is numbered and searched, yet the reported paths start
                // at the made-up canvas, since PathOf climbs to the top.
                for (const Shape& s : kShapes) CheckLettering(*placed, file, s, seen, problems);
            });
    }
}

namespace {
// The variable exists for its initialiser, which adds the check to the content checker at program
// start; no other code here calls Run by name.
const bool registered = engine::ContentChecker::Register("ui overlap", UiOverlapCheck::Run);
}  // namespace
