/*
 * Keeps the list of reported touches, which Press, Move, Release and Cancel change and EndFrame
 * ages at the Draw stage. With multi-touch off, fingers that may not be reported wait in held_; an
 * id is in touches_ or in held_, not in both. The release of a touch that has only just begun
 * waits in release_next_frame_ until EndFrame applies it. The screen size and safe area are kept
 * here as well, and setting either raises screen_version_.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"

namespace engine {

Input::Input(World& world) : world_(world) {
  touches_.reserve(10);
  release_next_frame_.reserve(10);
  held_.reserve(10);
  // The callback captures this, so the registration must not outlive the object; the destructor
  // removes it by the id kept here.
  frame_work_id_ = world.AddFrameWork(FrameStage::Draw, [this] { EndFrame(); });
}

Input::~Input() { world_.RemoveFrameWork(frame_work_id_); }

Input& Input::Of(World& world) { return world.State<Input>(); }

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    world_.log().Error("input: touch index " + std::to_string(index) + " outside 0.." +
                       std::to_string(touchCount()));
    // The caller gets a reference, so it has to name a member and not a local value.
    return missing_;
  }
  return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int id) const {
  for (const Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

// The pointer reaches into touches_, so it must not be kept across a change to the list. Ended and
// canceled touches are found too until EndFrame drops them, hence the phase checks in the callers.
Touch* Input::Find(int id) {
  for (Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

Touch* Input::FindHeld(int id) {
  for (Touch& t : held_)
    if (t.id == id) return &t;
  return nullptr;
}

void Input::SetMultiTouchEnabled(bool on) {
  if (on == multi_touch_) return;
  multi_touch_ = on;
  if (on) {
    for (const Touch& h : held_) touches_.push_back(Touch{h.id, TouchPhase::Began, h.position, {}});
    held_.clear();
    return;
  }
  // The first touch keeps its place even when it has already ended; held fingers then wait until
  // EndFrame has emptied the list.
  if (touches_.size() <= 1) return;
  for (std::size_t i = 1; i < touches_.size(); ++i) {
    const Touch& t = touches_[i];
    std::erase(release_next_frame_, t.id);
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      held_.push_back(Touch{t.id, TouchPhase::Began, t.position, {}});
  }
  touches_.resize(1);
}

void Input::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) {
    world_.log().Error("input: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                       " refused");
    return;
  }
  screen_width_ = width;
  screen_height_ = height;
  // A new size discards any earlier safe area, so SetSafeArea has to come after this call.
  safe_area_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  ++screen_version_;
}

void Input::SetSafeArea(Rect area) {
  safe_area_ = area;
  ++screen_version_;
}

void Input::Press(int id, Vec2 position) {
  if (Touch* t = Find(id)) {
    if (t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
      world_.log().Warning("input: touch " + std::to_string(id) + " pressed while down; taken as a move");
      Move(id, position);
      return;
    }
    // The id ended this frame: the new touch starts on the next one.
    world_.log().Warning("input: touch " + std::to_string(id) + " pressed in the frame it ended; ignored");
    return;
  }
  if (Touch* h = FindHeld(id)) {
    world_.log().Warning("input: touch " + std::to_string(id) + " pressed while down; taken as a move");
    h->position = position;
    return;
  }
  // An ended touch still fills the one place until EndFrame removes it, so a new finger waits
  // behind it too.
  if (!multi_touch_ && !touches_.empty()) {
    held_.push_back(Touch{id, TouchPhase::Began, position, {}});
    return;
  }
  touches_.push_back(Touch{id, TouchPhase::Began, position, {}});
}

void Input::Move(int id, Vec2 position) {
  if (Touch* h = FindHeld(id)) {
    h->position = position;
    return;
  }
  Touch* t = Find(id);
  if (t == nullptr || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
    world_.log().Warning("input: move of touch " + std::to_string(id) + " that is not down");
    return;
  }
  // Several moves in one frame add up: from x 10 to 13 and then to 18 gives a delta of 3 + 5 = 8.
  // The old position is needed here, so it is overwritten only afterwards.
  t->delta = t->delta + (position - t->position);
  t->position = position;
  // Began survives a move, or the frame would not see the touch start.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::Release(int id) {
  if (FindHeld(id) != nullptr) {
    std::erase_if(held_, [id](const Touch& h) { return h.id == id; });
    return;
  }
  Touch* t = Find(id);
  if (t == nullptr || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
    world_.log().Warning("input: release of touch " + std::to_string(id) + " that is not down");
    return;
  }
  // Ending the touch now would overwrite Began before a frame saw it. Pressed and released before
  // frame 5, it is Began in 5, Ended in 6 and gone in 7.
  if (t->phase == TouchPhase::Began) {
    if (std::find(release_next_frame_.begin(), release_next_frame_.end(), id) == release_next_frame_.end())
      release_next_frame_.push_back(id);
    return;
  }
  t->phase = TouchPhase::Ended;
  t->delta = {};
}

void Input::Cancel(int id) {
  std::erase_if(held_, [id](const Touch& h) { return h.id == id; });
  Touch* t = Find(id);
  if (t == nullptr) return;
  // Unlike a release, a cancel takes effect at once, even on a touch that has just begun.
  t->phase = TouchPhase::Canceled;
  t->delta = {};
  std::erase(release_next_frame_, id);
}

void Input::EndFrame() {
  // Finished touches leave before the queued releases are applied; in the other order a touch
  // ended below would be dropped before a frame could see it.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.delta = {};
    const bool release =
        std::find(release_next_frame_.begin(), release_next_frame_.end(), t.id) != release_next_frame_.end();
    t.phase = release ? TouchPhase::Ended : TouchPhase::Stationary;
  }
  release_next_frame_.clear();
  // With one touch reported, the next finger still down takes the free place.
  if (!multi_touch_ && touches_.empty() && !held_.empty()) {
    // A copy, because the erase on the next line destroys the element.
    const Touch next = held_.front();
    held_.erase(held_.begin());
    touches_.push_back(Touch{next.id, TouchPhase::Began, next.position, {}});
  }
}

}  // namespace engine
