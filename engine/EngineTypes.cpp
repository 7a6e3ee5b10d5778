/*
 * Ties component classes from animation, audio, drawing, timeline and UI to the text names the
 * type registry knows them by. A single function holds the whole list, so each class's header has
 * to be included here for its Add call to compile.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/draw/Camera.h"
#include "engine/draw/ImageEffect.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/draw/TileMap.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/AudioTimeline.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TabGroup.h"
#include "engine/ui/TweenAnimation.h"

namespace engine {

// Each name is a string literal of its own, so renaming a C++ class leaves its registered name as
// it was.
void RegisterEngineTypes(TypeRegistry& types) {
  types.Add<SpriteRenderer>("SpriteRenderer");
  types.Add<AudioSource>("AudioSource");
  types.Add<TileMap>("TileMap");
  types.Add<Camera>("Camera");
  types.Add<ParticleSystem>("ParticleSystem");
  types.Add<ImageEffect>("ImageEffect");
  // Animator lists its designer fields and its Play action in its own static Describe; a field
  // added there needs no change here.
  types.Add<Animator>("Animator");
  types.Add<RectTransform>("RectTransform");
  types.Add<Canvas>("Canvas");
  types.Add<CanvasScaler>("CanvasScaler");
  types.Add<CanvasGroup>("CanvasGroup");

  types.Add<Image>("Image");
  types.Add<Text>("Text");
  types.Add<Button>("Button");
  types.Add<Toggle>("Toggle");
  types.Add<ToggleGroup>("ToggleGroup");
  types.Add<Slider>("Slider");
  types.Add<Dropdown>("Dropdown");
  types.Add<ScrollView>("ScrollView");
  types.Add<RecyclingList>("RecyclingList");
  types.Add<TabGroup>("TabGroup");
  types.Add<TweenAnimation>("TweenAnimation");
  types.Add<Timeline>("Timeline");
  types.Add<AudioTimeline>("AudioTimeline");
}

}  // namespace engine
