/*
 * Draws the lines of a star figure and compares their lengths with the answer's. With the right
 * item selected, a press on an object sets tranPoint1, and FollowPointer stretches the player's
 * line until the pointer reaches another object. That becomes tranPoint2, a copy of the template
 * line is added to LIST_LINES, and CheckFinish runs. Release clears both points, so a press joins
 * at most one pair. A wrong line stays in the list until ResetPuzzle empties it.
 */
#include "game/Module/Puzzles/PuzzleScorpio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/DeviceTools.h"
#include "game/Module/DrawLine.h"
#include "game/Scripobject/CollectionItemData.h"

float PuzzleScorpio::ConfigCorrectLines::fDistance() const {
    if (POINTS.size() < 2 || !POINTS[0] || !POINTS[1]) return 0.0f;
    return Password::Distance(POINTS[0].Get()->Position(), POINTS[1].Get()->Position());
}

bool PuzzleScorpio::HasLineOfLength(const engine::Transform* _from,
                                    const engine::Transform* _to) const {
    if (!_from || !_to) return false;
    const float length = DrawLine::LengthOf(_from, _to);
    // With a line of 2.0 drawn, a new one of 2.0005 is refused, wherever it lies, and one of 2.002
    // is accepted.
    return std::any_of(LIST_LINES.begin(), LIST_LINES.end(), [length](const auto& ref) {
        return ref.Get() && IsSameLength(ref.Get()->fDis, length);
    });
}

bool PuzzleScorpio::IsSameLength(float a, float b) {
    return std::fabs(a - b) < kSameLength;
}

bool PuzzleScorpio::IsAnswerLength(float length) const {
    return std::any_of(
        CONFIG_CORRECT_LINES.begin(), CONFIG_CORRECT_LINES.end(),
        [length](const ConfigCorrectLines& c) { return IsSameLength(length, c.fDistance()); });
}

bool PuzzleScorpio::IsAnswer(const std::vector<float>& lengths) const {
    // The count matters as much as the lengths: for answer lines of 2 and 3.5, a lone 2 fails
    // here, 2 and 4 fail below, and 2 and 3.5 pass in either order.
    if (lengths.size() != CONFIG_CORRECT_LINES.size()) return false;
    return std::all_of(lengths.begin(), lengths.end(),
                       [this](float l) { return IsAnswerLength(l); });
}

void PuzzleScorpio::OnUpdate() {
    dataPlayerCurrent = DeviceTools::Selected();
    // The null test is needed because an unset dataPaintAndBrush would otherwise equal an empty
    // selection.
    if (!dataPlayerCurrent || dataPlayerCurrent != dataPaintAndBrush) return;

    if (!IsInputLocked() && IsPress()) {
        engine::Object* hit = GetObjUnderPointer();
        objHit = hit;
        if (hit && !tranPoint1) {
            isDrawing = true;
            tranPoint1 = hit->GetTransform();
            vInputDown = hit->GetTransform()->Position().XY();
        } else {
            isDrawing = false;
        }
    }
    if (IsHeld() && isDrawing && !tranPoint2) FollowPointer();
    if (IsRelease()) {
        ShrinkPlayerLine();
        tranPoint1 = nullptr;
        tranPoint2 = nullptr;
    }
}

void PuzzleScorpio::FollowPointer() {
    vInput = PointerWorldPos();
    if (DrawLine* player = thisPlayerLine.Get()) player->Draw(vInputDown, vInput);
    engine::Object* hit = GetObjUnderPointer();
    if (!hit || hit->GetTransform() == tranPoint1.Get()) return;
    // Set even when the line is then refused: a filled tranPoint2 stops OnUpdate from calling this
    // again until the release.
    tranPoint2 = hit->GetTransform();
    if (HasLineOfLength(tranPoint1.Get(), tranPoint2.Get())) {
        // Held at the second star until the release.
        TheDataManager::DebugLog("co ton tai line nay!");
        return;
    }
    CreateLine(tranPoint1.Get(), tranPoint2.Get());
    ShrinkPlayerLine();
    CheckFinish();
    PlayClip(auTouchNote);
    isDrawing = false;
}

void PuzzleScorpio::CreateLine(engine::Transform* _from, engine::Transform* _to) {
    engine::Object* original = thisObjDrawLine.Get();
    if (!original) {
        TheDataManager::DebugLog("PuzzleScorpio: no line template");
        return;
    }
    engine::Object* copy = GetWorld()->Instantiate(original, GetObject());
    if (!copy) return;
    copy->GetTransform()->SetLocalPosition({});
    // The template is inactive, so its copy has to be switched on.
    copy->SetActive(true);
    DrawLine* line = copy->GetComponent<DrawLine>();
    if (!line) {
        TheDataManager::DebugLog("PuzzleScorpio: the line template has no DrawLine");
        // Without a DrawLine the copy cannot be drawn or listed, so it is removed rather than left
        // in the scene.
        GetWorld()->Destroy(copy);
        return;
    }
    line->Draw(_from, _to);
    LIST_LINES.emplace_back(line);
}

void PuzzleScorpio::ShrinkPlayerLine() {
    if (DrawLine* player = thisPlayerLine.Get()) player->KeepFirstPoint();
}

void PuzzleScorpio::CheckFinish() {
    std::vector<float> lengths;
    for (const auto& ref : LIST_LINES) {
        const DrawLine* line = ref.Get();
        // A line that no longer exists has no length to compare, so nothing is judged.
        if (!line) return;
        lengths.push_back(line->fDis);
    }
    if (!IsAnswer(lengths)) return;
    DeviceTools::Use(dataPaintAndBrush);
    UNLOCKED(true);
}

void PuzzleScorpio::ResetPuzzle() {
    // The objects go first, while the list still refers to them.
    for (const auto& ref : LIST_LINES)
        if (DrawLine* line = ref.Get()) GetWorld()->Destroy(line->GetObject());
    LIST_LINES.clear();
}

KEYHOLE_REFLECT(PuzzleScorpio::ConfigCorrectLines, void, FIELD(POINTS))
KEYHOLE_REFLECT(PuzzleScorpio, Password, FIELD(thisObjDrawLine), FIELD(thisPlayerLine),
                FIELD(dataPaintAndBrush), FIELD(CONFIG_CORRECT_LINES), FIELD(auTouchNote))

// Drawn only with the paint and brush selected, which the finished figure uses up.
static const bool kPuzzleScorpioProgress =
    ProgressModel::Declare<PuzzleScorpio>([](const PuzzleScorpio& p, ProgressModel& m) {
        // With no item set there is nothing to use up, so it is declared as a plain puzzle.
        if (p.dataPaintAndBrush)
            m.Uses(*p.dataPaintAndBrush, *p.GetObject(), ProgressModel::Not(m.Solved(p)),
                   {m.Solved(p)});
        else
            m.Puzzle(p);
    });
