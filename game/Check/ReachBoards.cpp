/*
 * Judges puzzles whose parts are dragged or turned freely by placing the parts rather than
 * searching moves. A checker notes which parts are already right, moves the live parts to the best
 * pose a drag can give them, asks the puzzle's own test again and passes one Part per piece to
 * Judge, which writes the report. The poses are changed in the scene itself, so a transform must
 * be kept in an Angles or Positions object before it is moved, and the destructor puts it back
 * when the checker returns. ReachBoards::Check picks the checker by the component's dynamic type.
 */
#include "game/Check/ReachBoards.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "game/Check/BoardReport.h"
#include "game/Module/MovingObjWithDrag.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle12.h"
#include "game/Module/Puzzles/Puzzle12_Piece.h"
#include "game/Module/Puzzles/Puzzle21.h"
#include "game/Module/Puzzles/Puzzle21_Circle.h"
#include "game/Module/Puzzles/Puzzle36.h"
#include "game/Module/Puzzles/Puzzle41.h"
#include "game/Module/Puzzles/Puzzle44.h"
#include "game/Module/Puzzles/Puzzle46.h"
#include "game/Module/Puzzles/PuzzleElectric.h"

namespace {

// Degrees in one radian: atan2 answers in radians, while the Euler angles are set in degrees.
constexpr double kDegrees = 57.29577951308232;

// Two decimals for the messages, so 0.256 reads "0.26"; snprintf cuts a longer number to the
// buffer instead of running past it.
std::string Near(float d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(d));
    return text;
}

// Turns `t` about the view axis so that `mark`, when it turns with it, comes as near as it can
// to `target`: the finger may leave a part at any angle.
void TurnToward(engine::Transform& t, const engine::Transform& mark,
                const engine::Transform& target) {
    const engine::Vec3 c = t.Position();
    const engine::Vec3 m = mark.Position() - c;
    const engine::Vec3 g = target.Position() - c;
    // With the mark or the target on the pivot itself no turn changes the distance between them,
    // and atan2 would have no direction to give, so the part stays as it is.
    if ((m.x == 0 && m.y == 0) || (g.x == 0 && g.y == 0)) return;
    // A mark at 90 degrees and a target at 30 give a turn of -60. The difference may pass half a
    // circle, as 170 - (-170) = 340, which ends in the same pose as -20.
    const double turn = (std::atan2(g.y, g.x) - std::atan2(m.y, m.x)) * kDegrees;
    const engine::Vec3 e = t.EulerAngles();
    t.SetEulerAngles({e.x, e.y, e.z + static_cast<float>(turn)});
}

// The authored angle of every part, to put back once the reach is judged.
struct Angles {
    // Borrowed pointers: the transforms must outlive this object, which holds since each checker
    // keeps it as a local.
    std::vector<std::pair<engine::Transform*, engine::Vec3>> saved;
    void Keep(engine::Transform* t) {
        // Null is skipped, so the result of HandOf can be passed in unchecked.
        if (t) saved.emplace_back(t, t->EulerAngles());
    }
    ~Angles() {
        for (auto& [t, e] : saved) t->SetEulerAngles(e);
    }
};

// One draggable piece as Judge sees it. `moved` tells whether it has to leave its starting pose,
// `reached` whether it is right at its best pose, and `why` is read only when `reached` is false,
// so checkers may fill it in either way.
struct Part {
    Part(const engine::Object* object, bool moved, bool reached = false)
        : object(object), moved(moved), reached(reached) {}
    const engine::Object* object;
    bool moved;
    bool reached;
    std::string why;
};

// The lines of a board judged by reach: solved as authored is a problem; otherwise, once every
// part is at its best, either the count of parts that must move or the parts still off target.
void Judge(const engine::Object& board, BoardReport& report, bool startsSolved, bool solved,
           const std::vector<Part>& parts, const std::string& move) {
    if (startsSolved) {
        report.Problem(board, "starts solved");
        return;
    }
    if (solved) {
        // A part that must move costs one move, however far it goes: three parts with one already
        // in place make 2.
        int moves = 0;
        for (const Part& p : parts) moves += p.moved ? 1 : 0;
        report.Info(board, "solvable in " + BoardReport::Count(moves, move) + " at fewest (each " +
                               "target within reach)");
        report.Measured(board, moves, move);
        return;
    }
    bool named = false;
    for (const Part& p : parts)
        if (!p.reached) {
            report.Problem(*p.object, "cannot be solved: " + p.why);
            named = true;
        }
    // Reached when each part passed on its own but the whole board does not. `reached` is read
    // right after a part's own move, so a later part may have shifted an earlier one, or the
    // puzzle's test may ask for more than its parts do.
    if (!named) report.Problem(board, "cannot be solved: its parts cannot all be in place at once");
}

