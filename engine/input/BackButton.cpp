/*
 * Stamps each press with the number of the coming frame, so WasPressed holds during that frame
 * alone.
 */
#include "engine/input/BackButton.h"

#include "engine/core/World.h"

namespace engine {

void BackButton::Press() {
  seen_frame_ = world_.time().frame_count + 1;
  ++presses_;
}

bool BackButton::WasPressed() const { return world_.time().frame_count == seen_frame_; }

}  // namespace engine
