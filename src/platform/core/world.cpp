/*
 * Owns the objects of a running scene and drives their components, routines, scheduled calls and
 * messages through the phases of a frame. AdvanceTime has to open a frame, because it moves the
 * clocks, resets the physics step count and notes how many routines may resume; FinishFrame closes
 * it by deleting what Destroy queued and tidying the lists. owned_ holds the objects, while
 * roots_, staged_, templates_ and the call lists hold plain pointers that must be gone before an
 * object is deleted. Changes of activity go through RefreshActivation and RefreshComponent, which
 * put components on the call lists or take them off. Callbacks can call back into this code, so
 * removals often leave an empty slot or a mark that a later step clears.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/clone.h"

namespace platform {
namespace {
// Not an owner: the world that is set here clears the pointer in its own destructor, and
// destroying some other world leaves it alone.
World* currentWorld = nullptr;

// Takes the entries of `queue` that are due by `now` out, in their order; the
// others stay, in theirs. Every entry moves into a vector of its own, never
// onto itself, which would leave a call empty with some standard libraries.
template <class Entry>
std::vector<Entry> TakeDue(std::vector<Entry>& queue, double now) {
  // An entry due exactly at `now` counts as due. With now = 2 and dues 1, 3, 2 the result holds 1,
  // 2 and the queue keeps 3; the order is that of the queue, not of the due times.
  std::vector<Entry> due, waiting;
  for (Entry& entry : queue) (entry.due <= now ? due : waiting).push_back(std::move(entry));
  queue = std::move(waiting);
  return due;
}

}  // namespace

World::World() {
  // A second world (a throwaway one that checks a scene file) does not take
  // over; the one that runs frames is current.
  if (!currentWorld) currentWorld = this;
}

// The pointer to the current world is cleared after the teardown, so destructors that run during
// it can still reach this world through Current(). Afterwards there is no current world until one
// is constructed or made current.
World::~World() {
  TearDown();
  if (currentWorld == this) currentWorld = nullptr;
}

// Quietly: components are deleted without callbacks.
void World::TearDown() {
  // The list is emptied before the frames are freed, so a local in a frame that starts a routine
  // as it goes does not change the vector being walked. Frames go before the objects, which their
  // locals may refer to.
  for (Routine::CoHandle routine : std::exchange(routines_, {})) routine.destroy();
  routinesOf_.clear();
  scheduled_.clear();
  roots_.clear();
  templates_.clear();
  staged_.clear();
  for (auto& list : lists_) list.clear();
  // This is where the objects are deleted; the lists cleared above held only plain pointers to
  // them.
  owned_.clear();
  ownedIndex_.clear();
}

World* World::Current() { return currentWorld; }

void World::MakeCurrent() { currentWorld = this; }

// Matches the exact type a subsystem was registered under, so asking for a base class does not
// find a derived one. A missing subsystem throws; there is no null result to test for.
void* World::FindSubsystem(const std::type_info& type) const {
  for (const Subsystem& s : subsystems_)
    if (s.type == type) return s.instance;
  throw std::logic_error(std::string("this world has no subsystem ") + type.name());
}

// ---- the frame's phases ------------------------------------------------------

double World::AdvanceTime(double realDeltaTime) {
  // NaN, infinite and negative steps count as no time at all, so the clocks never run backwards or
  // get stuck on NaN. The cleaned value is what the caller gets back.
  if (!std::isfinite(realDeltaTime) || realDeltaTime < 0) realDeltaTime = 0;
  ++time_.frameCount_;
  // Taken before any callback of this frame runs; RunRoutines resumes no more than this many,
  // which keeps routines started during the frame for the next one.
  routinesBeforeFrame_ = routines_.size();
  physicsStepsThisFrame_ = 0;
  // A double beyond the range of float may not be cast to float, hence the limit first. realtime_
  // still adds the full double.
  const float realFrame = static_cast<float>(std::min(realDeltaTime, double{std::numeric_limits<float>::max()}));
  time_.unscaledDeltaTime_ = realFrame;
  time_.realtime_ += realDeltaTime;
  // The cap applies before the scale: a real step of 2 s with a maximum of 0.1 and a time scale of
  // 0.5 advances the game by 0.05, while unscaledDeltaTime_ stays 2.
  time_.deltaTime_ = std::min(realFrame, time_.maximumDeltaTime_) * time_.timeScale();
  time_.time_ += time_.deltaTime_;
  time_.physicsAccumulator_ += time_.deltaTime_;
  return realDeltaTime;
}

// Physics runs on scaled time in fixed steps, so it freezes with the game; a
// capped number of them, so a long or fast frame cannot hang.
bool World::BeginPhysicsStep() {
  // Asked repeatedly until it answers false, with EndPhysicsStep after each true. With 0.05
  // accumulated and a fixed step of 0.02 it grants two steps and leaves about 0.01 for the next
  // frame.
  if (time_.physicsAccumulator_ < time_.fixedDeltaTime_) return false;
  if (physicsStepsThisFrame_ == Time::kMaxPhysicsSteps) {
    // At the cap the backlog is dropped, not carried over; otherwise one slow frame would make the
    // following ones run at the cap too.
    time_.physicsAccumulator_ = 0;
    return false;
  }
  ++physicsStepsThisFrame_;
  time_.physicsAccumulator_ -= time_.fixedDeltaTime_;
  time_.inPhysicsStep_ = true;
  return true;
}

void World::EndPhysicsStep() { time_.inPhysicsStep_ = false; }

void World::RunPhysicsStepCalls() {
  RunList(kPhysicsList, "OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(); });
}
void World::RunFrameCalls() {
  RunList(kFrameList, "OnFrame", [](Component& c) { c.OnFrame(); });
}
void World::RunLateCalls() {
  RunList(kLateList, "OnLateFrame", [](Component& c) { c.OnLateFrame(); });
}
void World::RunInterfaceCalls() {
  RunList(kInterfaceList, "OnInterfacePass", [](Component& c) { c.OnInterfacePass(); });
}

// The order matters: destroying objects marks their routines stopped and empties their list slots,
// which the sweep and the compaction then clear away. Do not call this from a callback made by
// RunList, because compaction moves the entries that RunList walks by index.
void World::FinishFrame() {
  DestroyPending();
  SweepRoutines();
  CompactLists();
}

// The count is fixed at the start, so a component added by a callback is first called in the next
// run. Slots are read by index each time because the vector may grow and move, and a component
// removed meanwhile shows up as null. Components whose first frame has not run are skipped. An
// exception is logged and the walk goes on.
template <class F>
void World::RunList(List list, const char* callback, F&& call) {
  std::vector<Component*>& entries = lists_[list];
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = entries[i];
    if (!c || !c->started_) continue;
    try {
      call(*c);
    } catch (const std::exception& e) {
      Log::Exception(c->type().name + "." + callback + ": " + e.what());
    } catch (...) {
      Log::Exception(c->type().name + "." + callback + ": unknown exception");
    }
  }
}

void World::LogCallbackException(const Component& component, const char* callback, const char* what) {
  Log::Exception(component.type().name + "." + callback + ": " + what);
}

// Gives each waiting component its single first-frame step. Components that go live during the
// walk are appended beyond `count` and wait for the next call.
void World::RunFirstFrames() {
  std::vector<Component*>& pending = lists_[kPendingStartList];
  const size_t count = pending.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = pending[i];
    if (!c) continue;
    // Only empties the slot, so the vector keeps its length and the index and count of this loop
    // stay good.
    RemoveFromList(kPendingStartList, *c);
    if (!c->live_ || c->started_) continue;
    // Set even for types without OnFirstFrame, since RunList calls nothing on a component that has
    // not started. It is set before the callback, and enabling the component again later does not
    // repeat the step.
    c->started_ = true;
    if (c->type().callbacks & kCallsFirstFrame) Guard(*c, "OnFirstFrame", [c] { c->OnFirstFrame(); });
  }
}

// ---- lists -------------------------------------------------------------------

void World::AddToList(List list, Component& c) {
  // A component remembers its position in each list, with a negative index for "not in it". That
  // makes a second add a no-op and lets RemoveFromList work without a search.
  if (c.listIndex_[list] >= 0) return;
  c.listIndex_[list] = static_cast<int>(lists_[list].size());
  lists_[list].push_back(&c);
}

// The slot is emptied, not erased: a RunList in progress keeps its place and the indices stored in
// other components stay right. CompactLists closes the gap later.
void World::RemoveFromList(List list, Component& c) {
  int index = c.listIndex_[list];
  if (index < 0) return;
  lists_[list][static_cast<size_t>(index)] = nullptr;
  c.listIndex_[list] = -1;
  listsDirty_ = true;
}

// Closes the gaps in place and keeps the call order: [A, null, B] becomes [A, B], with B's stored
// index going from 2 to 1. The write position never passes the read position, so no entry is
// overwritten unread.
void World::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  for (int list = 0; list < kListCount; ++list) {
    std::vector<Component*>& entries = lists_[list];
    size_t out = 0;
    for (Component* c : entries) {
      if (!c) continue;
      c->listIndex_[list] = static_cast<int>(out);
      entries[out++] = c;
    }
    entries.resize(out);
  }
}

// ---- lifecycle ---------------------------------------------------------------

void World::ComponentAdded(Component& c) { RefreshComponent(c); }

// The callbacks run inside this call if the object is active. A component without an owner just
// stores the flag.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->world().RefreshComponent(*this);
}

// Compares what the component should be with what it is and acts on the difference, so calling it
// again without a change does nothing. OnCreated runs the first time the object is active, even
// for a disabled component; OnEnabled needs both.
void World::RefreshComponent(Component& c) {
  GameObject& o = *c.owner_;
  if (c.destroying_) return;
  if (o.activeInHierarchy_ && !c.created_) {
    // Set before the callback: if OnCreated toggles the component, the nested refresh must not run
    // OnCreated again.
    c.created_ = true;
    Guard(c, "OnCreated", [&c] { c.OnCreated(); });
    if (c.destroying_) return;
  }
  // Worked out only after OnCreated, which may have disabled the component or switched its object
  // off. If a nested refresh has already made it live, the comparison below ends this call.
  const bool wantLive = c.enabled_ && o.activeInHierarchy_ && c.created_ && !c.destroying_;
  if (wantLive == c.live_) return;
  // Changed before the lists and callbacks, so a component that disables itself in OnEnabled is
  // seen as live by the nested refresh, which takes it off the lists and runs OnDisabled.
  c.live_ = wantLive;
  const uint32_t calls = c.type().callbacks;
  if (wantLive) {
    if (calls & kCallsPhysicsStep) AddToList(kPhysicsList, c);
    if (calls & kCallsFrame) AddToList(kFrameList, c);
    if (calls & kCallsLateFrame) AddToList(kLateList, c);
    if (calls & kCallsInterfacePass) AddToList(kInterfaceList, c);
    // Once its first frame has run, a component that is enabled again goes straight back to its
    // call lists without waiting.
    if (!c.started_) AddToList(kPendingStartList, c);
    Guard(c, "OnEnabled", [&c] { c.OnEnabled(); });
  } else {
    for (int list = 0; list < kListCount; ++list) RemoveFromList(static_cast<List>(list), c);
    Guard(c, "OnDisabled", [&c] { c.OnDisabled(); });
  }
}

// Flags of the whole subtree change first, then the callbacks run, so a
// callback sees the hierarchy as it now is: parents enable before their
// children, children disable before their parents.
void World::RefreshActivation(GameObject& root) { RefreshActivation(std::vector<GameObject*>{&root}); }

void World::RefreshActivation(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> turnedOn, turnedOff;
  for (GameObject* root : roots) {
    // A root has no parent to ask: it counts as active only when it is in the scene and not a
    // template. This is what keeps staged objects and templates from waking.
    bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : (root->inScene_ && !root->isTemplate_);
    CollectActivationChanges(*root, parentActive, turnedOn, turnedOff);
  }
  // Parents were collected before their children, so walking backwards disables children first.
  // Everything that turns off is handled before anything turns on.
  for (auto it = turnedOff.rbegin(); it != turnedOff.rend(); ++it) {
    GameObject& o = **it;
    // Routines end when their object goes inactive. Disabling just the component does not end
    // them, as RefreshComponent leaves routines alone.
    StopRoutinesOf(o.handle());
    // Components may be added or destroyed by the callbacks: walk by index.
    for (size_t i = 0; i < o.components_.size(); ++i) RefreshComponent(*o.components_[i]);
  }
  for (GameObject* o : turnedOn)
    for (size_t i = 0; i < o->components_.size(); ++i) RefreshComponent(*o->components_[i]);
}

// Sets the new flags down the tree and records who changed, without running callbacks. A requested
// destruction counts as inactive, which is how DestroyNow switches a tree off. An object that was
// active and stays so is still descended into, because the change may lie further down.
void World::CollectActivationChanges(GameObject& o, bool parentActive, std::vector<GameObject*>& turnedOn,
                                      std::vector<GameObject*>& turnedOff) {
  const bool active = o.activeSelf_ && parentActive && !o.destroyRequested_;
  if (active != o.activeInHierarchy_) {
    o.activeInHierarchy_ = active;
    (active ? turnedOn : turnedOff).push_back(&o);
  } else if (!active) {
    return;  // an inactive subtree stays inactive
  }
  for (GameObject* child : o.children_) CollectActivationChanges(*child, active, turnedOn, turnedOff);
}

// ---- objects -----------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  // The object goes to one of three places: under the parent, into staged_ while a scene is being
  // built, or straight into the scene as an active root. Flags are set directly here and no
  // callback runs.
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  // The position in owned_ is kept so that DeleteObject can find the entry without a search; the
  // two must change together.
  ownedIndex_[o] = owned_.size();
  owned_.push_back(std::move(owned));
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else if (buildingScene_) {
    staged_.push_back(o);
  } else {
    o->inScene_ = true;
    roots_.push_back(o);
    o->activeInHierarchy_ = true;
  }
  return o;
}

GameObject* World::CreateTemplate(std::string name) {
  GameObject* o = CreateObject(std::move(name));
  // CreateObject has put the object into roots_ or staged_, and it must leave that list before it
  // joins templates_.
  DetachFromParent(*o);
  o->isTemplate_ = true;
  o->inScene_ = false;
  o->activeInHierarchy_ = false;
  templates_.push_back(o);
  return o;
}

GameObject* World::FindTemplate(std::string_view name) const {
  for (GameObject* t : templates_)
    if (t->name() == name) return t;
  return nullptr;
}

// Takes the object out of whatever holds it but leaves its activity and scene flags as they were;
// the caller sets those or refreshes activation. An object that is in no list is left as it is.
void World::DetachFromParent(GameObject& object) {
  auto removeFrom = [&](std::vector<GameObject*>& list) {
    auto it = std::find(list.begin(), list.end(), &object);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  };
  if (object.parent_) {
    removeFrom(object.parent_->children_);
    object.parent_ = nullptr;
    object.transform_.Invalidate();
    return;
  }
  // The lists are tried in turn and the search stops at the first that held the object, so an
  // object may be in only one of them.
  removeFrom(roots_) || removeFrom(staged_) || removeFrom(templates_);
}

void World::PlaceInScene(GameObject& root) {
  root.inScene_ = true;
  // The check keeps a root that is already placed from being listed twice, which would make
  // look-ups and activation visit it twice.
  if (std::find(roots_.begin(), roots_.end(), &root) == roots_.end()) roots_.push_back(&root);
  RefreshActivation(root);
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  GameObject* copy = Instantiate(original, parent);
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  // The copy is built outside the scene, so no component of it wakes before
  // every setting has been copied.
  const bool wasBuilding = std::exchange(buildingScene_, true);
  CloneMap map;
  GameObject* copy = CreateObject(original.name());
  // The pairing of originals with copies has to be complete before CloneInto, which looks up each
  // component and child in it and hands it to the field copiers.
  map.Build(original, *copy);
  CloneInto(original, *copy, map);
  // The former value is restored, not false: a copy made while a scene is being built must leave
  // that build going.
  buildingScene_ = wasBuilding;
  copy->isTemplate_ = false;
  copy->activeSelf_ = original.activeSelf_;
  // CreateObject staged the copy because buildingScene_ was set; it leaves staged_ here before it
  // gets its real place. That is the given parent, the staged roots if a build was already under
  // way, or the scene, where it wakes at once.
  DetachFromParent(*copy);
  if (parent) {
    copy->parent_ = &parent->gameObject();
    parent->gameObject().children_.push_back(copy);
    copy->transform_.Invalidate();
    RefreshActivation(*copy);
  } else if (wasBuilding) {
    staged_.push_back(copy);
  } else {
    PlaceInScene(*copy);
  }
  return copy;
}

// Walks the original tree and writes into the copies that the map names. A component or child
// without a counterpart is skipped, and a field without a copy function keeps the value the new
// component started with.
void World::CloneInto(const GameObject& from, GameObject& to, CloneMap& map) {
  to.tag_ = from.tag_;
  to.layer_ = from.layer_;
  to.activeSelf_ = from.activeSelf_;
  to.transform_.localPosition_ = from.transform_.localPosition_;
  to.transform_.localRotation_ = from.transform_.localRotation_;
  to.transform_.localScale_ = from.transform_.localScale_;
  to.transform_.hasRect_ = from.transform_.hasRect_;
  to.transform_.rectSize_ = from.transform_.rectSize_;
  to.transform_.pivot_ = from.transform_.pivot_;
  to.transform_.Invalidate();
  for (const auto& c : from.components_) {
    Component* made = map.Map(c.get());
    if (!made) continue;
    c->type().ForEachField([&](const FieldInfo& field) {
      if (field.copy) field.copy(*made, *c, map);
    });
  }
  for (GameObject* child : from.children_)
    if (GameObject* copy = map.Map(child)) CloneInto(*child, *copy, map);
}

// Survival is recorded on the topmost ancestor, since DestroyUnsurvivingObjects looks at roots.
// Marking a child therefore keeps its whole tree.
void World::MarkSurvivesLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  root->survivesLoad_ = true;
}

// Nothing is destroyed yet; DestroyPending does it. A delay counts in scaled time, so 1.5 asked
// for at time 10 falls due at 11.5 and waits while the game is frozen. Without a positive delay
// the due time is 0, which has already passed.
void World::Destroy(GameObject* object, float delay) {
  if (!object) return;
  destroyQueue_.push_back({object->handle(), false, delay > 0 ? time_.time_ + delay : 0});
}

void World::Destroy(Component* component) {
  if (!component) return;
  destroyQueue_.push_back({component->handle(), true, 0});
}

void World::DestroyPending() {
  // Copy out what is due; destroy callbacks may ask for more destruction,
  // which then waits for the next frame.
  const std::vector<PendingDestroy> due = TakeDue(destroyQueue_, time_.time_);
  for (const PendingDestroy& entry : due) {
    // Resolved only when its turn comes, because an earlier entry may have deleted this target,
    // for example a child whose parent was queued first. The same target queued twice is passed
    // over the second time.
    Object* target = Object::Resolve(entry.target);
    if (!target) continue;
    if (entry.isComponent) DestroyComponentNow(*static_cast<Component*>(target));
    else DestroyNow(*static_cast<GameObject*>(target));
  }
}

// OnDisabled runs while the component still counts as a normal one; only then is it marked as
// being destroyed, which hides it from messages, events and refreshes while OnDestroyed runs.
void World::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  GameObject& o = *c.owner_;
  if (c.live_) {
    c.live_ = false;
    for (int list = 0; list < kListCount; ++list) RemoveFromList(static_cast<List>(list), c);
    Guard(c, "OnDisabled", [&c] { c.OnDisabled(); });
  }
  c.destroying_ = true;
  // The version changes twice: here so that a message delivery under way stops using its stored
  // receivers, and again after the erase, which shifts the indices of the components behind.
  ++o.componentsVersion_;
  StopRoutinesOf(c.handle());
  CancelScheduledOf(c.handle());
  // A component that never woke had no OnCreated, so it gets no OnDestroyed either.
  if (c.created_) Guard(c, "OnDestroyed", [&c] { c.OnDestroyed(); });
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  // Erasing the entry frees the component, so `c` must not be used after this.
  if (it != o.components_.end()) o.components_.erase(it);
  ++o.componentsVersion_;
}

// The flag comes first because it makes RefreshActivation see the tree as inactive. Deletion comes
// last, once the callbacks are done and no parent or root list points to the object. A second
// request for the same object returns at once.
void World::DestroyNow(GameObject& object) {
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  RefreshActivation(object);  // disabled callbacks, children first
  RunDestroyCallbacks(object);
  DetachFromParent(object);
  DeleteObject(object);
}

// Children get their callbacks before the object's own components. Nothing is freed here, so the
// whole tree can still be reached from OnDestroyed.
void World::RunDestroyCallbacks(GameObject& object) {
  for (GameObject* child : object.children_) {
    child->destroyRequested_ = true;
    RunDestroyCallbacks(*child);
  }
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroying_) continue;
    c.destroying_ = true;
    ++object.componentsVersion_;
    for (int list = 0; list < kListCount; ++list) RemoveFromList(static_cast<List>(list), c);
    StopRoutinesOf(c.handle());
    CancelScheduledOf(c.handle());
    if (c.created_) Guard(c, "OnDestroyed", [&c] { c.OnDestroyed(); });
  }
}

// Deletes the tree without callbacks and without detaching it from its parent; callers see to both
// beforehand where needed.
void World::DeleteObject(GameObject& object) {
  for (GameObject* child : std::vector<GameObject*>(object.children_)) DeleteObject(*child);
  object.children_.clear();
  auto it = ownedIndex_.find(&object);
  if (it == ownedIndex_.end()) return;
  size_t index = it->second;
  ownedIndex_.erase(it);
  // The last entry fills the gap: deleting index 1 of 5 moves entry 4 to place 1 and records its
  // new index. The object itself then goes with pop_back, after the index is right again.
  if (index != owned_.size() - 1) {
    std::swap(owned_[index], owned_.back());
    ownedIndex_[owned_[index].get()] = index;
  }
  owned_.pop_back();
}

// ---- look-ups ----------------------------------------------------------------

namespace {
// Takes one name per step: "Arm/Hand" looks for Arm, then for Hand under it. The first child with
// a matching name is followed and there is no going back to a later sibling of the same name. An
// empty path answers the starting object.
GameObject* FindChildPath(GameObject* o, std::string_view rest) {
  while (o && !rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view name = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    GameObject* next = nullptr;
    for (GameObject* child : o->children())
      if (child->name() == name && !child->destroyRequested()) {
        next = child;
        break;
      }
    o = next;
  }
  return o;
}
}  // namespace

// Only paths with a leading slash are looked up: "/Player/Arm" splits into the root name Player
// and the rest Arm. Inactive objects are found too.
GameObject* World::FindByPath(std::string_view path) const {
  if (path.empty() || path[0] != '/') return nullptr;
  path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Roots that do not survive loads are searched first, so an object of the loaded scene wins over
  // a survivor with the same path. If the rest of the path fails under one root, the next root of
  // that name is tried.
  for (int survivors = 0; survivors < 2; ++survivors)
    for (GameObject* root : roots_)
      if (root->survivesLoad_ == (survivors == 1) && root->name() == rootName && !root->destroyRequested_)
        if (GameObject* found = FindChildPath(root, rest)) return found;
  return nullptr;
}

namespace {
// Parents come before their children in the result. An inactive object ends the search of its
// branch, since nothing below it can be active.
void CollectTagged(GameObject& o, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
  if (!o.activeInHierarchy()) return;
  if (o.CompareTag(tag)) {
    out.push_back(&o);
    if (firstOnly) return;
  }
  for (GameObject* child : o.children()) {
    CollectTagged(*child, tag, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace

GameObject* World::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (GameObject* root : roots_) {
    CollectTagged(*root, tag, found, true);
    if (!found.empty()) return found.front();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (GameObject* root : roots_) CollectTagged(*root, tag, found, false);
  return found;
}

// Disabled components are included, because only creation and destruction are tested. Activity is
// checked once at the start, so switching the object off midway does not end the walk.
void World::ForEachCreatedComponent(GameObject& object, const std::function<void(Component&)>& f) {
  if (!object.activeInHierarchy_) return;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.created_ || c.destroying_) continue;
    Guard(c, "event", [&] { f(c); });
  }
}

// ---- named messages ----------------------------------------------------------

bool World::SendMessage(GameObject& target, std::string_view message, const Value& arg, MessageMode mode) {
  return SendMessage(target, MessageName::Find(message, message), arg, mode);
}

void World::LogNoReceiver(const GameObject& target, const MessageName& message) {
  Log::Error("message " + message.text() + " to " + target.Path() + " has no receiver");
}

// The object keeps who answered the last message sent to it. A call may add
// or destroy components, or send another message to the same object (which
// changes the version too): then the rest of the components are walked as
// they now are. An argument that some receiver takes only once converted
// takes the long way, component by component.
inline bool World::DeliverMessage(GameObject& target, const MessageName& message, const Value& arg) {
  if (target.receiversMessage_ != message.id() || target.receiversVersion_ != target.componentsVersion_)
    FindReceivers(target, message);
  const uint8_t takes = target.receiversArgument_;
  if (takes != arg.storage().index() && takes != GameObject::kAnyArgument) return DeliverFrom(target, 0, message, arg);
  // The pointers below stay good only as long as this version does: FindReceivers refills
  // receivers_ and raises the version.
  const uint32_t version = target.componentsVersion_;
  const GameObject::MessageReceiver* next = target.receivers_.data();
  const GameObject::MessageReceiver* const end = next + target.receivers_.size();
  const bool answered = next != end;
  for (; next != end; ++next) {
    Component& c = *next->component;
    const MessageInfo& info = *next->info;
    // Copied before the call, because the call may rebuild the list that `next` points into.
    const uint32_t index = next->index;
    try {
      next->thunk(info, c, arg);
    } catch (const std::exception& e) {
      LogCallbackException(c, info.name.c_str(), e.what());
    } catch (...) {
      LogCallbackException(c, info.name.c_str(), "unknown exception");
    }
    if (target.componentsVersion_ != version) [[unlikely]] {
      // The stored list can no longer be relied on, so delivery goes on from the following
      // component: after index 2 it resumes at 3. The message already counts as answered.
      DeliverFrom(target, index + 1, message, arg);
      return true;
    }
  }
  return answered;
}

// An inactive object or a message with id 0 gets no delivery. A receiver that throws still counts
// as having answered.
bool World::SendMessage(GameObject& target, const MessageName& message, const Value& arg, MessageMode mode) {
  if (target.activeInHierarchy_ && message.id() && DeliverMessage(target, message, arg)) [[likely]]
    return true;
  if (mode == MessageMode::ReceiverExpected) LogNoReceiver(target, message);
  return false;
}

// Collects the receivers in component order and the one argument kind they share. Receivers
// without an argument do not affect it: bool and none give bool, while bool and int give
// kMixedArguments, which sends delivery the long way.
void World::FindReceivers(GameObject& target, const MessageName& message) {
  target.receivers_.clear();
  target.receiversArgument_ = GameObject::kAnyArgument;
  for (size_t i = 0; i < target.components_.size(); ++i) {
    Component& c = *target.components_[i];
    if (c.destroying_) continue;
    const MessageInfo* info = c.type().FindMessage(message);
    if (!info) continue;
    target.receivers_.push_back({&c, info->thunk, info, static_cast<uint32_t>(i)});
    if (info->arg == ArgKind::None) continue;
    const uint8_t takes = StorageIndexOf(info->arg);
    if (target.receiversArgument_ == GameObject::kAnyArgument) target.receiversArgument_ = takes;
    else if (target.receiversArgument_ != takes) target.receiversArgument_ = GameObject::kMixedArguments;
  }
  target.receiversMessage_ = message.id();
  // Raised before it is stored, so an outer delivery to the same object notices that its receiver
  // list has been replaced.
  target.receiversVersion_ = ++target.componentsVersion_;
}

bool World::DeliverFrom(GameObject& target, size_t first, const MessageName& message, const Value& arg) {
  bool answered = false;
  for (size_t i = first; i < target.components_.size(); ++i) {
    Component& c = *target.components_[i];
    if (c.destroying_) continue;
    // The call stands on the right of |=, so later components are still called after one has
    // answered.
    if (const MessageInfo* info = c.type().FindMessage(message)) answered |= DeliverConverted(target, c, *info, message, arg);
  }
  return answered;
}

// An argument that cannot be converted is logged and the component does not count as having
// answered, so a sender that expects a receiver may also get the "no receiver" error.
bool World::DeliverConverted(GameObject& target, Component& c, const MessageInfo& info, const MessageName& message,
                              const Value& arg) {
  if (ArgFits(arg, info.arg)) {
    Guard(c, info.name.c_str(), [&] { info.invoke(c, arg); });
    return true;
  }
  Value converted;
  if (!ConvertArg(arg, info.arg, converted)) {
    Log::Error("message " + message.text() + " to " + target.Path() + ": argument " + arg.ToString() + " does not fit " +
               std::string(ToString(info.arg)));
    return false;
  }
  Guard(c, info.name.c_str(), [&] { info.invoke(c, converted); });
  return true;
}

// Stricter than a message: an unknown operation or an argument that does not fit throws to the
// caller. It addresses one component and does not ask whether its object is active.
void World::CallOperation(Component& component, std::string_view operation, const Value& arg) {
  const MessageInfo* info = component.type().FindMessage(operation);
  if (!info) throw std::invalid_argument(component.type().name + " has no operation " + std::string(operation));
  Value converted;
  if (!ConvertArg(arg, info->arg, converted))
    throw std::invalid_argument(component.type().name + "." + std::string(operation) + " takes " +
                                std::string(ToString(info->arg)) + ", not " + arg.ToString());
  Guard(component, info->name.c_str(), [&] { info->invoke(component, converted); });
}


// ---- staging -----------------------------------------------------------------

void World::DiscardStaged(const std::vector<GameObject*>& templatesBefore) {
  // Ends an abandoned build. Staged objects are deleted without callbacks, and of the templates
  // only those absent from `templatesBefore` go.
  buildingScene_ = false;
  for (GameObject* o : std::exchange(staged_, {})) DeleteObject(*o);
  for (GameObject* t : std::vector<GameObject*>(templates_))
    if (std::find(templatesBefore.begin(), templatesBefore.end(), t) == templatesBefore.end()) {
      DetachFromParent(*t);
      DeleteObject(*t);
    }
}

// Only the lists change hands; the objects still belong to owned_. What is taken must later go to
// RestoreStaged or DeleteStaged, or it stays allocated until the teardown.
World::StagedObjects World::TakeStaged(const std::vector<GameObject*>& templatesBefore) {
  StagedObjects taken{std::exchange(staged_, {}), {}};
  std::erase_if(templates_, [&](GameObject* t) {
    if (std::find(templatesBefore.begin(), templatesBefore.end(), t) != templatesBefore.end()) return false;
    taken.templates.push_back(t);
    return true;
  });
  return taken;
}

// staged_ is replaced, not extended, while the templates are added behind those already there.
void World::RestoreStaged(StagedObjects&& staged) {
  staged_ = std::move(staged.roots);
  templates_.insert(templates_.end(), staged.templates.begin(), staged.templates.end());
}

void World::DeleteStaged(StagedObjects& staged) {
  for (GameObject* o : staged.roots) DeleteObject(*o);
  for (GameObject* t : staged.templates) DeleteObject(*t);
  staged = {};
}

// Every root that does not survive, as DestroyNow would take it, but in one
// pass: the callbacks in scene order (an object already destroyed is found by
// no look-up), then the list of roots cut once and the objects deleted.
void World::DestroyUnsurvivingObjects(const std::vector<GameObject*>& oldTemplates) {
  std::vector<GameObject*> leaving;
  // A copy is walked because callbacks may add or remove roots. A root created by one of them is
  // not in the copy, is not marked and so stays.
  for (GameObject* root : std::vector<GameObject*>(roots_)) {
    if (root->survivesLoad_ || root->destroyRequested_) continue;
    root->destroyRequested_ = true;
    RefreshActivation(*root);  // disabled callbacks, children first
    RunDestroyCallbacks(*root);
    leaving.push_back(root);
  }
  std::erase_if(roots_, [](const GameObject* root) { return root->destroyRequested_; });
  for (GameObject* root : leaving) {
    if (!ownedIndex_.contains(root)) continue;  // moved under another leaving object and gone with it
    // A callback may have moved this root under an object that survives; that parent must not keep
    // a pointer to it.
    if (root->parent_) DetachFromParent(*root);
    DeleteObject(*root);
  }
  for (GameObject* t : oldTemplates) {
    DetachFromParent(*t);
    DeleteObject(*t);
  }
  // Requests whose target has just been deleted are dropped, while delayed ones for survivors stay
  // queued.
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                     [](const PendingDestroy& d) { return !Object::Resolve(d.target); }),
                      destroyQueue_.end());
}

void World::PlaceStaged() {
  time_.levelLoadTime_ = time_.time_;
  std::vector<GameObject*> placed = std::exchange(staged_, {});
  // All roots are listed before the first callback runs, so a component that wakes early can
  // already look up objects of the other roots.
  for (GameObject* root : placed) {
    root->inScene_ = true;
    roots_.push_back(root);
  }
  RefreshActivation(placed);
}

// ---- routines ----------------------------------------------------------------

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { world().StopRoutine(handle); }
void Component::StopAllRoutines() { world().StopRoutinesOf(handle()); }
ScheduledCallHandle Component::Schedule(float delay, std::function<void()> call) {
  return world().Schedule(*this, delay, std::move(call));
}
void Component::CancelScheduled(ScheduledCallHandle h) { world().CancelScheduled(h); }
void Component::CancelAllScheduled() { world().CancelScheduledOf(handle()); }
Component::~Component() = default;

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  // The empty handle is the answer for an invalid routine, an inactive object or a component being
  // destroyed. A disabled component on an active object may still start one.
  if (!routine.valid() || !owner.owner_->activeInHierarchy_ || owner.destroying_) return {};
  Routine::CoHandle top = routine.Release();
  // The record lies in the coroutine's own frame and does not move, so routinesOf_ can point to it
  // until the sweep frees the frame.
  RoutineRecord& record = top.promise().self;
  top.promise().record = &record;
  record.id = nextRoutineId_++;
  record.owner = owner.handle();
  record.ownerObject = owner.owner_->handle();
  record.resumePoint = top;
  routines_.push_back(top);
  // Filed under the component and under its object, because destroying a component stops routines
  // by the first and deactivating an object stops them by the second.
  routinesOf_[OwnerKey(record.owner)].push_back(&record);
  routinesOf_[OwnerKey(record.ownerObject)].push_back(&record);
  const RoutineHandle handle{record.id};
  // While this is above zero, SweepRoutines frees nothing. It is a counter because a running
  // routine may start another one.
  ++routinesRunning_;
  Resume(top);  // runs at once up to its first wait
  --routinesRunning_;
  return handle;
}

inline void World::Resume(Routine::CoHandle top) {
  RoutineRecord& record = top.promise().self;
  RoutineWait& wait = record.wait;
  // Cleared before resuming, so an old wait is never taken for a new one.
  wait.kind = RoutineWait::Kind::None;
  record.resumePoint.resume();
  // The routine has named its wait; the clock it counts from is the world's.
  if (wait.kind == RoutineWait::Kind::Scaled) wait.until += time_.time_;
  else if (wait.kind == RoutineWait::Kind::Realtime) wait.until += time_.realtime_;
  // A finished routine is only marked here; its error is logged first, and the sweep frees the
  // frame.
  if (top.done()) [[unlikely]] {
    if (auto error = top.promise().error) LogRoutineError(record, error);
    MarkStopped(record);
  }
}

void World::LogRoutineError(const RoutineRecord& record, const std::exception_ptr& error) {
  const Component* owner = static_cast<Component*>(Object::Resolve(record.owner));
  const std::string who = owner ? owner->type().name : std::string("?");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Exception(who + " routine: " + e.what());
  } catch (...) {
    Log::Exception(who + " routine: unknown exception");
  }
}

// Scaled waits stand still while the game is frozen and realtime waits do not. A missing condition
// counts as fulfilled. None is never ready, so a routine that suspended without naming a wait is
// not resumed here.
bool World::RoutineReady(const RoutineWait& wait) const {
  switch (wait.kind) {
    case RoutineWait::Kind::None: return false;
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Scaled: return time_.time_ >= wait.until;
    case RoutineWait::Kind::Realtime: return time_.realtime_ >= wait.until;
    case RoutineWait::Kind::Condition: return !wait.condition || (*wait.condition)();
  }
  return false;
}

void World::RunRoutines() {
  // Routines started during this frame wait for the next.
  const size_t count = std::min(routinesBeforeFrame_, routines_.size());
  // Holds back the sweep, so routines_ can only grow during the loop and the indices stay good.
  ++routinesRunning_;
  // Each routine's record lies in its frame: ask for the frames a few steps
  // ahead (their first two cache lines) while this one runs.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) {
      const char* ahead = static_cast<const char*>(routines_[i + kAhead].address());
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    Routine::CoHandle top = routines_[i];
    const RoutineRecord& record = top.promise().self;
    if (!record.stopRequested && RoutineReady(record.wait)) Resume(top);
  }
  --routinesRunning_;
  SweepRoutines();
}

// Stopping only marks a routine: it never resumes again, and its frame is
// freed at the next sweep, because a routine may stop itself (switch its own
// object off) and a running coroutine must not be destroyed.
void World::MarkStopped(RoutineRecord& record) {
  // Each routine is counted once, however often it is stopped; the sweep and runningRoutineCount
  // rely on the count being exact.
  if (record.stopRequested) return;
  record.stopRequested = true;
  ++stoppedRoutines_;
}

// With ids 3, 7 and 9, asking for 8 lands on 9, the ids differ and nothing happens. A handle to a
// routine that has already been swept is harmless in the same way.
void World::StopRoutine(RoutineHandle handle) {
  // Routines are kept in the order they started, which is the order of their ids.
  auto it = std::lower_bound(routines_.begin(), routines_.end(), handle.id,
                             [](Routine::CoHandle r, uint64_t id) { return r.promise().self.id < id; });
  if (it != routines_.end() && it->promise().self.id == handle.id) MarkStopped(it->promise().self);
}

// Accepts the handle of a component or of an object. The records stay filed until the sweep, so
// the list does not change while it is walked.
void World::StopRoutinesOf(Handle owner) {
  auto it = routinesOf_.find(OwnerKey(owner));
  if (it == routinesOf_.end()) return;
  for (RoutineRecord* record : it->second) MarkStopped(*record);
}

void World::SweepRoutines() {
  if (routinesRunning_ || stoppedRoutines_ == 0) return;
  // Frames are freed after the list is cut: what a frame's locals do when
  // they go may start or stop routines.
  std::vector<Routine::CoHandle> stopped;
  std::erase_if(routines_, [&](Routine::CoHandle r) {
    const RoutineRecord& record = r.promise().self;
    if (!record.stopRequested) return false;
    // The records must leave routinesOf_ before the frames that contain them are freed.
    ForgetOwner(record.owner, record);
    ForgetOwner(record.ownerObject, record);
    stopped.push_back(r);
    return true;
  });
  // Settled before the frames go, so that stops caused by their locals are counted for the next
  // sweep.
  stoppedRoutines_ -= stopped.size();
  for (Routine::CoHandle r : stopped) r.destroy();
}

// The last record takes the place of the removed one, since order within an owner does not matter.
// Owners without records are dropped, or the map would keep growing.
void World::ForgetOwner(Handle owner, const RoutineRecord& record) {
  auto it = routinesOf_.find(OwnerKey(owner));
  if (it == routinesOf_.end()) return;
  std::vector<RoutineRecord*>& records = it->second;
  auto found = std::find(records.begin(), records.end(), &record);
  if (found != records.end()) {
    *found = records.back();
    records.pop_back();
  }
  if (records.empty()) routinesOf_.erase(it);
}

size_t World::runningRoutineCount() const { return routines_.size() - stoppedRoutines_; }

// ---- scheduled calls ---------------------------------------------------------

ScheduledCallHandle World::Schedule(Component& owner, float delay, std::function<void()> call) {
  uint64_t id = nextScheduledId_++;
  // The due time is absolute on the scaled clock: a delay of 2 at time 10 gives 12. Deactivating
  // the object does not cancel the call; destroying the component does.
  scheduled_.push_back({id, owner.handle(), time_.time_ + delay, std::move(call)});
  return {id};
}

void World::CancelScheduled(ScheduledCallHandle handle) {
  std::erase_if(scheduled_, [&](const ScheduledCall& s) { return s.id == handle.id; });
}

void World::CancelScheduledOf(Handle owner) {
  std::erase_if(scheduled_, [&](const ScheduledCall& s) { return s.owner == owner; });
}

void World::RunScheduled() {
  // Due calls in the order they fall due; calls scheduled meanwhile wait.
  std::vector<ScheduledCall> due = TakeDue(scheduled_, time_.time_);
  // The sort is stable, so calls due at the same moment run in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [](const ScheduledCall& a, const ScheduledCall& b) { return a.due < b.due; });
  for (ScheduledCall& call : due) {
    auto* owner = static_cast<Component*>(Object::Resolve(call.owner));
    // Checked before every call, because an earlier one may have ended the owner of a later one.
    if (!owner || owner->destroying_) continue;
    Guard(*owner, "scheduled call", call.call);
  }
}

}  // namespace platform
