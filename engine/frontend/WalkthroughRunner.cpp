/*
 * Turns the steps of a walkthrough into injected pointer and key events, spread over frames. The
 * frame hook calls Advance, which starts a step through StartStep; that checks the target and
 * queues small tasks, and Advance then runs them in order. A task that belongs to an acting step
 * uses up its frame, while waits, checks and seeds let the next step start in the same frame once
 * they finish. Any failure goes through Fail, which sets done and empties the queue, so callers
 * must look at done before touching the tasks again.
 */
#include "engine/frontend/WalkthroughRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/frontend/WalkthroughReadings.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/services/AdScreen.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

using StepKind = Walkthrough::StepKind;

// Frames a swipe takes from one side to the other.
constexpr int kSwipeFrames = 12;

// Prepends each parent's name, giving the form FindByPath takes: "Key", then "Desk/Key", then
// "Room/Desk/Key". Null gives an empty path.
std::string PathOf(const Object* object) {
    std::string path;
    for (const Object* o = object; o; o = o->Parent())
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
}

// The object at "Root/Child/..." in the active or the persistent scene, active or not.
Object* FindByPath(const World& world, const std::string& path) {
    // "Room/Desk/Key" splits into the root "Room" and the rest "Desk/Key"; without a slash the
    // whole path is the root.
    const std::size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (const Scene* scene : {world.ActiveScene(), world.PersistentScene()}) {
        if (!scene) continue;
        Object* r = scene->FindRoot(root);
        if (!r) continue;
        if (rest.empty()) return r;
        // A miss here does not end the search: the persistent scene may have a root of the same
        // name that does hold the child.
        if (Object* o = r->Find(rest)) return o;
    }
    return nullptr;
}

// An object counts as within itself, so a hit on the element and a hit on one of its descendants
// both pass.
bool IsWithin(const Object* object, const Object* ancestor) {
    for (const Object* o = object; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

std::string PointText(Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}

// The far edges are excluded: on a screen 1080 wide, x = 1079.5 is on it and x = 1080 is not.
bool OnScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(App::ScreenWidth()) &&
           p.y < static_cast<float>(App::ScreenHeight());
}

// The middle of a collider's shape in world space.
Vec2 CentreOf(const Collider2D& collider) {
    // Colliders other than polygons, and polygons without points, use the offset alone as their
    // middle.
    Vec2 local = collider.offset;
    if (const auto* polygon = dynamic_cast<const PolygonCollider2D*>(&collider);
        polygon && !polygon->points.empty()) {
        Vec2 low = polygon->points.front(), high = low;
        for (Vec2 p : polygon->points) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        // The middle of the bounding box, not the average of the points: (0,0), (4,0), (4,2) give
        // (2,1), and an offset of (1,1) makes it (3,2). For a concave outline this can lie outside
        // the shape, which AimAtCollider then finds out.
        local += (low + high) * 0.5f;
    }
    const Transform* t = collider.GetTransform();
    return t ? t->TransformPoint({local.x, local.y, 0}).XY() : local;
}

// Acting steps wait for the gap and for adverts, and their tasks each take a frame. The test lists
// the exceptions, so a newly added kind counts as acting unless it is named here.
bool IsActing(StepKind kind) {
    return kind != StepKind::Wait && kind != StepKind::Until && kind != StepKind::Expect &&
           kind != StepKind::Seed;
}

}  // namespace

// The log capture is created here, not in Attach, so "log" expectations can also see lines written
// between the two.
WalkthroughRunner::WalkthroughRunner(Walkthrough script, Pace p)
    : walkthrough(std::move(script)), pace(p), log(std::make_unique<LogCapture>()) {
    // Keeps the holdFrames - 1 passed to QueueHold from going below zero.
    pace.holdFrames = std::max(1, pace.holdFrames);
}

WalkthroughRunner::~WalkthroughRunner() {
    // The hook captures this, so it must go before the runner does. Comparing with the current
    // world first avoids calling into a world that has already been replaced or destroyed.
    if (world && hookKey >= 0 && World::Current() == world) world->RemoveFrameHook(hookKey);
}

