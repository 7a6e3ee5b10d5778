#include "engine/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <new>

#include "engine/core/Assert.h"
#include "engine/core/ChildList.h"

namespace engine {

// The plain runner: each hook through the table (built here, where the
// passes are, without guessed targets).
namespace {
template <int Hook>
void RunVirtualHook(const std::vector<Component*>& runnable, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    Component* c = runnable[i];
    if (c == nullptr) continue;
    if constexpr (Hook == 0)
      c->FixedUpdate();
    else if constexpr (Hook == 1)
      c->Update();
    else
      c->LateUpdate();
  }
}
}  // namespace

const ComponentKind kPlainComponentKind = {
    kAllHooks, 0, {&RunVirtualHook<0>, &RunVirtualHook<1>, &RunVirtualHook<2>}};

// ---- Objects -----------------------------------------------------------------

void World::Register(SceneObject* o) { o->handle_ = handles_.Acquire(o); }

// A World names few component types, so a walk of the table finds a name
// (it runs once per component added under a name).
std::uint32_t World::InternComponentTypeName(std::string name) {
  if (name.empty()) return 0;
  for (std::size_t i = 1; i < component_type_names_.size(); ++i)
    if (component_type_names_[i] == name) return static_cast<std::uint32_t>(i);
  component_type_names_.push_back(std::move(name));
  return static_cast<std::uint32_t>(component_type_names_.size() - 1);
}

void World::Register(Component* c) {
  c->handle_ = handles_.Acquire(c);
  c->registry_index_ = static_cast<std::uint32_t>(components_.size());
  components_.push_back(c);
  for (int h = 0; h < 3; ++h) {
    if ((c->kind_->hooks & (1u << h)) == 0) continue;
    HookPass& pass = passes_[h];
    const auto slot = static_cast<std::uint32_t>(pass.components.size());
    c->hook_slot_[h] = slot;
    pass.components.push_back(c);
    pass.runnable.push_back(nullptr);
    pass.AddToRuns(slot, c->kind_->run[h], kPlainComponentKind.run[h]);
  }
  RefreshRunnable(c);
}

void World::Unregister(Component* c) {
  if (c->service_count_ > 0) DropServicesOf(c);
  handles_.Release(c->handle_);
  if (c->pending_start_) {
    std::replace(pending_starts_.begin(), pending_starts_.end(), c, static_cast<Component*>(nullptr));
    c->pending_start_ = false;
  }
  for (int h = 0; h < 3; ++h) {
    if ((c->kind_->hooks & (1u << h)) == 0) continue;
    HookPass& pass = passes_[h];
    const std::uint32_t slot = c->hook_slot_[h];
    if (slot < pass.components.size() && pass.components[slot] == c) {
      pass.components[slot] = nullptr;
      pass.runnable[slot] = nullptr;
      pass.has_dead = true;
    }
  }
  if (c->registry_index_ < components_.size() && components_[c->registry_index_] == c)
    components_[c->registry_index_] = nullptr;
  has_dead_entries_ = true;
}

// Brings the component's runnable entries and its place in the start list up
// to date; called wherever started, enabled, active or destroyed change.
void World::RefreshRunnable(Component* c) {
  const bool live = c->enabled_ && !c->destroyed_ && c->object_->active_in_hierarchy_;
  Component* const runnable = live && c->started_ ? c : nullptr;
  for (int h = 0; h < 3; ++h) {
    if ((c->kind_->hooks & (1u << h)) == 0) continue;
    HookPass& pass = passes_[h];
    const std::uint32_t slot = c->hook_slot_[h];
    if (slot < pass.components.size() && pass.components[slot] == c) pass.runnable[slot] = runnable;
  }
  if (live && !c->started_ && !c->pending_start_) {
    c->pending_start_ = true;
    pending_starts_.push_back(c);
  }
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  void* block = object_pool_.Allocate(ComponentPool::ClassOf(sizeof(SceneObject)));
  auto owned = std::unique_ptr<SceneObject>(::new (block) SceneObject(this, std::move(name)));
  SceneObject* o = owned.get();
  o->object_index_ = objects_.size();
  objects_.push_back(std::move(owned));
  Register(o);
  o->parent_ = parent;
  if (parent) {
    parent->children_.push_back(o);
    o->active_in_hierarchy_ = parent->active_in_hierarchy_;
  } else {
    roots_.push_back(o);
  }
  return o;
}