std::string MarkWhy(const engine::Transform* mark, const engine::Transform* target) {
    if (!mark || !target) return "it has no mark or no target";
    // Measured at the parts' present pose, so call this after the move and before the old pose is
    // put back. CheckPuzzle46 replaces the first eight letters, "its mark"; keep both in step when
    // rewording.
    return "its mark comes no nearer than " +
           Near(Password::Distance(mark->Position(), target->Position())) + " to its target";
}

void CheckPuzzle21(Puzzle21& puzzle, BoardReport& report) {
    // Read before any circle is turned; afterwards it would describe the best pose instead of the
    // authored one.
    const bool startsSolved = puzzle.IsSolved();
    Angles angles;
    std::vector<Part> parts;
    for (const auto& ref : puzzle.LIST_CIRCLE) {
        Puzzle21_Circle* c = ref.Get();
        if (!c) continue;
        Part p{c->GetObject(), !c->isCorrect()};
        engine::Transform* t = c->GetTransform();
        angles.Keep(t);
        // Without a collider the circle keeps its authored angle, and so passes only if it is
        // already correct there.
        if (c->tranCheckPoint && c->tranCorrectCheckPoint &&
            c->GetObject()->GetComponent<engine::Collider2D>())
            TurnToward(*t, *c->tranCheckPoint, *c->tranCorrectCheckPoint);
        p.reached = c->isCorrect();
        p.why = c->GetObject()->GetComponent<engine::Collider2D>()
                    ? MarkWhy(c->tranCheckPoint.Get(), c->tranCorrectCheckPoint.Get())
                    : "it has no collider to drag";
        parts.push_back(p);
    }
    // The second IsSolved sees the turned circles: `angles` restores them only when this function
    // ends, after Judge has returned.
    Judge(*puzzle.GetObject(), report, startsSolved, puzzle.IsSolved(), parts, "drag");
}

void CheckPuzzle41(Puzzle41& puzzle, BoardReport& report) {
    Angles angles;
    std::vector<Part> parts;
    for (const Puzzle41::Key& key : puzzle.ListKey) {
        engine::Transform* t = key.thisTran.Get();
        if (!t) continue;
        angles.Keep(t);
        // Keys are dealt random angles, so every key is turned.
        Part p{t->GetObject(), true};
        const bool tappable = t->GetObject()->GetComponent<engine::Collider2D>() != nullptr;
        if (tappable && key.thisCheckPoint && key.thisCorrectPoint)
            TurnToward(*t, *key.thisCheckPoint, *key.thisCorrectPoint);
        // Judged at once, while the key holds the angle just given to it; a key that was not
        // turned is judged at its authored angle.
        p.reached = key.isCorrectPos();
        p.why = tappable ? MarkWhy(key.thisCheckPoint.Get(), key.thisCorrectPoint.Get())
                         : "it has no collider to drag";
        parts.push_back(p);
    }
    // The authored angles are not where play begins, so whether they happen to solve the board is
    // not asked.
    Judge(*puzzle.GetObject(), report, false, puzzle.IsSolved(), parts, "drag");
}

// The hand a drag turns: the object the ray-cast hits, the nearest one with a collider at or
// above the hand's mark.
engine::Transform* HandOf(const engine::Transform* mark) {
    // The mark's own object is tried first, then its parents up to the root. The const is cast
    // away because the caller turns the transform it gets back.
    for (engine::Transform* t = mark ? const_cast<engine::Transform*>(mark) : nullptr; t;
         t = t->Parent())
        if (t->GetObject()->GetComponent<engine::Collider2D>()) return t;
    return nullptr;
}

