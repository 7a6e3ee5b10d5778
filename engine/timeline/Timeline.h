#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

// One activation span of a timeline: its target is on while start <= t < end
// and off otherwise. In a template:
// {"target": "Shaker", "component": "SkillCameraShaker", "start": 0.5, "end": 1.0}.
struct TimelineSpan {
  std::string target;     // object path from the timeline's object ("" or "." itself)
  std::string component;  // type name of a component on the target; empty: the object itself
  double start = 0;       // seconds
  double end = 0;         // seconds; the span is off again from here

  static auto Fields() {
    return std::make_tuple(Field("target", &TimelineSpan::target),
                           Field("component", &TimelineSpan::component), Field("start", &TimelineSpan::start),
                           Field("end", &TimelineSpan::end));
  }
};

// One event of a timeline: its calls run once when the evaluated time first
// reaches its time. {"time": 0.25, "event": {"calls": [...]}}.
struct TimelineMarker {
  double time = 0;
  DesignerEvent event;

  static auto Fields() {
    return std::make_tuple(Field("time", &TimelineMarker::time), Field("event", &TimelineMarker::event));
  }
};

// A timeline stepped by hand: its owner sets the time (Evaluate) and stops it
// (Stop) on a clock of its own; the timeline never advances by itself.
//
// Evaluate(t) turns every span's target on or off for t and runs the events
// whose time lies at or below t that have not run yet, in listed order (an
// earlier t makes the events after it run again when they are reached anew).
// Spans are resolved once, when the timeline starts (or at its first
// Evaluate, when that comes first; a timeline first evaluated is not put
// back to t = 0 by its start), and put in their state for t = 0; a span whose target or component is missing
// is a logged error naming the template and the path, and is left out. Stop raises the stopped event
// (designer calls, then the handlers code added) once; Evaluate after it still evaluates.
class Timeline : public Component {
 public:
  static void Describe(TypeBuilder<Timeline>& t);
  // Designer fields.
  std::vector<TimelineSpan> spans;
  std::vector<TimelineMarker> events;
  double duration = 0;  // seconds; the owner stops the timeline once its time reaches it
  DesignerEvent stopped;

  void Start() override;

  void Evaluate(double t);
  double Time() const { return time_; }
  void Stop();
  bool IsStopped() const { return is_stopped_; }
  // Spans whose target was found (the others were logged and left out).
  std::size_t BoundSpanCount() const { return bound_.size(); }

 private:
  struct Bound {
    std::size_t span = 0;
    Ref<SceneObject> object;   // the target when the span names no component
    Ref<Component> component;  // else the component
  };
  void Bind();
  void ApplySpans(double t);

  std::vector<Bound> bound_;
  std::vector<bool> fired_;
  bool bound_done_ = false;
  bool is_stopped_ = false;
  double time_ = 0;
};

}  // namespace engine
