#include "engine/core/World.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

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
// Small tolerance so that a call due at 1 s with a 1/60 s step runs on frame 60.
constexpr double kTimeSlack = 1e-7;
constexpr int kMaxRounds = 64;
}  // namespace

struct World::RoutineSlot {
    Component* owner = nullptr;
    RoutineHandle handle;
    Routine::Handle co;
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
};

struct World::ScheduledCall {
    Component* owner = nullptr;
    LifeToken life;
    std::string key;
    double due = 0;
    double interval = 0;
    std::uint64_t seq = 0;
    std::function<void()> fn;
    bool cancelled = false;
};

World::World()
    : activeScene(std::make_unique<Scene>("")),
      persistentScene(std::make_unique<Scene>("DontDestroyOnLoad", true)) {
    if (!LiveWorlds().empty())
        Log::Warning("A second world was made while another is live; the new one is current");
    LiveWorlds().push_back(this);
    MainThread::SetMainThread();
    Time::Reset();
    if (Input().reset) Input().reset();
    Log::SetFrame(0);
}

World::~World() {
    tearingDown = true;
    for (int round = 0; round < kMaxRounds && !objects.empty(); ++round) {
        std::vector<std::pair<Object*, LifeToken>> roots;
        for (Scene* s : {activeScene.get(), persistentScene.get()})
            for (Object* o : s->roots) roots.emplace_back(o, o->Life());
        for (auto& [o, life] : roots)
            if (!life.expired() && !o->dying) DestroyObjectNow(o);
    }
    if (!objects.empty()) Log::Error("World teardown left objects behind");
    for (auto& slot : routines)
        if (!slot->dead && slot->co) slot->co.destroy();
    routines.clear();
    schedules.clear();
    std::erase(LiveWorlds(), this);
}

World* World::Current() {
    return LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

// ---- objects -------------------------------------------------------------------------------

Object* World::CreateObject(std::string name, Object* parent) {
    auto owned = std::unique_ptr<Object>(new Object(this, std::move(name), ++nextObjectId));
    Object* o = owned.get();
    o->worldIndex = objects.size();
    objects.push_back(std::move(owned));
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
        o->activeInHierarchy = parent->activeInHierarchy;
    } else {
        o->scene = activeScene.get();
        activeScene->roots.push_back(o);
    }
    if (holdDepth > 0) RecordPending(o);
    return o;
}

void World::Destroy(Object* object) {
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
    if (component->destroyPending || component->hooksDone) return;
    component->destroyPending = true;
    destroyQueue.push_back({nullptr, component, component->Life()});
}

Object* World::FindObject(std::string_view nameOrPath) const {
    std::size_t slash = nameOrPath.find('/');
    std::string_view rootName = nameOrPath.substr(0, slash);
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
    if (!Copier()) {
        Log::Error("Instantiate: no object copier is installed");
        return nullptr;
    }
    return Copier()(*this, original, parent);
}

World::ObjectCopy& World::Copier() {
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
    if ((newParent ? newParent->transform : nullptr) == t->parent) return true;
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
    Vec3 pos = t->Position();
    Quat rot = t->Rotation();
    Vec3 scale = t->LossyScale();
    Scene* scene = o->GetScene();
    if (t->parent) {
        auto& siblings = t->parent->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), t));
        t->parent = nullptr;
    } else if (o->scene) {
        auto& roots = o->scene->roots;
        roots.erase(std::find(roots.begin(), roots.end(), o));
        o->scene = nullptr;
    }
    if (newParent) {
        t->parent = newParent->transform;
        newParent->transform->children.push_back(t);
    } else {
        if (!scene) scene = activeScene.get();
        o->scene = scene;
        scene->roots.push_back(o);
    }
    if (keepWorld) {
        t->SetPosition(pos);
        t->SetRotation(rot);
        Vec3 parentScale = t->parent ? t->parent->LossyScale() : Vec3{1, 1, 1};
        auto div = [](float v, float s) { return s == 0 ? v : v / s; };
        t->localScale = {div(scale.x, parentScale.x), div(scale.y, parentScale.y),
                         div(scale.z, parentScale.z)};
    }
    RefreshSubtree(o);
    return true;
}

void World::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    Object* root = object->transform->Root()->GetObject();
    if (root->scene == persistentScene.get()) return;
    if (root->scene) {
        auto& roots = root->scene->roots;
        roots.erase(std::find(roots.begin(), roots.end(), root));
    }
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
    if (c->isTransform || c->enabledSelf == enabled) return;
    c->enabledSelf = enabled;
    ++busy;
    UpdateComponent(c);
    --busy;
}

void World::OnComponentAttached(Component* c) {
    if (holdDepth > 0) {
        RecordPending(c->object);
        return;
    }
    ++busy;
    UpdateComponent(c);
    --busy;
}

