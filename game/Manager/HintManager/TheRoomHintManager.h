#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class FindingItemHintData;
class HintData;
class Password;
class PuzzleHintData;
class Room;
class UsingItemHintData;

/// The hints of one room, each list in priority order: items still to find, held items still
/// to use, puzzles still to solve.
class TheRoomHintManager : public engine::Component {
  public:
    /// A puzzle hint and the puzzle it helps with.
    class PuzzleHint {
      public:
        std::shared_ptr<const PuzzleHintData> thisPuzzleHintData;
        engine::Ref<Password> thisPasswrod;

        bool isShowed() const;
        bool isUnlocked() const;
    };

    engine::Ref<Room> thisOwnerRoom;
    std::vector<std::shared_ptr<const FindingItemHintData>> ListFindingItemData;
    std::vector<std::shared_ptr<const UsingItemHintData>> ListUsingItemData;
    std::vector<PuzzleHint> ListPuzzleHints;

    Room* OWNER_ROOM() const { return thisOwnerRoom.Get(); }

    /// The first hint whose item is not collected yet and that was not shown.
    std::shared_ptr<const FindingItemHintData> GetFindingHint() const;
    /// The first hint whose item is held (collected, not used) and that was not shown.
    std::shared_ptr<const UsingItemHintData> GetUsingHint() const;
    /// The first hint not shown whose puzzle is not solved.
    std::shared_ptr<const PuzzleHintData> GetPuzzleHint() const;
    /// Counts the shown hint in analytics ("watch_hint").
    void HandleOnHintShowed(const HintData* _hint);

    /// Hands the hints already shown (from the record) to the hint manager's shown list.
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};
