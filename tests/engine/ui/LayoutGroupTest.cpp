#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A 1000x400 group at the origin of a 1000x400 screen (no canvas: one unit, one pixel).
class LayoutGroupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        groupObject = world.CreateObject("Group");
        groupObject->AddComponent<RectTransform>()->Pin({0, 0}, {1000, 400});
        group = groupObject->AddComponent<LayoutGroup>();
        group->spacing = 20;
    }
    RectTransform* Add(const char* name, Vec2 size) {
        auto* r = world.CreateObject(name, groupObject)->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->anchoredPosition = {999, 999};  // whatever was authored is replaced
        return r;
    }
    ScreenRect At(const RectTransform* r) const { return r->ScreenRectFor(1000, 400); }

    World world;
    Object* groupObject = nullptr;
    LayoutGroup* group = nullptr;
};

TEST_F(LayoutGroupTest, LinesChildrenUpAtTheAlignmentPointAndSkipsHiddenOnes) {
    RectTransform* a = Add("A", {100, 50});
    RectTransform* b = Add("B", {200, 80});
    RectTransform* c = Add("C", {100, 50});
    struct Case {
        LayoutAxis axis;
        TextAnchor alignment;
        bool hideB;
        std::vector<ScreenRect> expected;  // A, B, C (B ignored when hidden)
    };
    const Case cases[] = {
        // 440 units of row centred in 1000: from 280; rows centre on y 200.
        {LayoutAxis::Horizontal,
         TextAnchor::MiddleCenter,
         false,
         {{280, 175, 100, 50}, {400, 160, 200, 80}, {620, 175, 100, 50}}},
        // Hidden B: the row closes up (220 units, from 390).
        {LayoutAxis::Horizontal,
         TextAnchor::MiddleCenter,
         true,
         {{390, 175, 100, 50}, {}, {510, 175, 100, 50}}},
        // Upper right: the row ends at the right edge, tops on the top edge.
        {LayoutAxis::Horizontal,
         TextAnchor::UpperRight,
         false,
         {{560, 350, 100, 50}, {680, 320, 200, 80}, {900, 350, 100, 50}}},
        // Vertical from the top-left corner, downwards.
        {LayoutAxis::Vertical,
         TextAnchor::UpperLeft,
         false,
         {{0, 350, 100, 50}, {0, 250, 200, 80}, {0, 180, 100, 50}}},
        // Vertical, bottom centre: the column sits on the bottom edge.
        {LayoutAxis::Vertical,
         TextAnchor::LowerCenter,
         false,
         {{450, 170, 100, 50}, {400, 70, 200, 80}, {450, 0, 100, 50}}},
    };
    for (const Case& k : cases) {
        group->axis = k.axis;
        group->childAlignment = k.alignment;
        b->GetObject()->SetActive(!k.hideB);
        group->Apply();
        const RectTransform* rects[] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && k.hideB) continue;
            const ScreenRect got = At(rects[i]);
            const ScreenRect& want = k.expected[static_cast<std::size_t>(i)];
            EXPECT_FLOAT_EQ(got.x, want.x) << static_cast<int>(k.alignment) << " child " << i;
            EXPECT_FLOAT_EQ(got.y, want.y) << static_cast<int>(k.alignment) << " child " << i;
            EXPECT_FLOAT_EQ(got.width, want.width);
            EXPECT_FLOAT_EQ(got.height, want.height);
        }
    }
}

}  // namespace
}  // namespace engine