void WalkthroughRunner::Attach(World& w) {
    world = &w;
    hookKey = w.AddFrameHook(FramePhase::Input, [this] { Advance(); });
}

bool WalkthroughRunner::FingerShown() const {
    constexpr double kAfterLift = 0.35;
    // A negative liftedAt means the finger has not lifted yet. After a lift at 10.0 s it stays
    // visible until just before 10.35 s.
    return fingerDown || (liftedAt >= 0 && Time::RealtimeSinceStartup() - liftedAt < kAfterLift);
}

void WalkthroughRunner::Stop(const std::string& reason) {
    // A finished run keeps its result, so stopping after a pass does not turn it into a failure.
    if (done) return;
    Fail(reason);
}

void WalkthroughRunner::Fail(const std::string& message) {
    done = true;
    tasks.clear();
    // Between steps this names the step that was about to start. With next = 2 the report says
    // "step 3"; when no step is left, only the file is named.
    const std::size_t index = inStep ? next : std::min(next, walkthrough.steps.size());
    if (index < walkthrough.steps.size())
        failure = walkthrough.file + ": step " + std::to_string(index + 1) + " " +
                  walkthrough.steps[index].json + ": " + message;
    else
        failure = walkthrough.file + ": " + message;
    Log::Error("walkthrough: " + failure);
}

bool WalkthroughRunner::Check(const Walkthrough::Step& step, std::string& differs) const {
    WalkthroughReadings::Context context;
    context.log = log.get();
    for (const Walkthrough::Expectation& e : step.expectations) {
        const WalkthroughReadings::Entry* entry = WalkthroughReadings::Find(e.key);
        // A key with no entry or an empty reading counts as not holding, so an expectation cannot
        // pass unread.
        const std::string found = entry && entry->reading ? entry->reading(e.value, context)
                                                          : "nothing in this program reads it";
        if (!found.empty()) {
            differs = "expected \"" + e.key + "\": " + e.value.Json() + ", but " + found;
            return false;
        }
    }
    return true;
}

bool WalkthroughRunner::AimAtCollider(const std::string& path, Vec2& screen, Camera*& camera,
                                      std::string& why) const {
    Object* object = FindByPath(*world, path);
    if (!object) return why = "there is no object " + path, false;
    if (!object->ActiveInHierarchy()) return why = path + " is inactive", false;
    Collider2D* collider = object->GetComponent<Collider2D>();
    if (!collider)
        return why = path + " has no collider to tap (UI elements take \"click\")", false;
    if (!collider->IsQueryable()) return why = path + "'s collider is disabled", false;
    const Vec2 centre = CentreOf(*collider);
    // The camera that shows it: as the pointer dispatch asks, highest depth first.
    std::vector<Camera*> cameras = Camera::AllActive();
    std::reverse(cameras.begin(), cameras.end());
    camera = nullptr;
    for (Camera* c : cameras)
        if (c->Sees(centre)) {
            camera = c;
            break;
        }
    if (!camera) return why = path + " is off screen (no active camera shows it)", false;
    screen = camera->WorldToScreenPoint({centre.x, centre.y, 0});
    if (!OnScreen(screen)) return why = path + " is off screen at " + PointText(screen), false;
    // UI is tested before colliders, since an element at this pixel would take the touch before
    // the object behind it.
    if (Component* ui = UI::Raycast(*world, screen))
        return why = path + " is covered by UI '" + PathOf(ui->GetObject()) + "' at " +
                     PointText(screen),
               false;
    // The collider the press would reach: the first camera with any collider under the point.
    for (Camera* c : cameras) {
        // Each camera maps the same pixel to its own world point, so a camera above the one that
        // shows the target can still put another collider in the way.
        Collider2D* hit = Physics2D::OverlapPoint(c->ScreenToWorldPoint(screen).XY());
        if (!hit) continue;
        // Only this very collider passes; one on a child object counts as covering it, unlike in
        // AimAtUi.
        if (hit == collider) return true;
        return why = path + " is covered by '" + PathOf(hit->GetObject()) + "' at " +
                     PointText(screen),
               false;
    }
    return why = path + "'s collider does not hold the centre of its own shape", false;
}