void World::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->enabled_ && !c->enable_called_ && !c->destroyed_ && c->object_->active_in_hierarchy_) {
    c->enable_called_ = true;
    c->OnEnable();
  }
}

void World::DeactivateComponent(Component* c) {
  if (!c->enable_called_) return;
  c->enable_called_ = false;
  c->OnDisable();
  StopRoutines(c);
}

void World::WakeTree(SceneObject* o) {
  if (!o->active_in_hierarchy_ || o->destroyed_) return;
  for (std::size_t i = 0; i < o->components_.size(); ++i) ActivateComponent(o->components_[i].get());
  for (SceneObject* child : ChildList(o->children_)) WakeTree(child);
}

SceneObject* ResolveObjectPath(SceneObject* from, SceneObject* clone_root, std::string_view path) {
  if (path.empty() || from == nullptr) return nullptr;
  if (path == ".") return from;
  if (path.front() == '/') {
    path.remove_prefix(1);
    return path.empty() ? clone_root : clone_root->Find(path);
  }
  return from->Find(path);
}

void World::Destroy(SceneObject* object) {
  if (object == nullptr || object->destroyed_ || object->pending_destroy_) return;
  object->pending_destroy_ = true;
  destroy_queue_.push_back(object->handle_);
}

void World::Destroy(Component* component) {
  if (component == nullptr || component->destroyed_ || component->pending_destroy_) return;
  component->pending_destroy_ = true;
  component_destroy_queue_.push_back(component->handle_);
}

void World::DestroyNow(SceneObject* object) {
  if (object == nullptr || object->destroyed_) return;
  DestroyTree(object);
}

void World::DestroyTree(SceneObject* o) {
  if (!o->children_.empty()) {
    // The children leave the list together: each one erasing itself from the
    // front of it would cost the square of their number (a bullet factory's
    // thousands at a scene's end). One made under the dying object meanwhile
    // joins the emptied list, as it would have joined the old one.
    const std::vector<SceneObject*> children = std::move(o->children_);
    o->children_.clear();
    for (SceneObject* child : children)
      if (!child->destroyed_) DestroyTree(child);
  }
  for (auto& c : o->components_) DeactivateComponent(c.get());
  for (auto& c : o->components_) {
    if (c->destroyed_) continue;
    StopRoutines(c.get());
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
  }
  o->destroyed_ = true;
  for (auto& c : o->components_) Unregister(c.get());
  handles_.Release(o->handle_);
  if (o->parent_)
    std::erase(o->parent_->children_, o);
  else
    std::erase(roots_, o);
  o->parent_ = nullptr;
  if (o->object_index_ < objects_.size() && objects_[o->object_index_].get() == o)
    objects_[o->object_index_].reset();
  has_dead_entries_ = true;
}

void World::KeepAcrossScenes(SceneObject* object) {
  if (object) object->root()->keep_across_scenes_ = true;
}

SceneObject* World::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (SceneObject* r : roots_) {
    if (r->destroyed_ || r->name_ != first) continue;
    if (slash == std::string_view::npos) return r;
    if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::size_t World::ObjectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

void World::FlushDestroys() {
  while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
    auto comps = std::move(component_destroy_queue_);
    component_destroy_queue_.clear();
    for (HandleTable::Id id : comps) {
      auto* c = static_cast<Component*>(handles_.Resolve(id));
      if (c == nullptr || c->destroyed_) continue;
      DeactivateComponent(c);
      StopRoutines(c);
      if (c->awoken_) c->OnDestroy();
      c->destroyed_ = true;
      Unregister(c);
      auto& list = c->object_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                 list.end());
    }
    auto objects = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (HandleTable::Id id : objects) {
      // An object whose parent went first is already gone and resolves empty.
      auto* o = static_cast<SceneObject*>(handles_.Resolve(id));
      if (o != nullptr && !o->destroyed_) DestroyTree(o);
    }
  }
}

void World::Compact() {
  if (has_dead_entries_) {
    std::erase(components_, nullptr);
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i)
      components_[i]->registry_index_ = static_cast<std::uint32_t>(i);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->object_index_ = i;
    CompactPasses();
    has_dead_entries_ = false;
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.stopped; });
  std::erase_if(frame_work_, [](const FrameWork& w) { return !w.work; });
}