void CheckPuzzle44(Puzzle44& puzzle, BoardReport& report) {
    const bool startsSolved = puzzle.IsSolved();
    Angles angles;
    std::vector<Part> parts;
    for (const Puzzle44::ClockArrow* arrow : {&puzzle.thisHour, &puzzle.thisMin}) {
        engine::Transform* hand = HandOf(arrow->tranCheckPoint.Get());
        // With no hand to name, the problem is reported against the puzzle's object.
        const engine::Object* object = hand ? hand->GetObject() : puzzle.GetObject();
        Part p{object, !arrow->isCorrect()};
        angles.Keep(hand);
        // A hand is found only by walking up from a mark, so a non-null hand means tranCheckPoint
        // is set as well.
        if (hand && arrow->tranCorrectPoint)
            TurnToward(*hand, *arrow->tranCheckPoint, *arrow->tranCorrectPoint);
        p.reached = arrow->isCorrect();
        p.why = hand ? MarkWhy(arrow->tranCheckPoint.Get(), arrow->tranCorrectPoint.Get())
                     : "a hand has no collider above its mark to drag";
        parts.push_back(p);
    }
    Judge(*puzzle.GetObject(), report, startsSolved, puzzle.IsSolved(), parts, "drag");
}

// Discs dealt random angles: any two may be brought to the first's angle.
void CheckPuzzle36(Puzzle36& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    // The size is tested first so that the three index reads stay in range.
    if (puzzle.ListCircleTran.size() < 3 || !puzzle.ListCircleTran[0] ||
        !puzzle.ListCircleTran[1] || !puzzle.ListCircleTran[2]) {
        report.Problem(self, "cannot be solved: it needs three discs");
        return;
    }
    Angles angles;
    std::vector<Part> parts;
    // Disc 0 is the reference and never turned, so the count is two drags: with discs at 40, 100
    // and 250 degrees, the last two are brought to 40.
    const float a0 =
        static_cast<float>(RotateObjWithDrag::GetAngleZ360(puzzle.ListCircleTran[0].Get()));
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Transform* t = puzzle.ListCircleTran[i].Get();
        angles.Keep(t);
        // Reached unless shown otherwise below: a disc can take any angle, and only a missing
        // collider stops it. That holds for disc 0 too.
        Part p{t->GetObject(), i > 0, true};
        if (!t->GetObject()->GetComponent<engine::Collider2D>()) {
            p.reached = false;
            p.why = "it has no collider to drag";
        } else if (i > 0) {
            puzzle.thisRotateObjWithDrag.SetAngleZ(t, a0);
        }
        parts.push_back(p);
    }
    bool all = true;
    for (const Part& p : parts) all = all && p.reached;
    // `all` is needed beside IsSolved, since discs that match as authored would pass the puzzle's
    // test even if one of them cannot be dragged.
    Judge(self, report, false, all && puzzle.IsSolved(), parts, "drag");
}

// Where a dragged piece can be left nearest its target; false when nothing drags it.
bool DragToward(MovingObjWithDrag* drag, const engine::Transform& piece,
                const engine::Transform& target) {
    if (!drag) return false;
    // As before the drag component's first frame.
    if (!drag->thisTran) drag->thisTran = drag->GetTransform();
    drag->vStartingPos = drag->vPOS();
    // The piece may be a child of what is dragged, so the drag aims its own object short by their
    // offset. With the piece at (3, 1), the dragged object at (2, 1) and the target at (5, 4), the
    // object is sent to (4, 4). It is left where DragTo answers, which may differ from the point
    // asked for.
    const engine::Vec3 offset = piece.Position() - drag->vPOS();
    drag->vPOS(drag->DragTo((target.Position() - offset).XY()));
    return true;
}

// The counterpart of Angles for boards whose parts are shifted; it also puts them back when a
// checker returns halfway through its loop.
struct Positions {
    std::vector<std::pair<engine::Transform*, engine::Vec3>> saved;
    void Keep(engine::Transform* t) {
        if (t) saved.emplace_back(t, t->Position());
    }
    ~Positions() {
        for (auto& [t, p] : saved) t->SetPosition(p);
    }
};

