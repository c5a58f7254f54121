/*
 * Finds the colliders under a world point and ranks them by what the player sees on top. Both
 * queries share the same candidates and the same comparison, so the single result is the first
 * entry of the full list.
 */
#include "engine/input/Physics2D.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

namespace {

// One slot serves all queries; it starts with the renderer's order and is overwritten through the
// returned reference.
Physics2D::SortingOrderProvider& Provider() {
    // Drawn order decides which collider is on top, as the player sees it.
    static Physics2D::SortingOrderProvider provider = &SceneRenderer::SortingOrderOf;
    return provider;
}

struct Candidate {
    Collider2D* collider = nullptr;
    int order = 0;
    float z = 0;
};

// Topmost first: sorting order, then nearer the viewer (z out of the screen), then newer.
bool Above(const Candidate& a, const Candidate& b) {
    // Order 5 at z 0 beats order 3 at z 9, since z counts only between equal orders.
    if (a.order != b.order) return a.order > b.order;
    if (a.z != b.z) return a.z > b.z;
    // Serials are unique, so ties are settled here and the result does not depend on how the sort
    // treats equal elements.
    return a.collider->CreationSerial() > b.collider->CreationSerial();
}

std::vector<Candidate> Candidates(Vec2 worldPoint) {
    std::vector<Candidate> out;
    // Hooks may add colliders; walk a copy.
    const std::vector<Collider2D*> all = Collider2D::All();
    for (Collider2D* c : all) {
        // IsQueryable comes first because it also establishes that the object dereferenced below
        // exists.
        if (!c->IsQueryable() || !c->OverlapPoint(worldPoint)) continue;
        out.push_back(
            {c, Physics2D::SortingOrderOf(*c->GetObject()), c->GetTransform()->Position().z});
    }
    return out;
}

}  // namespace

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint) {
    const std::vector<Candidate> found = Candidates(worldPoint);
    if (found.empty()) return nullptr;
    // Above takes the place of "less than", so the minimum is the topmost candidate.
    return std::min_element(found.begin(), found.end(), Above)->collider;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 worldPoint) {
    std::vector<Candidate> found = Candidates(worldPoint);
    std::sort(found.begin(), found.end(), Above);
    std::vector<Collider2D*> out;
    out.reserve(found.size());
    for (const Candidate& c : found) out.push_back(c.collider);
    return out;
}

void Physics2D::SetSortingOrderProvider(SortingOrderProvider provider) {
    Provider() = std::move(provider);
}

int Physics2D::SortingOrderOf(const Object& object) {
    const auto& provider = Provider();
    return provider ? provider(object) : 0;
}

}  // namespace engine
