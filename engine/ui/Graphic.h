#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/tween/Tween.h"

namespace engine {

class RectTransform;

// A drawable widget: a colour and whether touches hit its rectangle.
class Graphic : public Component, public ColorTarget {
 public:
  static void Describe(TypeBuilder<Graphic>& t);
  Color color{1, 1, 1, 1};
  bool raycast_target = true;
  // Set by the selectable that uses this graphic (pressed or disabled look);
  // the drawn colour is color times tint.
  Color tint{1, 1, 1, 1};

  void Awake() override;
  RectTransform* rect() const;
  Color DrawnColor() const;

  Color TweenColor() const override { return color; }
  void SetTweenColor(Color c) override { color = c; }
};

// A sprite, or a part of it: with image_type Filled, fill_amount (0..1) is the
// part shown, from the side fill_origin names.
class Image : public Graphic {
 public:
  static void Describe(TypeBuilder<Image>& t);
  enum class Type : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fill_method = FillMethod::Horizontal;
  int fill_origin = 0;
  float fill_amount = 1;

  // Clamped into 0..1.
  void SetFillAmount(float amount);
};

// A line or block of text.
class Text : public Graphic {
 public:
  static void Describe(TypeBuilder<Text>& t);
  enum class Alignment : int {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };
  std::string text;
  int font_size = 24;
  Alignment alignment = Alignment::MiddleCenter;
};

}  // namespace engine
