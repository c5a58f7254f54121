#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "game/Module/Password.h"

class CollectionItemData;
class DrawLine;
namespace engine {
class Transform;
}

/// A star figure drawn with the paint and brush: with that item selected, the player presses on
/// a star and drags to another to join them. Lines are known by their length only, so a line as
/// long as one already drawn is refused, and the figure is done when as many lines as the
/// answer has are drawn and every one is as long as one of the answer's.
class PuzzleScorpio : public Password {
  public:
    /// One line of the answer, given by its two star points.
    class ConfigCorrectLines {
      public:
        std::vector<engine::Ref<engine::Transform>> POINTS{2};

        /// Planar distance between the two points (0 while either is missing).
        float fDistance() const;
    };

    /// Template of a finished line: an inactive object with a DrawLine.
    engine::Ref<engine::Object> thisObjDrawLine;
    std::vector<engine::Ref<DrawLine>> LIST_LINES;
    /// The line following the pointer while drawing.
    engine::Ref<DrawLine> thisPlayerLine;
    engine::Ref<engine::Transform> tranPoint1;
    engine::Ref<engine::Transform> tranPoint2;
    std::shared_ptr<const CollectionItemData> dataPaintAndBrush;
    std::shared_ptr<const CollectionItemData> dataPlayerCurrent;
    std::vector<ConfigCorrectLines> CONFIG_CORRECT_LINES;
    std::shared_ptr<const engine::AudioClipAsset> auTouchNote;
    engine::Ref<engine::Object> objHit;
    bool isDrawing = false;
    /// World position of the first star.
    engine::Vec2 vInputDown;
    /// The pointer in world space.
    engine::Vec2 vInput;

    /// Lengths closer than this are the same line.
    static constexpr float kSameLength = 0.001f;

    void OnUpdate() override;
    void CheckFinish() override;
    /// Removes every finished line.
    void ResetPuzzle() override;

    /// A finished line as long as the one from `_from` to `_to` exists.
    bool HasLineOfLength(const engine::Transform* _from, const engine::Transform* _to) const;
    /// Two lengths within kSameLength: one line as far as the puzzle can tell.
    static bool IsSameLength(float a, float b);
    /// As long as one line of the answer.
    bool IsAnswerLength(float length) const;
    /// The answer rule on the finished lines' lengths: as many as the answer has, each as long
    /// as one of the answer's.
    bool IsAnswer(const std::vector<float>& lengths) const;

  private:
    void FollowPointer();
    void CreateLine(engine::Transform* _from, engine::Transform* _to);
    void ShrinkPlayerLine();
};