bool WalkthroughRunner::AimAtUi(Object* element, const std::string& name, Vec2& screen,
                                std::string& why) const {
    if (!element->ActiveInHierarchy()) return why = name + " is inactive", false;
    const RectTransform* rect = element->GetComponent<RectTransform>();
    if (!rect) return why = name + " is not a UI element (objects in rooms take \"tap\")", false;
    const ScreenRect r = rect->GetScreenRect();
    // Aims at the middle of the rectangle: x 100, y 40, width 60, height 20 gives (130, 50).
    screen = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (!OnScreen(screen)) return why = name + " is off screen at " + PointText(screen), false;
    Component* hit = UI::Raycast(*world, screen);
    if (!hit) return why = name + " takes no taps at " + PointText(screen), false;
    if (!IsWithin(hit->GetObject(), element))
        return why = name + " is covered by UI '" + PathOf(hit->GetObject()) + "' at " +
                     PointText(screen),
               false;
    // Looks upwards from what was hit, since that may be a label inside the button. A button
    // outside the element, further up the tree, is ignored.
    if (const Button* button = hit->GetObject()->GetComponentInParent<Button>();
        button && IsWithin(button->GetObject(), element) && !button->interactable)
        return why = name + " is not interactable", false;
    return true;
}

bool WalkthroughRunner::AimAtUi(const std::string& path, Vec2& screen, std::string& why) const {
    Object* element = FindByPath(*world, path);
    if (!element) return why = "there is no object " + path, false;
    return AimAtUi(element, path, screen, why);
}

// The event and the finger's state change when the task runs, not when it is queued, so fingerDown
// matches what has been injected so far.
void WalkthroughRunner::QueueDown(Vec2 screen) {
    tasks.push_back([this, screen] {
        Input::InjectPointerDown(screen);
        finger = screen;
        fingerDown = true;
        return true;
    });
}

// Empty tasks that only pass frames; this works because the acting step they belong to gives up a
// frame for each.
void WalkthroughRunner::QueueHold(int frames) {
    for (int i = 0; i < frames; ++i) tasks.push_back([] { return true; });
}

// Starts at 1 because the finger is already at from, and ends exactly on to: x from 100 to 200 in
// 4 frames visits 125, 150, 175 and 200. The points are fixed when queued, so a camera that moves
// meanwhile does not bend the path.
void WalkthroughRunner::QueueMoves(Vec2 from, Vec2 to, int frames) {
    for (int i = 1; i <= frames; ++i) {
        const Vec2 at = Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames));
        tasks.push_back([this, at] {
            Input::InjectPointerMove(at);
            finger = at;
            return true;
        });
    }
}

void WalkthroughRunner::QueueUp() {
    tasks.push_back([this] {
        // Reads finger when it runs, so a drag lifts where its last move ended.
        Input::InjectPointerUp(finger);
        fingerDown = false;
        liftedAt = Time::RealtimeSinceStartup();
        return true;
    });
}

// With holdFrames 1 the lift comes one frame after the press; with 10, nine idle frames lie
// between and it comes ten frames after.
void WalkthroughRunner::QueueTap(Vec2 screen) {
    QueueDown(screen);
    QueueHold(pace.holdFrames - 1);
    QueueUp();
}

bool WalkthroughRunner::WaitOutAdvert() {
    // A full-screen advert takes every touch; a finger waits for it to end, as a player would.
    constexpr double kLongestAdvert = 120;
    if (!AdScreen::CurrentCard()) {
        advertSince = -1;
        return true;
    }
    const double now = Time::RealtimeSinceStartup();
    // Timing starts when an acting step is first held back, not when the card appeared. Setting it
    // once also keeps the log to one line for each such wait.
    if (advertSince < 0) {
        advertSince = now;
        Log::Info("walkthrough: an advert covers the screen; step " + std::to_string(next + 1) +
                  " waits for it to close");
    } else if (now - advertSince > kLongestAdvert) {
        Fail("an advert has covered the screen for " +
             std::to_string(static_cast<int>(kLongestAdvert)) + " s");
    }
    // Also reached after the time limit failed the run; Advance returns in either case.
    return false;
}