void CheckPuzzle46(Puzzle46& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    // Cards and marks are paired by index, so the counts must agree before the loop reads
    // CorrectPoints[i].
    if (puzzle.Cards.empty() || puzzle.Cards.size() != puzzle.CorrectPoints.size()) {
        report.Problem(self, "cannot be solved: it needs one mark for every card");
        return;
    }
    const bool startsSolved = puzzle.IsSolved();
    Positions positions;
    std::vector<Part> parts;
    for (std::size_t i = 0; i < puzzle.Cards.size(); ++i) {
        engine::Transform* card = puzzle.Cards[i].Get();
        const engine::Transform* mark = puzzle.CorrectPoints[i].Get();
        if (!card || !mark) {
            report.Problem(self, "cannot be solved: a card or a mark is missing");
            return;
        }
        MovingObjWithDrag* drag = card->GetObject()->GetComponentInParent<MovingObjWithDrag>();
        // Picks the transform the same way DragToward does when thisTran is still unset, and must
        // run before it.
        if (drag) positions.Keep(drag->thisTran ? drag->thisTran.Get() : drag->GetTransform());
        // Within 0.2 of its mark a card counts as in place: at 0.15 it needs no drag, at 0.25 it
        // needs one. The test after the drag uses the same limit.
        Part p{card->GetObject(), Password::Distance(card->Position(), mark->Position()) > 0.2f};
        const bool dragged = DragToward(drag, *card, *mark);
        p.reached = Password::Distance(card->Position(), mark->Position()) <= 0.2f;
        // Turns "its mark comes no nearer than" into "it comes no nearer than", as here the card
        // itself is measured.
        p.why = dragged ? MarkWhy(card, mark).replace(0, 8, "it") + " within its drag limits"
                        : "nothing drags it";
        parts.push_back(p);
    }
    Judge(self, report, startsSolved, puzzle.IsSolved(), parts, "drag");
}

void CheckPuzzleElectric(PuzzleElectric& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    MovingObjWithDrag* drag = puzzle.thisMovingDrag.Get();
    const engine::Transform* socket = puzzle.tranCheckPoint.Get();
    if (!drag || !socket) {
        report.Problem(self, "cannot be solved: it has no plug to drag or no socket");
        return;
    }
    Positions positions;
    positions.Keep(drag->thisTran ? drag->thisTran.Get() : drag->GetTransform());
    // Must be read before DragToward moves the plug.
    const bool startsSolved = puzzle.IsPlugIn();
    engine::Transform* plug = drag->thisTran ? drag->thisTran.Get() : drag->GetTransform();
    DragToward(drag, *plug, *socket);
    // The plug is the only part, so a solvable board counts one drag.
    Part p{self.GetTransform()->GetObject(), true, puzzle.IsPlugIn()};
    p.why = "the plug comes no nearer than " +
            Near(Password::Distance(drag->vPOS(), socket->Position())) +
            " to the socket within its drag limits";
    Judge(self, report, startsSolved, puzzle.IsPlugIn(), std::vector<Part>{p}, "drag");
}

// Pieces dragged anywhere: each must be tappable and have a place.
void CheckPuzzle12(Puzzle12& puzzle, BoardReport& report) {
    const bool startsSolved = puzzle.IsSolved();
    Positions positions;
    std::vector<Part> parts;
    for (const auto& ref : puzzle.LIST_PIECES) {
        Puzzle12_Piece* piece = ref.Get();
        if (!piece) continue;
        Part p{piece->GetObject(), !piece->isCorrectPos()};
        positions.Keep(piece->GetTransform());
        const bool tappable = piece->GetObject()->GetComponent<engine::Collider2D>() != nullptr;
        // No drag limits apply here, so the piece is set straight on its place; one that cannot be
        // tapped or has no place stays put and is judged there.
        if (tappable && piece->tranCorrectPos) piece->vPOS(piece->tranCorrectPos->Position().XY());
        p.reached = piece->isCorrectPos();
        p.why = !tappable ? "it has no collider to drag" : "it has no place to go";
        parts.push_back(p);
    }
    Judge(*puzzle.GetObject(), report, startsSolved, puzzle.IsSolved(), parts, "drag");
}

}  // namespace

// True means the component was one of these boards, even if a problem was reported; false lets the
// caller offer it elsewhere.
bool ReachBoards::Check(engine::Component& c, BoardReport& report) {
    if (auto* p = dynamic_cast<Puzzle12*>(&c)) {
        CheckPuzzle12(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle21*>(&c)) {
        CheckPuzzle21(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle36*>(&c)) {
        CheckPuzzle36(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle41*>(&c)) {
        CheckPuzzle41(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle44*>(&c)) {
        CheckPuzzle44(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle46*>(&c)) {
        CheckPuzzle46(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<PuzzleElectric*>(&c)) {
        CheckPuzzleElectric(*p, report);
        return true;
    }
    return false;
}