void World::RecordPending(Object* o) {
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
        o->activeInHierarchy = o->activeSelf && (!p || p->GetObject()->activeInHierarchy);
        order.push_back(o);
        auto& children = o->transform->children;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back((*it)->GetObject());
    }
    if (holdDepth > 0) RecordPending(root);
    ++busy;
    for (Object* o : order) {
        std::size_t count = o->components.size();
        for (std::size_t i = 0; i < count && i < o->components.size(); ++i)
            UpdateComponent(o->components[i].get());
    }
    --busy;
}

void World::UpdateComponent(Component* c) {
    if (c->isTransform || c->hooksDone) return;
    Object* o = c->object;
    if (o->dying) return;
    if (!c->created) {
        if (!o->activeInHierarchy || holdDepth > 0) return;
        c->created = true;
        c->creationId = ++nextCreationId;
        c->updateIndex = updateList.size();
        updateList.push_back(c);
        c->OnCreate();
        if (c->hooksDone || o->dying) return;
    }
    bool want = c->enabledSelf && o->activeInHierarchy;
    if (want == c->live) return;
    c->live = want;
    if (want) {
        c->OnEnable();
        if (c->live && !c->started && !c->inStartQueue) {
            c->inStartQueue = true;
            startQueue.emplace_back(c, c->Life());
        }
    } else {
        StopAllRoutines(c);
        c->OnDisable();
    }
}

World::CreationHold World::HoldCreation() {
    ++holdDepth;
    return CreationHold(this);
}

void World::CreationHold::Release() {
    if (world) world->ReleaseHold();
    world = nullptr;
}

void World::ReleaseHold() {
    if (holdDepth <= 0 || --holdDepth > 0) return;
    auto pending = std::move(pendingActivation);
    pendingActivation.clear();
    for (auto& [o, life] : pending)
        if (!life.expired()) o->pendingActivation = false;
    for (auto& [o, life] : pending)
        if (!life.expired()) RefreshSubtree(o);
}

// ---- routines and scheduled calls ----------------------------------------------------------

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner->IsActiveAndEnabled() || owner->IsDestroying()) {
        Log::Error("A routine cannot start on an inactive, disabled or destroyed component of '" +
                   owner->object->Name() + "'");
        return {};
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->owner = owner;
    slot->handle = RoutineHandle{++nextRoutineId};
    slot->co = routine.Release();
    RoutineSlot* s = slot.get();
    routines.push_back(std::move(slot));
    ++owner->routineCount;
    // Busy: a scene load asked for inside the step must not free the owner under it.
    s->running = true;
    ++busy;
    bool finished = Routine::RunFirstStep(s->co);
    --busy;
    s->running = false;
    if (finished || s->stopRequested) {
        s->co.destroy();
        s->co = {};
        if (!s->dead) --owner->routineCount;
        s->dead = true;
        return finished ? RoutineHandle{} : s->handle;
    }
    return s->handle;
}

void World::StopRoutine(Component* owner, RoutineHandle handle) {
    if (!handle || owner->routineCount == 0) return;
    for (auto& slot : routines) {
        if (slot->dead || slot->owner != owner || slot->handle != handle) continue;
        if (slot->running) {
            slot->stopRequested = true;
        } else {
            slot->co.destroy();
            slot->co = {};
            slot->dead = true;
            --owner->routineCount;
        }
    }
}

void World::StopAllRoutines(Component* owner) {
    if (owner->routineCount == 0) return;
    for (auto& slot : routines) {
        if (slot->dead || slot->owner != owner) continue;
        if (slot->running) {
            slot->stopRequested = true;
        } else {
            slot->co.destroy();
            slot->co = {};
            slot->dead = true;
            --owner->routineCount;
        }
    }
}

void World::RunRoutines() {
    std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot* s = routines[i].get();
        if (s->dead) continue;
        s->running = true;
        ++busy;
        bool finished = Routine::Drive(s->co);
        --busy;
        s->running = false;
        if (finished || s->stopRequested) {
            s->co.destroy();
            s->co = {};
            s->dead = true;
            --s->owner->routineCount;
        }
    }
    std::erase_if(routines, [](const auto& s) { return s->dead && !s->running; });
}

void World::Schedule(Component* owner, const std::string& key, double delay, double interval,
                     std::function<void()> fn) {
    if (!fn) return;
    if (owner->hooksDone) return;
    auto call = std::make_unique<ScheduledCall>();
    call->owner = owner;
    call->life = owner->Life();
    call->key = key;
    call->due = Time::GameTime() + std::max(0.0, delay);
    call->interval = interval;
    call->seq = ++nextScheduleSeq;
    call->fn = std::move(fn);
    schedules.push_back(std::move(call));
    ++owner->scheduleCount;
}

