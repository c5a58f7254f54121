/*
 * Declares a component whose fields span the loader's kinds, along with the enum and records they
 * are built from. The records nest: a Gauge holds a list of rings, and each ring holds references
 * and a further record, so reading one helper's speed goes through a list and two records.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/TextFileAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Quat.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/media/AnimationClipAsset.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/media/FilmAsset.h"
#include "engine/media/SpriteAsset.h"
#include "tests/engine/content/ItemData.h"
#include "tests/engine/content/Marker.h"

namespace content_test {

// Calm comes first and so has the value 0, which is also the default of Gauge's `mood`.
enum class Mood { Calm, Curious, Angry };

/// A plain record nested in another record.
struct RotationHelper {
    float fSpeed = 0;
    // Defaults to the unit z axis, so an axis left out of the content is still a usable direction.
    engine::Vec3 axis{0, 0, 1};
};

/// A plain record with references, held in a list.
struct Ring {
    engine::Ref<engine::Object> button;
    engine::Ref<engine::Transform> centre;
    RotationHelper helper;
};

/// A component with a field of every kind the loader reads.
class Gauge : public engine::Component {
  public:
    int iValue = 0;
    float fLevel = 0;
    double dPrecise = 0;
    bool bOn = false;
    std::string strLabel;
    Mood mood = Mood::Calm;
    engine::Vec2 v2Offset;
    engine::Vec3 v3Target;
    engine::Color colour;
    engine::Quat rotation;
    engine::Ref<engine::Object> target;
    // Refers to the component's own type, so two gauges can point at each other.
    engine::Ref<Gauge> peer;
    // SpecialMarker derives from Marker, so the target may be of either type.
    engine::Ref<Marker> marker;
    std::vector<int> values;
    std::vector<Ring> rings;
    // Assets are shared and const: the component keeps them alive but cannot alter them through
    // these fields.
    std::shared_ptr<const ItemData> item;
    std::shared_ptr<const engine::SpriteAsset> sprite;
    std::shared_ptr<const engine::AudioClipAsset> sound;
    std::shared_ptr<const engine::TextFileAsset> text;
    std::shared_ptr<const engine::FilmAsset> film;
    std::shared_ptr<const engine::AnimationClipAsset> clip;

    // Counts calls to Open, so that one call can be told from two.
    int opened = 0;
    void Open() { ++opened; }
    // Overwrites `iValue`, including a value loaded from content.
    void SetCount(int count) { iValue = count; }
};

}  // namespace content_test
