/*
 * Tells a TypeRegistry which UI component types there are and which members of each are exposed as
 * named fields. Each type goes through Register, which gives a builder, and chained Field calls
 * pair a name with a member pointer. Fields shared by graphics, selectables and buttons come from
 * the helper templates in the header, so a derived type adds only its own. No state is kept here
 * between calls: the result lives in the registry passed in.
 */
#include "engine/ui/UiEngineTypes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TabGroup.h"
#include "engine/ui/TweenAnimation.h"

namespace engine {

void RegisterUiEngineTypes(TypeRegistry& types) {
  // The name strings stand apart from the C++ identifiers: renaming a member leaves its registered
  // name as it was until the string is edited too.
  types.Register<RectTransform>("RectTransform")
      .Field("anchor_min", &RectTransform::anchor_min)
      .Field("anchor_max", &RectTransform::anchor_max)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchored_position", &RectTransform::anchored_position)
      .Field("size_delta", &RectTransform::size_delta);
  // UiSystem sorts on this field again before it dispatches touches, so a value changed at run
  // time moves the canvas in front or behind without a new registration.
  types.Register<Canvas>("Canvas").Field("sort_order", &Canvas::sort_order);
  types.Register<CanvasScaler>("CanvasScaler")
      .Field("ui_scale_mode", &CanvasScaler::ui_scale_mode)
      .Field("reference_resolution", &CanvasScaler::reference_resolution)
      .Field("match_width_or_height", &CanvasScaler::match_width_or_height)
      .Field("scale_factor", &CanvasScaler::scale_factor);
  // UiSystem reads blocks_raycasts in its hit test: when it is false on an enabled group, the
  // whole subtree is skipped for touches.
  types.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocks_raycasts", &CanvasGroup::blocks_raycasts);

  auto image = types.Register<Image>("Image");
  // The helper takes the builder by non-const reference, hence the named variable, and returns it
  // so the chain can go on. It adds color and raycast_target first.
  AddGraphicFields(image)
      .Field<std::string>("sprite", &Image::sprite)
      .Field<Image::Type>("type", &Image::type)
      .Field<Image::FillMethod>("fill_method", &Image::fill_method)
      .Field<int>("fill_origin", &Image::fill_origin)
      .Field<float>("fill_amount", &Image::fill_amount);
  auto text = types.Register<Text>("Text");
  AddGraphicFields(text)
      .Field<std::string>("text", &Text::text)
      .Field<int>("font_size", &Text::font_size)
      .Field<Text::Alignment>("alignment", &Text::alignment);

  auto button = types.Register<Button>("Button");
  // AddButtonFields calls AddSelectableFields itself, so a button gets five selectable fields and
  // five events; calling both here would add the first five twice.
  AddButtonFields(button);
  auto toggle = types.Register<Toggle>("Toggle");
  AddSelectableFields(toggle)
      .Field<bool>("is_on", &Toggle::is_on)
      .Field<Ref<SceneObject>>("graphic", &Toggle::graphic)
      .Field<Ref<ToggleGroup>>("group", &Toggle::group)
      .Field<DesignerEvent>("on_value_changed", &Toggle::on_value_changed);
  types.Register<ToggleGroup>("ToggleGroup").Field("allow_switch_off", &ToggleGroup::allow_switch_off);
  auto slider = types.Register<Slider>("Slider");
  AddSelectableFields(slider)
      .Field<Slider::Direction>("direction", &Slider::direction)
      .Field<float>("min_value", &Slider::min_value)
      .Field<float>("max_value", &Slider::max_value)
      .Field<bool>("whole_numbers", &Slider::whole_numbers)
      .Field<float>("value", &Slider::value)
      .Field<Ref<RectTransform>>("fill_rect", &Slider::fill_rect)
      .Field<Ref<RectTransform>>("handle_rect", &Slider::handle_rect)
      .Field<DesignerEvent>("on_value_changed", &Slider::on_value_changed);
  auto dropdown = types.Register<Dropdown>("Dropdown");
  AddSelectableFields(dropdown)
      .Field<std::vector<std::string>>("options", &Dropdown::options)
      .Field<int>("value", &Dropdown::value)
      .Field<Ref<Text>>("caption_text", &Dropdown::caption_text)
      .Field<float>("item_height", &Dropdown::item_height)
      .Field<DesignerEvent>("on_value_changed", &Dropdown::on_value_changed);
  types.Register<ScrollView>("ScrollView")
      .Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical);
  types.Register<RecyclingList>("RecyclingList")
      .Field("item_template", &RecyclingList::item_template)
      .Field("item_height", &RecyclingList::item_height)
      .Field("spacing", &RecyclingList::spacing);
  // Same five fields as in TabGroup::Describe; a new one belongs in both lists to keep them in
  // step.
  types.Register<TabGroup>("TabGroup")
      .Field("tabs", &TabGroup::tabs)
      .Field("pages", &TabGroup::pages)
      .Field("selected_marks", &TabGroup::selected_marks)
      .Field("index", &TabGroup::index)
      .Field("on_changed", &TabGroup::on_changed);
  // The 17 fields match those in TweenAnimation::Describe. made_ and handle_ are left out, being
  // run-time state that Make sets.
  types.Register<TweenAnimation>("TweenAnimation")
      .Field("kind", &TweenAnimation::kind)
      .Field("target", &TweenAnimation::target)
      .Field("duration", &TweenAnimation::duration)
      .Field("delay", &TweenAnimation::delay)
      .Field("ease", &TweenAnimation::ease)
      .Field("loops", &TweenAnimation::loops)
      .Field("loop_type", &TweenAnimation::loop_type)
      .Field("end_value", &TweenAnimation::end_value)
      .Field("end_alpha", &TweenAnimation::end_alpha)
      .Field("end_color", &TweenAnimation::end_color)
      .Field("is_from", &TweenAnimation::is_from)
      .Field("auto_play", &TweenAnimation::auto_play)
      .Field("auto_kill", &TweenAnimation::auto_kill)
      .Field("unscaled", &TweenAnimation::unscaled)
      .Field("id", &TweenAnimation::id)
      .Field("on_complete", &TweenAnimation::on_complete)
      .Field("on_rewind", &TweenAnimation::on_rewind);
}

}  // namespace engine