// Drops the destroyed components' entries from the pass lists, keeping the order.
void World::CompactPasses() {
  for (int h = 0; h < 3; ++h) {
    HookPass& pass = passes_[h];
    if (!pass.has_dead) continue;
    std::size_t out = 0;
    pass.runs.clear();
    pass.stretch_runner = nullptr;
    for (std::size_t i = 0; i < pass.components.size(); ++i) {
      Component* c = pass.components[i];
      if (c == nullptr) continue;
      c->hook_slot_[h] = static_cast<std::uint32_t>(out);
      pass.components[out] = c;
      pass.runnable[out] = pass.runnable[i];
      pass.AddToRuns(static_cast<std::uint32_t>(out), c->kind_->run[h], kPlainComponentKind.run[h]);
      ++out;
    }
    pass.components.resize(out);
    pass.runnable.resize(out);
    pass.has_dead = false;
  }
}

// ---- Services ----------------------------------------------------------------

namespace {

// The readable name of a type, for log lines.
std::string TypeLabel(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string label = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return label;
}

}  // namespace

// Queued for the end of the frame, itself or through its object or an ancestor.
bool World::IsBeingDestroyed(const Component* c) const {
  if (c->destroyed_ || c->pending_destroy_) return true;
  for (const SceneObject* o = c->object_; o; o = o->parent_)
    if (o->pending_destroy_ || o->destroyed_) return true;
  return false;
}

void World::PutService(std::size_t slot, std::type_index type, void* service, Component* owner) {
  if (service == nullptr) {
    if (slot < services_.size() && services_[slot].service) RemoveService(slot, services_[slot].service);
    return;
  }
  if (owner && owner->destroyed_) return;  // a dead component is no service
  if (slot >= services_.size()) services_.resize(slot + 1);
  ServiceEntry& present = services_[slot];
  if (present.service != nullptr) {
    if (present.service == service) return;
    const bool handing_over = present.owner && IsBeingDestroyed(present.owner);
    if (!handing_over) {
      const std::string text =
          "service " + TypeLabel(type) + " set twice" +
          (owner ? " by '" + owner->object().Path() + "'" : std::string()) + " while " +
          (present.owner ? "'" + present.owner->object().Path() + "'" : std::string("another")) +
          " lives; the first one stays";
      // A component made from a scene or template file is content: a second
      // one there is bad data, logged, not a mistake in the code.
      if (owner && !owner->TypeName().empty())
        log_.Error(text);
      else
        ENGINE_EXPECT(log_, false, text);
      return;
    }
    if (present.owner) --present.owner->service_count_;
  }
  present = {service, owner, type};
  if (owner) ++owner->service_count_;
}

void World::RemoveService(std::size_t slot, const void* service) {
  if (slot >= services_.size() || services_[slot].service == nullptr || services_[slot].service != service)
    return;
  if (Component* owner = services_[slot].owner) --owner->service_count_;
  services_[slot] = {};
}

// Only components that are services come here (service_count_ > 0).
void World::DropServicesOf(Component* c) {
  for (ServiceEntry& entry : services_)
    if (entry.owner == c) entry = {};
  c->service_count_ = 0;
}

void World::PutState(std::size_t slot, std::shared_ptr<void> state) {
  if (slot >= state_.size()) state_.resize(slot + 1);
  state_[slot] = std::move(state);
  state_order_.push_back(slot);
}

// ---- Scenes ------------------------------------------------------------------

void World::LoadSceneAsync(std::string name, std::function<void(bool)> done) {
  pending_scene_ = std::move(name);
  pending_scene_done_ = std::move(done);
}

// ---- Frame loop --------------------------------------------------------------