void World::Cancel(Component* owner, const std::string& key) {
    if (owner->scheduleCount == 0) return;
    for (auto& call : schedules)
        if (!call->cancelled && call->owner == owner && call->key == key) {
            call->cancelled = true;
            --owner->scheduleCount;
        }
}

void World::CancelAll(Component* owner) {
    if (owner->scheduleCount == 0) return;
    for (auto& call : schedules)
        if (!call->cancelled && call->owner == owner) {
            call->cancelled = true;
            --owner->scheduleCount;
        }
}

bool World::IsScheduled(const Component* owner, const std::string& key) const {
    if (owner->scheduleCount == 0) return false;
    for (const auto& call : schedules)
        if (!call->cancelled && call->owner == owner && call->key == key) return true;
    return false;
}

void World::RunScheduled() {
    if (schedules.empty()) return;
    double now = Time::GameTime() + kTimeSlack;
    std::vector<ScheduledCall*> due;
    for (auto& call : schedules)
        if (!call->cancelled && call->due <= now) due.push_back(call.get());
    std::stable_sort(due.begin(), due.end(), [](const ScheduledCall* a, const ScheduledCall* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (ScheduledCall* call : due) {
        if (call->cancelled || call->life.expired()) continue;
        std::function<void()> fn = call->fn;
        if (call->interval > 0) {
            call->due += call->interval;
        } else {
            call->cancelled = true;
            --call->owner->scheduleCount;
        }
        ++busy;
        fn();
        --busy;
    }
    std::erase_if(schedules, [](const auto& c) { return c->cancelled || c->life.expired(); });
}

// ---- frame ---------------------------------------------------------------------------------

int World::AddFrameHook(FramePhase phase, std::function<void()> fn) {
    hooks.push_back({++nextHookKey, phase, std::move(fn)});
    return nextHookKey;
}

void World::RemoveFrameHook(int key) {
    for (auto& h : hooks)
        if (h.key == key) h.fn = nullptr;
}

void World::RunHooks(FramePhase phase) {
    std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (hooks[i].phase != phase || !hooks[i].fn) continue;
        auto fn = hooks[i].fn;
        fn();
    }
}

void World::SetAppPaused(bool paused) {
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
    if (!pauseEvents.empty()) {
        auto events = std::move(pauseEvents);
        pauseEvents.clear();
        for (bool paused : events) {
            appPaused = paused;
            std::size_t count = updateList.size();
            for (std::size_t i = 0; i < count; ++i)
                if (Component* c = updateList[i]; c && c->live) c->OnAppPause(paused);
        }
    }
    // 4. UI events, 5. pointer hooks
    RunHooks(FramePhase::UiEvents);
    RunHooks(FramePhase::PointerHooks);
    // 6. start phase
    RunStartPhase();
    // 7. updates
    RunUpdates();
    // 8. scheduled calls, 9. routines
    RunScheduled();
    RunRoutines();
    // 10. scene activation
    RunSceneLoads();
    // 11. render
    RunHooks(FramePhase::Render);
    // 12. end-of-frame destruction
    FlushDestroyed();
    std::erase_if(hooks, [](const Hook& h) { return !h.fn; });
    inFrame = false;
}

void World::RunStartPhase() {
    for (int round = 0; !startQueue.empty(); ++round) {
        if (round == kMaxRounds) {
            Log::Error(
                "Start phase: components keep making new components; the rest start next frame");
            break;
        }
        auto batch = std::move(startQueue);
        startQueue.clear();
        for (auto& [c, life] : batch) {
            if (life.expired()) continue;
            c->inStartQueue = false;
            if (c->started || !c->live) continue;
            c->started = true;
            c->OnStart();
        }
    }
}

void World::RunUpdates() {
    // Flat list in creation order: no hierarchy walk, no allocation.
    std::size_t count = updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateList[i];
        if (c && c->live && c->started) c->OnUpdate();
    }
}

// ---- destruction ---------------------------------------------------------------------------

void World::FlushDestroyed() {
    for (int round = 0; !destroyQueue.empty(); ++round) {
        if (round == kMaxRounds) {
            Log::Error("End of frame: destruction keeps queueing more; the rest waits a frame");
            break;
        }
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& d : batch) {
            if (d.life.expired()) continue;
            if (d.object)
                DestroyObjectNow(d.object);
            else
                DestroyComponentNow(d.component);
        }
    }
    CompactUpdateList();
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
    for (Object* o : order) o->dying = true;
    ++busy;
    for (Object* o : order) {
        std::size_t count = o->components.size();
        for (std::size_t i = 0; i < count && i < o->components.size(); ++i)
            RunDestroyHooks(o->components[i].get());
    }
    --busy;
    for (Object* o : order) FreeObject(o);
}

