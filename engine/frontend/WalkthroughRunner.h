#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/frontend/Walkthrough.h"

namespace engine {

class Camera;
class LogCapture;
class Object;
class World;

/// Plays a walkthrough on a world through the input queue only, the way a finger would: each
/// frame, before the queued input is taken, it checks the current step and queues its pointer or
/// key events. A tap aims at the centre of the object's collider through the camera that shows
/// it, and fails (rather than tapping something else) when the object could not receive it: not
/// found, inactive, off screen, or covered by UI or by another collider at that point. While an
/// advert card covers the screen, the next tap waits for it to close.
class WalkthroughRunner {
  public:
    /// How fast the finger moves.
    struct Pace {
        /// Frames a tap, click or key is held down.
        int holdFrames = 1;
        /// Real seconds between one acting step and the next.
        double gapSeconds = 0;
    };
    /// As fast as the game can follow: one frame down, one up, no pause.
    static Pace Fastest() { return {}; }
    /// Slow enough for a person to follow in the window.
    static Pace Watchable() { return {10, 0.6}; }

    explicit WalkthroughRunner(Walkthrough walkthrough, Pace pace = Fastest());
    ~WalkthroughRunner();
    WalkthroughRunner(const WalkthroughRunner&) = delete;
    WalkthroughRunner& operator=(const WalkthroughRunner&) = delete;

    /// Plays on `world` from its next frame (an input-phase hook added now).
    void Attach(World& world);
    /// One frame's work; the hook calls it.
    void Advance();
    /// Ends an unfinished walkthrough as failed with `reason` (the game quit, the run stopped).
    void Stop(const std::string& reason);

    bool IsDone() const { return done; }
    bool Passed() const { return done && failure.empty(); }
    /// The one line saying which step failed and what differed ("" while none did).
    const std::string& Failure() const { return failure; }
    const Walkthrough& Script() const { return walkthrough; }

    /// Whether the walkthrough's finger is to be drawn: while down, and a moment after it lifts.
    bool FingerShown() const;
    bool FingerDown() const { return fingerDown; }
    Vec2 FingerPosition() const { return finger; }

  private:
    // One frame's part of a step; true when it is finished (the next part runs next frame).
    using Task = std::function<bool()>;

    void StartStep();
    // True when no advert card covers the screen (the next acting step may start).
    bool WaitOutAdvert();
    void Fail(const std::string& message);
    bool Check(const Walkthrough::Step& step, std::string& differs) const;

    // Where a tap at the object at `path` lands, or false with the reason in `why`.
    bool AimAtCollider(const std::string& path, Vec2& screen, Camera*& camera,
                       std::string& why) const;
    bool AimAtUi(Object* element, const std::string& name, Vec2& screen, std::string& why) const;
    bool AimAtUi(const std::string& path, Vec2& screen, std::string& why) const;

    void QueueDown(Vec2 screen);
    void QueueHold(int frames);
    void QueueMoves(Vec2 from, Vec2 to, int frames);
    void QueueUp();
    void QueueTap(Vec2 screen);

    Walkthrough walkthrough;
    Pace pace;
    World* world = nullptr;
    int hookKey = -1;
    std::unique_ptr<LogCapture> log;
    std::size_t next = 0;  // the step to start
    bool inStep = false;
    std::deque<Task> tasks;
    double gapUntil = -1;     // real time before which the next acting step waits
    double advertSince = -1;  // real time an advert card came up, while it is up
    bool done = false;
    std::string failure;
    Ref<Camera> pressCamera;
    bool fingerDown = false;
    double liftedAt = -1;  // real time the finger last lifted
    Vec2 finger;
};

}  // namespace engine