// Checks whether the step can be done and queues its tasks; nothing is injected here. inStep is
// set before any check, and a failure returns at once, leaving done for Advance to see.
void WalkthroughRunner::StartStep() {
    const Walkthrough::Step& step = walkthrough.steps[next];
    inStep = true;
    Log::Info("walkthrough: step " + std::to_string(next + 1) + " " + step.json);
    std::string why;
    Vec2 screen;
    Camera* camera = nullptr;
    const bool needsFinger = step.kind == StepKind::Move || step.kind == StepKind::Release;
    // Covers key presses as well: between a press and its release, the only acting step allowed is
    // a move.
    const bool needsLiftedFinger =
        step.kind != StepKind::Move && step.kind != StepKind::Release && IsActing(step.kind);
    if (needsFinger && !fingerDown) return Fail("the finger is not down (\"press\" first)");
    if (needsLiftedFinger && fingerDown)
        return Fail("the finger is still down (\"release\" first)");
    switch (step.kind) {
        case StepKind::Tap:
        case StepKind::Press:
        case StepKind::Drag:
            if (!AimAtCollider(step.target, screen, camera, why)) return Fail(why);
            // Kept for a later move, whose world position is to be read through the same camera as
            // the press.
            pressCamera = camera;
            if (step.kind == StepKind::Tap) {
                QueueTap(screen);
            } else if (step.kind == StepKind::Press) {
                QueueDown(screen);
            } else {
                QueueDown(screen);
                // The drop point is turned into pixels now, before the press has happened, through
                // the camera that was used to aim.
                QueueMoves(screen, camera->WorldToScreenPoint({step.to.x, step.to.y, 0}),
                           step.frames);
                QueueUp();
            }
            break;
        case StepKind::Move: {
            Camera* c = pressCamera.Get();
            // The press camera may have gone or been disabled since the press; the main camera
            // then stands in.
            if (!c || !c->IsActiveAndEnabled()) c = Camera::Main();
            if (!c) return Fail("no camera to place the move in");
            QueueMoves(finger, c->WorldToScreenPoint({step.to.x, step.to.y, 0}), step.frames);
            break;
        }
        case StepKind::Release:
            QueueUp();
            break;
        case StepKind::Click:
            if (!AimAtUi(step.target, screen, why)) return Fail(why);
            QueueTap(screen);
            break;
        case StepKind::Select: {
            const auto& finder = WalkthroughReadings::GetSlotFinder();
            if (!finder) return Fail("this program has no inventory to select from");
            Object* slot = finder(step.target, why);
            // The finder's own reason wins; the general text is only for a finder that gave none.
            if (!slot) return Fail(why.empty() ? "no inventory slot holds " + step.target : why);
            if (!AimAtUi(slot, "the slot of " + step.target + " (" + PathOf(slot) + ")", screen,
                         why))
                return Fail(why);
            QueueTap(screen);
            break;
        }
        case StepKind::Swipe: {
            const float w = static_cast<float>(App::ScreenWidth());
            const float h = static_cast<float>(App::ScreenHeight());
            // Swipes run through the middle half of the screen: at width 1000, left goes from x =
            // 750 to 250 at half height. Up goes from a quarter to three quarters of the height,
            // as y grows upwards. No target is checked, so whatever lies under the start receives
            // the press.
            Vec2 from{w * 0.5f, h * 0.5f}, to = from;
            switch (step.direction) {
                case Walkthrough::Direction::Left:
                    from.x = w * 0.75f, to.x = w * 0.25f;
                    break;
                case Walkthrough::Direction::Right:
                    from.x = w * 0.25f, to.x = w * 0.75f;
                    break;
                case Walkthrough::Direction::Up:
                    from.y = h * 0.25f, to.y = h * 0.75f;
                    break;
                case Walkthrough::Direction::Down:
                    from.y = h * 0.75f, to.y = h * 0.25f;
                    break;
            }
            pressCamera = Camera::Main();
            QueueDown(from);
            QueueMoves(from, to, kSwipeFrames);
            QueueUp();
            break;
        }
        case StepKind::Key: {
            const KeyCode key = step.key;
            tasks.push_back([key] {
                Input::InjectKeyDown(key);
                return true;
            });
            QueueHold(pace.holdFrames - 1);
            tasks.push_back([key] {
                Input::InjectKeyUp(key);
                return true;
            });
            break;
        }
        case StepKind::Seed: {
            const std::uint64_t seed = step.seed;
            // Not an acting step, so the source is reseeded in the same Advance call and the next
            // step can begin in that frame.
            tasks.push_back([seed] {
                Random::Seed(seed);
                return true;
            });
            break;
        }
        case StepKind::Wait: {
            const double until = Time::RealtimeSinceStartup() + step.seconds;
            bool first = true;
            // Waits at least one frame, then until the time has come.
            tasks.push_back([until, first]() mutable {
                // The first call is never due, so even a wait of 0 s lasts into the next frame.
                // The tiny margin keeps rounding in the sum from costing one frame more.
                const bool due = !first && Time::RealtimeSinceStartup() >= until - 1e-9;
                first = false;
                return due;
            });
            break;
        }
        case StepKind::Until: {
            const double deadline = Time::RealtimeSinceStartup() + step.seconds;
            // Holding step by reference is sound because the runner owns the steps and does not
            // change them while it plays.
            tasks.push_back([this, &step, deadline] {
                std::string differs;
                // Checked before the deadline, so expectations that come true on the last frame
                // still pass, and a timeout of 0 gets one check.
                if (Check(step, differs)) return true;
                if (Time::RealtimeSinceStartup() >= deadline) {
                    char seconds[32];
                    std::snprintf(seconds, sizeof seconds, "%g", step.seconds);
                    Fail("not within " + std::string(seconds) + " s: " + differs);
                }
                return false;
            });
            break;
        }
        case StepKind::Expect:
            // Checks once and queues nothing, so Advance goes straight on to the next step in the
            // same frame.
            if (!Check(step, why)) return Fail(why);
            break;
    }
}

