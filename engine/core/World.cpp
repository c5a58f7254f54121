/*
 * Owns the objects and drives them through creation, activation, the frame and destruction. Each
 * object is either a child in its parent's transform or a root in one scene's list, and the
 * linking code here keeps both sides in step. Destroy calls only queue, and the queue is emptied
 * at the end of the frame. While creation is held, changed objects are noted and brought up to
 * date when the outermost hold ends. Hooks may call back into the world at nearly any point, so
 * loops work on snapshots, fixed counts and life tokens.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/core/BusyScope.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Live worlds, newest last; the newest is current. Tests make one at a time; a nested one (a test
// inside a fixture's world) hands "current" back when it goes.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// Upper bound on destruction passes, so hooks that keep making or queueing work cannot loop
// forever.
constexpr int kMaxRounds = 64;
}  // namespace

World::World()
    : activeScene(std::make_unique<Scene>("")),
      persistentScene(std::make_unique<Scene>("DontDestroyOnLoad", true)) {
    if (!LiveWorlds().empty())
        Log::Warning("A second world was made while another is live; the new one is current");
    LiveWorlds().push_back(this);
    MainThread::SetMainThread();
    // Clocks and the input step are shared by the whole process, so making a world restarts them
    // for older live worlds too.
    Time::Reset();
    if (Input().reset) Input().reset();
    Log::SetFrame(0);
}

World::~World() {
    tearingDown = true;
    // Runs while the scheduler and the live-world entry still exist, so hooks of dying components
    // can still use both.
    DestroyRoots({activeScene.get(), persistentScene.get()});
    if (!objects.empty()) Log::Error("World teardown left objects behind");
    scheduler.Clear();
    // Removed by value, not from the back, so worlds may go in any order.
    std::erase(LiveWorlds(), this);
}

World* World::Current() {
    return LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

// ---- objects -------------------------------------------------------------------------------

Object* World::CreateObject(std::string name, Object* parent) {
    auto owned = std::unique_ptr<Object>(new Object(this, std::move(name), ++nextObjectId));
    Object* o = owned.get();
    // The object's own slot in `objects`; FreeObject needs it to remove the object without a
    // search.
    o->worldIndex = objects.size();
    objects.push_back(std::move(owned));
    // The transform is wired by hand and becomes the first component, before the object is linked
    // anywhere, since linking goes through it.
    auto transform = std::make_unique<Transform>();
    transform->isTransform = true;
    transform->object = o;
    transform->anchor = std::make_shared<char>(0);
    o->transform = transform.get();
    o->components.push_back(std::move(transform));
    if (parent && (parent->dying || parent->world != this)) {
        Log::Error("CreateObject: parent '" + parent->Name() + "' is being destroyed; '" +
                   o->Name() + "' is made a root");
        parent = nullptr;
    }
    if (parent) {
        o->transform->parent = parent->transform;
        parent->transform->children.push_back(o->transform);
        // A new object takes over its parent's state, so one made below an inactive parent starts
        // inactive in the hierarchy.
        o->activeInHierarchy = parent->activeInHierarchy;
    } else {
        // `scene` is set on roots only; a child is reached through its parent.
        o->scene = activeScene.get();
        activeScene->roots.push_back(o);
    }
    if (holdDepth > 0) RecordPending(o);
    return o;
}

void World::Destroy(Object* object) {
    // Repeated calls queue an object once. The life token covers the case where the object goes
    // earlier, for example with its parent in the same batch.
    if (!object || object->world != this || object->destroyPending || object->dying) return;
    object->destroyPending = true;
    destroyQueue.push_back({object, nullptr, object->Life()});
}

void World::Destroy(Component* component) {
    if (!component || !component->object) return;
    if (component->isTransform) {
        Log::Error("A transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    if (component->destroyPending || component->IsDestroyed()) return;
    component->destroyPending = true;
    destroyQueue.push_back({nullptr, component, component->Life()});
}

Object* World::FindObject(std::string_view nameOrPath) const {
    std::size_t slash = nameOrPath.find('/');
    std::string_view rootName = nameOrPath.substr(0, slash);
    // The active scene is searched before the persistent one. For "A/B", each active root named A
    // is tried in turn until one leads to an active B.
    for (Scene* s : {activeScene.get(), persistentScene.get()}) {
        for (Object* root : s->roots) {
            if (slash == std::string_view::npos) {
                Object* found = nullptr;
                root->WalkDepthFirst(false, [&](const Object& o) {
                    if (o.Name() == nameOrPath) found = const_cast<Object*>(&o);
                    return found == nullptr;
                });
                if (found) return found;
            } else if (root->Name() == rootName && root->ActiveInHierarchy()) {
                Object* found = root->Find(nameOrPath.substr(slash + 1));
                if (found && found->ActiveInHierarchy()) return found;
            }
        }
    }
    return nullptr;
}

Object* World::Instantiate(Object* original, Object* parent) {
    if (!original || original->world != this) {
        Log::Error("Instantiate: no template object");
        return nullptr;
    }
    // Copying is done by a function installed through SetObjectCopier; without one, instantiation
    // logs an error and returns nullptr.
    if (!Copier()) {
        Log::Error("Instantiate: no object copier is installed");
        return nullptr;
    }
    return Copier()(*this, original, parent);
}

World::ObjectCopy& World::Copier() {
    // One copier serves all worlds. As a local static it exists on first use, even when it is set
    // during static initialization.
    static ObjectCopy copier = nullptr;
    return copier;
}

void World::SetObjectCopier(ObjectCopy copier) {
    Copier() = copier;
}

World::InputStep& World::Input() {
    static InputStep step;
    return step;
}

void World::SetInputStep(InputStep step) {
    Input() = step;
}

bool World::Reparent(Object* o, Object* newParent, bool keepWorld) {
    if (!o) return false;
    Transform* t = o->transform;
    // Already in place counts as success, and sibling order stays as it was.
    if ((newParent ? newParent->transform : nullptr) == t->parent) return true;
    // Linking an object below itself would make a cycle, and the walks up the parent chain would
    // never end.
    if (newParent && (newParent == o || newParent->transform->IsChildOf(t))) {
        Log::Error("SetParent: '" + o->Name() +
                   "' cannot become a child of itself or a descendant");
        return false;
    }
    if (o->dying || (newParent && newParent->dying)) {
        Log::Error("SetParent: '" + o->Name() + "' or its new parent is being destroyed");
        return false;
    }
    if (newParent && newParent->world != this) return false;
    // World values and the scene are read before Unlink, which clears the parent and scene links
    // they depend on.
    Vec3 pos = t->Position();
    Quat rot = t->Rotation();
    Vec3 scale = t->LossyScale();
    Scene* scene = o->GetScene();
    Unlink(o);
    if (newParent) {
        t->parent = newParent->transform;
        newParent->transform->children.push_back(t);
    } else {
        // An object that becomes a root stays in the scene it was in; the active scene is the
        // fallback.
        if (!scene) scene = activeScene.get();
        o->scene = scene;
        scene->roots.push_back(o);
    }
    if (keepWorld) {
        t->SetPosition(pos);
        t->SetRotation(rot);
        // A world scale of 6 below a parent scale of 2 gives a local scale of 3. Where the
        // parent's scale is 0 the world value is kept as it is, to avoid dividing by zero.
        Vec3 parentScale = t->parent ? t->parent->LossyScale() : Vec3{1, 1, 1};
        auto div = [](float v, float s) { return s == 0 ? v : v / s; };
        t->localScale = {div(scale.x, parentScale.x), div(scale.y, parentScale.y),
                         div(scale.z, parentScale.z)};
    }
    // The new parent may be inactive where the old one was active, or the reverse.
    RefreshSubtree(o);
    return true;
}

// Leaves the object with neither parent nor scene, so the caller must link it again or free it.
void World::Unlink(Object* o) {
    Transform* t = o->transform;
    if (t->parent) {
        auto& siblings = t->parent->children;
        if (auto it = std::find(siblings.begin(), siblings.end(), t); it != siblings.end())
            siblings.erase(it);
        t->parent = nullptr;
    } else if (o->scene) {
        auto& roots = o->scene->roots;
        if (auto it = std::find(roots.begin(), roots.end(), o); it != roots.end()) roots.erase(it);
        o->scene = nullptr;
    }
}

void World::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    // The whole tree moves, not just `object`: a child cannot belong to another scene than its
    // root.
    Object* root = object->transform->Root()->GetObject();
    if (root->scene == persistentScene.get()) return;
    Unlink(root);
    root->scene = persistentScene.get();
    persistentScene->roots.push_back(root);
}

// ---- lifecycle -----------------------------------------------------------------------------

void World::SetObjectActive(Object* o, bool active) {
    if (o->activeSelf == active) return;
    o->activeSelf = active;
    RefreshSubtree(o);
}

void World::SetComponentEnabled(Component* c, bool enabled) {
    // Unlike a change of an object's active state, this concerns one component, so no subtree is
    // walked.
    if (c->isTransform || c->enabledSelf == enabled) return;
    c->enabledSelf = enabled;
    BusyScope scope(busy);
    lifecycle.Update(c, holdDepth > 0);
}

void World::OnComponentAttached(Component* c) {
    if (holdDepth > 0) {
        RecordPending(c->object);
        return;
    }
    BusyScope scope(busy);
    lifecycle.Update(c, holdDepth > 0);
}

void World::RecordPending(Object* o) {
    // The flag keeps an object from being listed twice during a hold.
    if (o->pendingActivation) return;
    o->pendingActivation = true;
    pendingActivation.emplace_back(o, o->Life());
}

void World::RefreshSubtree(Object* root) {
    // Snapshot first: hooks may change the tree while we walk it.
    std::vector<Object*> order;
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        Transform* p = o->transform->parent;
        // Parents are handled before children, so the parent's value is already new here. If a
        // root turns inactive, its grandchildren become inactive in the hierarchy even though
        // their own flag is still true.
        o->activeInHierarchy = o->activeSelf && (!p || p->GetObject()->activeInHierarchy);
        order.push_back(o);
        auto& children = o->transform->children;
        // Pushed in reverse, so the first child is popped first and the order is depth-first by
        // sibling.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back((*it)->GetObject());
    }
    // During a hold the states are updated now, and the root is noted so that the walk is repeated
    // on release.
    if (holdDepth > 0) RecordPending(root);
    BusyScope scope(busy);
    for (Object* o : order) {
        // Components added by a hook are left out, as attaching handles them itself; the second
        // test in the loop covers a list that shrank.
        std::size_t count = o->components.size();
        for (std::size_t i = 0; i < count && i < o->components.size(); ++i)
            lifecycle.Update(o->components[i].get(), holdDepth > 0);
    }
}

World::CreationHold World::HoldCreation() {
    ++holdDepth;
    return CreationHold(this);
}

void World::CreationHold::Release() {
    if (world) world->ReleaseHold();
    // Clearing the pointer makes a second Release do nothing, so each hold is counted down once.
    world = nullptr;
}

void World::ReleaseHold() {
    // Holds nest; with two open, the first release lowers the depth to 1 and returns.
    if (holdDepth <= 0 || --holdDepth > 0) return;
    // Taken out of the member first, because hooks run below may open a new hold and add entries.
    auto pending = std::move(pendingActivation);
    pendingActivation.clear();
    // All flags are cleared before any hook runs; otherwise an object changed under a new hold
    // would look listed already and be missed.
    for (auto& [o, life] : pending)
        if (!life.expired()) o->pendingActivation = false;
    for (auto& [o, life] : pending)
        if (!life.expired()) RefreshSubtree(o);
}

// ---- frame ---------------------------------------------------------------------------------

int World::AddFrameHook(FramePhase phase, std::function<void()> fn) {
    hooks.push_back({++nextHookKey, phase, std::move(fn)});
    return nextHookKey;
}

void World::RemoveFrameHook(int key) {
    // The hook is emptied but keeps its place, since RunHooks may be going through the list by
    // index. Frame erases it later.
    for (auto& h : hooks)
        if (h.key == key) h.fn = nullptr;
}

void World::RunHooks(FramePhase phase) {
    // Hooks added during this phase first run the next time the phase comes round.
    std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (hooks[i].phase != phase || !hooks[i].fn) continue;
        // Called through a copy, because the hook may remove itself or add others and so move the
        // list's storage.
        auto fn = hooks[i].fn;
        fn();
    }
}

void World::SetAppPaused(bool paused) {
    // Only queued, so components hear of it at a fixed point in the next input step, in the order
    // reported.
    pauseEvents.push_back(paused);
}

void World::Frame() {
    if (inFrame) {
        Log::Error("World::Frame called from inside a frame");
        return;
    }
    inFrame = true;
    // 1. clocks
    Time::AdvanceFrame();
    Log::SetFrame(Time::FrameCount());
    // 2. callbacks posted by services
    MainThread::Drain();
    // 3. input and app pause
    RunHooks(FramePhase::Input);
    if (Input().beginFrame) Input().beginFrame();
    // The list is swapped out first; a pause change made by a handler waits for the next frame.
    for (bool paused : std::exchange(pauseEvents, {})) {
        appPaused = paused;
        lifecycle.AppPause(paused);
    }
    // 4. UI events, 5. pointer hooks
    RunHooks(FramePhase::UiEvents);
    RunHooks(FramePhase::PointerHooks);
    // 6. start phase
    lifecycle.RunStartPhase();
    // 7. updates
    lifecycle.RunUpdates();
    // 8. scheduled calls, 9. routines
    scheduler.RunScheduled();
    scheduler.RunRoutines();
    // 10. scene activation
    scenes.RunLoads();
    // 11. render
    RunHooks(FramePhase::Render);
    // 12. end-of-frame destruction
    FlushDestroyed();
    // No phase is running at this point, so erasing cannot shift a hook under a loop.
    std::erase_if(hooks, [](const Hook& h) { return !h.fn; });
    inFrame = false;
}

// ---- destruction ---------------------------------------------------------------------------

void World::FlushDestroyed() {
    // Destroying one batch can queue another, which is handled in the same frame, up to 64 rounds.
    for (int round = 0; !destroyQueue.empty(); ++round) {
        if (round == kMaxRounds) {
            Log::Error("End of frame: destruction keeps queueing more; the rest waits a frame");
            break;
        }
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& d : batch) {
            // Already freed in this flush, for instance as a child of an earlier entry.
            if (d.life.expired()) continue;
            if (d.object)
                DestroyObjectNow(d.object);
            else
                DestroyComponentNow(d.component);
        }
    }
    lifecycle.Compact();
}

void World::DestroyObjectNow(Object* root) {
    if (root->dying) return;
    // Children before parents.
    std::vector<Object*> order;
    std::function<void(Object*)> collect = [&](Object* o) {
        for (Transform* child : o->transform->children) collect(child->GetObject());
        order.push_back(o);
    };
    collect(root);
    // The whole subtree is marked before any hook runs, so CreateObject and Reparent refuse to
    // attach anything to it.
    for (Object* o : order) o->dying = true;
    {
        BusyScope scope(busy);
        for (Object* o : order) {
            std::size_t count = o->components.size();
            for (std::size_t i = 0; i < count && i < o->components.size(); ++i)
                lifecycle.End(o->components[i].get());
        }
    }
    // Freed only after every component has ended, so an ending component can still reach the
    // others of the subtree.
    for (Object* o : order) FreeObject(o);
}

void World::DestroyComponentNow(Component* c) {
    if (c->IsDestroyed()) return;
    {
        BusyScope scope(busy);
        lifecycle.End(c);
    }
    lifecycle.Forget(c);
    // Dropping the anchor expires the component's life tokens before its memory goes.
    c->anchor.reset();
    auto& list = c->object->components;
    // Looked up after the hooks have run, as they may have changed the component list.
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::FreeObject(Object* o) {
    for (auto& c : o->components) {
        lifecycle.Forget(c.get());
        c->anchor.reset();
    }
    Transform* t = o->transform;
    // Must come before the object is freed, or the parent or scene would keep a dangling pointer.
    Unlink(o);
    for (Transform* child : t->children) child->parent = nullptr;  // freed before us already
    t->children.clear();
    o->anchor.reset();
    std::size_t index = o->worldIndex;
    // The last object fills the gap, so removal takes constant time but changes the order. With 5
    // objects, freeing index 1 moves the object at 4 to 1 and updates its index.
    if (index != objects.size() - 1) {
        std::swap(objects[index], objects.back());
        objects[index]->worldIndex = index;
    }
    // This frees the object together with the components it owns.
    objects.pop_back();
}

// ---- scenes --------------------------------------------------------------------------------

bool World::LoadScene(const std::string& name) {
    return scenes.Load(name);
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& name) {
    return scenes.LoadAsync(name);
}

void World::DestroyRoots(std::initializer_list<Scene*> which) {
    for (int round = 0; round < kMaxRounds; ++round) {
        // A snapshot, because destroying a root removes it from the list being read. The outer
        // loop looks again, as hooks may have made new roots.
        std::vector<std::pair<Object*, LifeToken>> roots;
        for (Scene* scene : which)
            for (Object* o : scene->roots) roots.emplace_back(o, o->Life());
        if (roots.empty()) break;
        for (auto& [o, life] : roots)
            if (!life.expired() && !o->dying) DestroyObjectNow(o);
    }
    lifecycle.Compact();
}

}  // namespace engine