void World::DestroyComponentNow(Component* c) {
    if (c->hooksDone) return;
    ++busy;
    RunDestroyHooks(c);
    --busy;
    FreeComponentState(c);
    auto& list = c->object->components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::RunDestroyHooks(Component* c) {
    if (c->hooksDone) return;
    c->hooksDone = true;
    if (c->isTransform) return;
    if (c->live) {
        c->live = false;
        StopAllRoutines(c);
        c->OnDisable();
    }
    if (c->created) c->OnDestroy();
    StopAllRoutines(c);
    CancelAll(c);
}

void World::FreeComponentState(Component* c) {
    StopAllRoutines(c);
    CancelAll(c);
    if (c->created && c->updateIndex < updateList.size() && updateList[c->updateIndex] == c) {
        updateList[c->updateIndex] = nullptr;
        updateListDirty = true;
    }
    c->live = false;
    c->anchor.reset();
}

void World::FreeObject(Object* o) {
    for (auto& c : o->components) FreeComponentState(c.get());
    Transform* t = o->transform;
    if (t->parent) {
        auto& siblings = t->parent->children;
        auto it = std::find(siblings.begin(), siblings.end(), t);
        if (it != siblings.end()) siblings.erase(it);
        t->parent = nullptr;
    } else if (o->scene) {
        auto& roots = o->scene->roots;
        auto it = std::find(roots.begin(), roots.end(), o);
        if (it != roots.end()) roots.erase(it);
        o->scene = nullptr;
    }
    for (Transform* child : t->children) child->parent = nullptr;  // freed before us already
    t->children.clear();
    o->anchor.reset();
    std::size_t index = o->worldIndex;
    if (index != objects.size() - 1) {
        std::swap(objects[index], objects.back());
        objects[index]->worldIndex = index;
    }
    objects.pop_back();
}

void World::CompactUpdateList() {
    if (!updateListDirty) return;
    updateListDirty = false;
    std::erase(updateList, nullptr);
    for (std::size_t i = 0; i < updateList.size(); ++i) updateList[i]->updateIndex = i;
}

// ---- scenes --------------------------------------------------------------------------------

bool World::LoadScene(const std::string& name) {
    if (!SceneManager::HasScene(name)) {
        Log::Error("LoadScene: no scene named '" + name + "'");
        return false;
    }
    auto load = std::make_shared<SceneLoad>(name);
    if (inFrame || busy > 0 || switching || holdDepth > 0) {
        load->progress = 0.9f;
        pendingLoads.push_back(load);
        return true;
    }
    return PerformSceneSwitch(*load);
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>(name);
    if (!SceneManager::HasScene(name)) {
        Log::Error("LoadSceneAsync: no scene named '" + name + "'");
        load->done = true;
        load->failed = true;
        return load;
    }
    pendingLoads.push_back(load);
    return load;
}

void World::RunSceneLoads() {
    if (pendingLoads.empty()) return;
    for (auto& load : pendingLoads)
        if (load->progress < 0.9f) load->progress = std::min(0.9f, load->progress + 0.45f);
    // Loads activate in the order they were asked for; a held-back load holds the later ones.
    auto load = pendingLoads.front();
    if (load->progress >= 0.9f && load->allowActivation) {
        pendingLoads.erase(pendingLoads.begin());
        PerformSceneSwitch(*load);
    }
}

void World::DestroySceneObjects(Scene* scene) {
    for (int round = 0; round < kMaxRounds && !scene->roots.empty(); ++round) {
        std::vector<std::pair<Object*, LifeToken>> roots;
        for (Object* o : scene->roots) roots.emplace_back(o, o->Life());
        for (auto& [o, life] : roots)
            if (!life.expired() && !o->dying) DestroyObjectNow(o);
    }
    CompactUpdateList();
}

bool World::PerformSceneSwitch(SceneLoad& load) {
    switching = true;
    DestroySceneObjects(activeScene.get());
    auto next = std::make_unique<Scene>(load.sceneName);
    if (!activeScene->roots.empty()) {
        // Hooks kept making objects while the old scene went; they stay, in the new scene.
        Log::Error("Scene switch: objects made during the old scene's destruction are kept");
        for (Object* o : activeScene->roots) o->scene = next.get();
        next->roots = std::move(activeScene->roots);
    }
    activeScene = std::move(next);
    bool ok = false;
    {
        CreationHold hold = HoldCreation();
        ok = SceneManager::Build(load.sceneName, *this, *activeScene);
    }
    if (!ok) Log::Error("Scene '" + load.sceneName + "' failed to load");
    switching = false;
    load.progress = 1;
    load.done = true;
    load.failed = !ok;
    return ok;
}

}  // namespace engine