// Loops because several steps can finish in one frame; it returns when a task has used the frame,
// when something must be waited for, or when the run is over.
void WalkthroughRunner::Advance() {
    while (!done) {
        if (!inStep) {
            if (next >= walkthrough.steps.size()) {
                done = true;
                Log::Info("walkthrough: " + walkthrough.file + ": all " +
                          std::to_string(walkthrough.steps.size()) + " steps hold");
                return;
            }
            const Walkthrough::Step& step = walkthrough.steps[next];
            // The gap holds back acting steps only; an expect or wait that follows a tap starts
            // without it.
            if (IsActing(step.kind) && Time::RealtimeSinceStartup() < gapUntil) return;
            if (IsActing(step.kind) && !WaitOutAdvert()) return;
            StartStep();
            if (done) return;
        }
        if (!tasks.empty()) {
            // Until and wait tasks finish without using the frame; input tasks use it.
            const bool input = IsActing(walkthrough.steps[next].kind);
            const bool finished = tasks.front()();
            // A failing task has already emptied the queue, so pop_front below must not be
            // reached.
            if (done) return;
            if (!finished) return;
            tasks.pop_front();
            // Returns even after the last task, leaving the step open until the next call so that
            // the game can handle the event first. A fastest tap followed by an expect goes:
            // press, lift, then on the third frame the tap closes and the expect is checked.
            if (input) return;
            if (!tasks.empty()) continue;
        }
        // Reached on the call after the last input task, so the gap counts from there rather than
        // from the event itself.
        if (IsActing(walkthrough.steps[next].kind))
            gapUntil = Time::RealtimeSinceStartup() + pace.gapSeconds;
        inStep = false;
        ++next;
    }
}

}  // namespace engine
