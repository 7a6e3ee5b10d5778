#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/tween/Tween.h"

namespace engine {

// The root of a tree of widgets drawn over the screen. Its rectangle is the
// whole screen in canvas units (screen pixels divided by the scale factor of
// a CanvasScaler on the same object, else 1); canvas units are centred on
// the canvas object. Canvases with a higher sort_order lie on top; inside a
// canvas, later siblings lie on top of earlier ones. A canvas inside another
// canvas's tree is a canvas of its own.
class Canvas : public Component {
 public:
  static void Describe(TypeBuilder<Canvas>& t);
  int sort_order = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Vec2 Size() const;
  float ScaleFactor() const;
  // Screen pixels (origin lower left) to canvas units (origin at the centre), and back.
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
};

// Scales a canvas with the screen: the reference resolution is fitted by
// width (match 0), by height (match 1) or a blend of the two in log space.
class CanvasScaler : public Component {
 public:
  static void Describe(TypeBuilder<CanvasScaler>& t);
  enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  ScaleMode ui_scale_mode = ScaleMode::ScaleWithScreenSize;
  Vec2 reference_resolution{640, 960};
  float match_width_or_height = 0;  // 0 width .. 1 height
  float scale_factor = 1;           // ConstantPixelSize only

  // Screen pixels per canvas unit for the current screen.
  float ScaleFactor() const;
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
  // Change the fitting; the canvas's widgets are laid out again.
  void SetReferenceResolution(Vec2 reference);
  void SetMatchWidthOrHeight(float match);
};

// Fades a whole tree and switches its touch reception and interaction.
class CanvasGroup : public Component, public ColorTarget {
 public:
  static void Describe(TypeBuilder<CanvasGroup>& t);
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;

  Color TweenColor() const override { return Color{1, 1, 1, alpha}; }
  void SetTweenColor(Color c) override { alpha = c.a; }
};

}  // namespace engine
