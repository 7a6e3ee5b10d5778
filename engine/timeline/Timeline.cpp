/*
 * Switches objects and components on or off and fires events for a time that the caller supplies.
 * Bind resolves the span targets once, from Start or the first Evaluate, whichever comes first;
 * ApplySpans then sets each bound target for a given time. Evaluate applies the spans before it
 * runs events, so an event's calls see the targets already switched.
 */
#include "engine/timeline/Timeline.h"

#include <string>

#include "engine/codec/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "engine/resource/Template.h"

namespace engine {

namespace {
// The template the object was instantiated from, or its path when none.
std::string SourceOf(const SceneObject& o) {
  // The walk begins at the object itself, so with nested templates the innermost one is named.
  for (const SceneObject* p = &o; p != nullptr; p = p->parent())
    if (p->Origin()) return "template '" + p->Origin()->path + "'";
  return "object '" + o.Path() + "'";
}
}  // namespace

void Timeline::Start() {
  if (bound_done_) return;
  Bind();
  // Only the spans are set here; an event at time 0 waits for the first Evaluate.
  ApplySpans(0);
}

void Timeline::Bind() {
  if (bound_done_) return;
  bound_done_ = true;
  fired_.assign(events.size(), false);
  bound_.reserve(spans.size());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const TimelineSpan& s = spans[i];
    SceneObject* target = (s.target.empty() || s.target == ".") ? &object() : object().Find(s.target);
    if (target == nullptr) {
      world().log().Error("Timeline: " + SourceOf(object()) + ": span " + std::to_string(i) +
                          " names no object at '" + s.target + "'; the span is left out");
      continue;
    }
    Bound b;
    // Kept as an index into spans, which ApplySpans uses unchecked. Later edits to a span's start
    // or end take effect, but removing or reordering spans after binding would break the match.
    b.span = i;
    if (s.component.empty()) {
      b.object.Reset(target);
    } else {
      Component* found = nullptr;
      for (const auto& c : target->components())
        if (c->TypeName() == s.component && !c->IsBeingDestroyed()) {
          found = c.get();
          break;
        }
      if (found == nullptr) {
        world().log().Error("Timeline: " + SourceOf(object()) + ": span " + std::to_string(i) +
                            " finds no '" + s.component + "' on '" + s.target + "'; the span is left out");
        continue;
      }
      b.component.Reset(found);
    }
    bound_.push_back(std::move(b));
  }
}

void Timeline::ApplySpans(double t) {
  for (const Bound& b : bound_) {
    const TimelineSpan& s = spans[b.span];
    const bool on = s.start <= t && t < s.end;
    // At most one of the two references was set by Bind. When neither gives an object, the span is
    // passed over.
    if (SceneObject* o = b.object.Get()) {
      if (o->activeSelf() != on) o->SetActive(on);
    } else if (Component* c = b.component.Get()) {
      if (c->enabled() != on) c->SetEnabled(on);
    }
  }
}

void Timeline::Evaluate(double t) {
  Bind();
  if (fired_.size() != events.size()) fired_.assign(events.size(), false);
  // Going back from 2.0 to 0.5 clears the flag of an event at 1.0 but keeps that of one at 0.5,
  // which does not run again.
  if (t < time_)
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i].time > t) fired_[i] = false;
  time_ = t;
  ApplySpans(t);
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (fired_[i] || events[i].time > t) continue;
    // Marked before the call, so an event that itself calls Evaluate does not run a second time.
    fired_[i] = true;
    events[i].event.Invoke(object());
  }
}

void Timeline::Stop() {
  if (is_stopped_) return;
  // Set before the event is raised, so a handler that calls Stop again returns at once.
  is_stopped_ = true;
  stopped.Invoke(object());
}

void Timeline::Describe(TypeBuilder<Timeline>& t) {
  t.Field("spans", &Timeline::spans)
      .Field("events", &Timeline::events)
      .Field("duration", &Timeline::duration)
      .Field("stopped", &Timeline::stopped);
}

}  // namespace engine
