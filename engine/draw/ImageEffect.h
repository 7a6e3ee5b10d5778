#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

// A full-screen image effect laid over the frame's picture: a kind the
// picture step knows by name ("broken_glass", "invert", "snow", ...) and a
// fade amount from 0 (invisible) to 1 (full). Plain drawing state: the effect
// is on while it is active and enabled, and then the drawing state lists it
// (Drawing::ImageEffectList); headless nothing is drawn.
class ImageEffect : public Component {
 public:
  static void Describe(TypeBuilder<ImageEffect>& t);
  // Designer fields.
  std::string kind;  // which effect; empty draws nothing
  float amount = 1;  // fade, read clamped to 0..1
  int order = 0;     // among the effects that are on, lower is applied first

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The fade clamped to 0..1 (a value that is not a number reads 0).
  float Amount() const;
  // Stores the clamped fade.
  void SetAmount(float value);
  bool IsOn() const { return IsActiveAndEnabled(); }
  // Switches the effect itself (its object's active flag is left alone).
  void SetOn(bool on) { SetEnabled(on); }

  // Creation order of the effect; breaks ties of order.
  std::uint64_t Sequence() const { return sequence_; }

 private:
  friend class Drawing;
  std::uint64_t sequence_ = 0;
  std::ptrdiff_t shown_index_ = -1;  // place in Drawing's effect list, -1 when off
};

}  // namespace engine