// Start runs for the components that are waiting for it, in creation order.
// Only active and enabled components wait in the list (one that becomes so
// later joins it then); components created during the pass start in the next.
void World::RunPendingStarts() {
  if (pending_starts_.empty()) return;
  std::erase(pending_starts_, nullptr);
  const auto by_creation = [](const Component* a, const Component* b) {
    return a->registry_index_ < b->registry_index_;
  };
  if (!std::is_sorted(pending_starts_.begin(), pending_starts_.end(), by_creation))
    std::stable_sort(pending_starts_.begin(), pending_starts_.end(), by_creation);
  const std::size_t created_before = components_.size();
  for (std::size_t i = 0; i < pending_starts_.size(); ++i) {
    Component* c = pending_starts_[i];
    if (c == nullptr || c->started_ || c->destroyed_) continue;
    if (c->registry_index_ >= created_before) continue;
    if (!c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    RefreshRunnable(c);
    c->Start();
  }
  // What started, died or went inactive leaves the list; an inactive one
  // comes back when it is active and enabled again.
  std::erase_if(pending_starts_, [created_before](Component* c) {
    if (c == nullptr) return true;
    if (!c->started_ && !c->destroyed_ && (c->registry_index_ >= created_before || c->IsActiveAndEnabled()))
      return false;
    c->pending_start_ = false;
    return true;
  });
}

// One hook on every started, active and enabled component whose type
// overrides it, in creation order. Components created during the pass join
// the next one. Each run goes to its runner: a long stretch of one type to
// that type's, which calls its hook directly; the mixed entries between to
// the plain one. Entries and runs are only added during a pass (compaction
// waits for the frame's end), so an index stays the component it was; a run
// that grew past the pass's end is cut back.
template <int Hook>
void World::RunPass() {
  HookPass& pass = passes_[Hook];
  const std::size_t n = pass.runnable.size();
  for (std::size_t r = 0; r < pass.runs.size(); ++r) {
    const HookPass::Run run = pass.runs[r];
    if (run.begin >= n) break;
    run.runner(pass.runnable, run.begin, std::min<std::size_t>(run.end, n));
  }
}

// Appends an entry of the type whose runner is `runner`. The entry joins the
// last run, unless it ends a stretch of kTypeRunLength entries of its type
// at the end of a mixed run: then the stretch leaves it and becomes a run of
// its own. A call per run costs about what calling one hook through its
// table does, so only a long stretch gains by its own runner.
void World::HookPass::AddToRuns(std::uint32_t slot, PassRunner runner, PassRunner plain) {
  if (runner != stretch_runner) {
    stretch_runner = runner;
    stretch_begin = slot;
  }
  if (!runs.empty() && runs.back().runner == runner) {
    runs.back().end = slot + 1;
    return;
  }
  if (slot + 1 - stretch_begin >= kTypeRunLength) {
    if (!runs.empty() && runs.back().begin == stretch_begin)
      runs.pop_back();
    else if (!runs.empty())
      runs.back().end = stretch_begin;
    runs.push_back({stretch_begin, slot + 1, runner});
  } else if (!runs.empty() && runs.back().runner == plain) {
    runs.back().end = slot + 1;
  } else {
    runs.push_back({slot, slot + 1, plain});
  }
}

void World::RunFixedStep() {
  time_.fixed_step_count++;
  time_.fixed_time += time_.fixed_delta;
  time_.in_fixed_step = true;
  RunPass<0>();
  TickRoutines(Routine::Phase::FixedStep);
  time_.in_fixed_step = false;
}

// A routine that throws (from its body, or from a condition it waits on)
// is logged with its owner and stopped; the World runs on.
void World::ReportRoutineFailure(const Component* owner, std::exception_ptr error) {
  std::string line = "routine";
  if (owner) {
    line += " of object '" + owner->object().Path() + "'";
    if (!owner->TypeName().empty()) line += " (component '" + owner->TypeName() + "')";
  }
  line += " failed";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& ex) {
    line += std::string(": ") + ex.what();
  } catch (...) {
  }
  log_.Error(line + "; it is stopped");
}

void World::TickRoutines(Routine::Phase phase) {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (routines_[i].stopped) continue;
    // Tick through a local handle copy: the list may grow (and move) while the routine runs.
    Routine moved = std::move(routines_[i].routine);
    bool done = false;
    std::exception_ptr error;
    try {
      done = moved.Tick(phase);
      error = moved.Error();
    } catch (...) {
      error = std::current_exception();
    }
    if (error) {
      ReportRoutineFailure(routines_[i].owner, error);
      done = true;
    }
    routines_[i].routine = std::move(moved);
    if (done) routines_[i].stopped = true;
  }
}

