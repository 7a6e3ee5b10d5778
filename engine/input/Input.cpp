#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"

namespace engine {

Input::Input(World& world) : world_(world) {
  touches_.reserve(10);
  release_next_frame_.reserve(10);
  frame_work_id_ = world.AddFrameWork(FrameStage::Draw, [this] { EndFrame(); });
}

Input::~Input() { world_.RemoveFrameWork(frame_work_id_); }

Input& Input::Of(World& world) { return world.State<Input>(); }

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    world_.log().Error("input: touch index " + std::to_string(index) + " outside 0.." +
                       std::to_string(touchCount()));
    return missing_;
  }
  return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int id) const {
  for (const Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

Touch* Input::Find(int id) {
  for (Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void Input::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) {
    world_.log().Error("input: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                       " refused");
    return;
  }
  screen_width_ = width;
  screen_height_ = height;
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
  touches_.push_back(Touch{id, TouchPhase::Began, position, {}});
}

void Input::Move(int id, Vec2 position) {
  Touch* t = Find(id);
  if (t == nullptr || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
    world_.log().Warning("input: move of touch " + std::to_string(id) + " that is not down");
    return;
  }
  t->delta = t->delta + (position - t->position);
  t->position = position;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::Release(int id) {
  Touch* t = Find(id);
  if (t == nullptr || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
    world_.log().Warning("input: release of touch " + std::to_string(id) + " that is not down");
    return;
  }
  if (t->phase == TouchPhase::Began) {
    if (std::find(release_next_frame_.begin(), release_next_frame_.end(), id) == release_next_frame_.end())
      release_next_frame_.push_back(id);
    return;
  }
  t->phase = TouchPhase::Ended;
  t->delta = {};
}

void Input::Cancel(int id) {
  Touch* t = Find(id);
  if (t == nullptr) return;
  t->phase = TouchPhase::Canceled;
  t->delta = {};
  std::erase(release_next_frame_, id);
}

void Input::EndFrame() {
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
}

}  // namespace engine