void World::Frame(double real_seconds) {
  if (real_seconds < 0 || std::isnan(real_seconds)) real_seconds = 0;
  time_.frame_count++;
  RunFrameWork(FrameStage::Begin);
  // 1. Pending loads.
  CompletePendingLoads();
  // 2. Time and fixed steps.
  time_.unscaled_delta = real_seconds;
  time_.unscaled_time += real_seconds;
  time_.delta = real_seconds * time_.time_scale;
  time_.time += time_.delta;
  RunPendingStarts();
  fixed_accumulator_ += time_.delta;
  int steps = static_cast<int>(std::floor((fixed_accumulator_ + 1e-9) / time_.fixed_delta));
  if (steps > 0) fixed_accumulator_ -= steps * time_.fixed_delta;
  if (fixed_accumulator_ < 0) fixed_accumulator_ = 0;
  if (time_.max_fixed_steps_per_frame > 0 && steps > time_.max_fixed_steps_per_frame) {
    steps = time_.max_fixed_steps_per_frame;  // a long hitch is clamped
    fixed_accumulator_ = 0;
  }
  for (int s = 0; s < steps; ++s) RunFixedStep();
  // 3. Start, Update.
  RunPendingStarts();
  RunPass<1>();
  // 4. Routines waiting for a frame, seconds or a condition.
  TickRoutines(Routine::Phase::Frame);
  // 5. LateUpdate, then tweens and animation.
  RunPass<2>();
  for (FrameStage stage : {FrameStage::Late, FrameStage::Poll, FrameStage::Draw}) RunFrameWork(stage);
  // 6. Routines waiting for the end of the frame.
  time_.end_of_frame = time_.frame_count;
  TickRoutines(Routine::Phase::EndOfFrame);
  time_.end_of_frame = 0;
  // 7. End-of-frame destroys.
  FlushDestroys();
  Compact();
}

void World::RunFrameWork(FrameStage stage) {
  // Work added while the list is walked runs from the next frame on.
  const std::size_t n = frame_work_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (frame_work_[i].stage == stage && frame_work_[i].work) frame_work_[i].work();
}

void World::RunFrames(int n) {
  for (int i = 0; i < n; ++i) Frame(time_.fixed_delta);
}

void World::RunFixedSteps(int n) {
  if (time_.time_scale <= 0) {
    log_.Error("RunFixedSteps under time scale 0 runs no fixed step");
    return;
  }
  const std::int64_t target = time_.fixed_step_count + n;
  const int max_frames = static_cast<int>(std::ceil(n / time_.time_scale)) + 2;
  for (int i = 0; i < max_frames && time_.fixed_step_count < target; ++i) Frame(time_.fixed_delta);
}

bool World::RunUntil(const std::function<bool()>& pred, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (pred()) return true;
    Frame(time_.fixed_delta);
  }
  return pred();
}

void World::SetApplicationPaused(bool paused) {
  for (std::size_t i = 0; i < pause_listeners_.size(); ++i)
    if (pause_listeners_[i].owner) pause_listeners_[i].fn(paused);
  std::erase_if(pause_listeners_, [](const PauseListener& l) { return !l.owner; });
}

void World::AddPauseListener(Component* c, std::function<void(bool)> fn) {
  pause_listeners_.push_back({Ref<Component>(c), std::move(fn)});
}

int World::AddFrameWork(FrameStage stage, std::function<void()> work) {
  const int id = next_frame_work_id_++;
  frame_work_.push_back({id, stage, std::move(work)});
  return id;
}

// Only clears the entry: the list may be being walked; it is compacted at the end of the frame.
void World::RemoveFrameWork(int id) {
  for (auto& w : frame_work_)
    if (w.id == id) w.work = nullptr;
}

// ---- Routines ----------------------------------------------------------------

RoutineId World::StartRoutine(Component* owner, Routine routine) {
  // The first part has run already; a throw there ended the routine.
  if (auto e = routine.Error()) {
    ReportRoutineFailure(owner, e);
    return 0;
  }
  if (!routine.Valid() || routine.Done()) return 0;
  if (owner && !owner->IsActiveAndEnabled()) {
    log_.Warning("routine not started: its component '" + owner->TypeName() + "' is inactive");
    return 0;
  }
  routine.AttachTime(&time_);
  const RoutineId id = next_routine_id_++;
  routines_.push_back({id, owner, std::move(routine)});
  return id;
}

void World::StopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e.id == id) e.stopped = true;
}

void World::StopRoutines(const Component* owner) {
  for (auto& e : routines_)
    if (e.owner == owner) e.stopped = true;
}

}  // namespace engine
