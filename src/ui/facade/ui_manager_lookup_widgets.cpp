// The typed getters of the widgets and layouts. Each kind is a template of its own to compile, so the
// typed getters are kept apart from the other lookups, in two files.
#include "ui/facade/ui_manager_lookup.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/image.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/loop_scroll_rect.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/scrollbar.h"
#include "engine/canvas/selectable.h"
#include "engine/canvas/slider.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text.h"
#include "reflect/builder.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/better_scroll_views.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/click_scoller_view.h"
#include "ui/widgets/custom_dropdown.h"
#include "ui/widgets/glimo_image.h"
#include "ui/widgets/item_animator_controller.h"
#include "ui/widgets/kagu_button_with_cd.h"
#include "ui/widgets/kagu_content_size_fitter_immediate.h"
#include "ui/widgets/kagu_dragable_control.h"
#include "ui/widgets/kagu_list_view.h"
#include "ui/widgets/kagu_loop_list_view.h"
#include "ui/widgets/layout_components.h"
#include "ui/widgets/outline_opt.h"
#include "ui/widgets/scratch_card.h"
#include "ui/widgets/scroll_id.h"
#include "ui/widgets/scroll_rect_center.h"
#include "ui/widgets/simple_countdown_time.h"
#include "ui/widgets/tab_button.h"
#include "ui/widgets/ui_identifier.h"

namespace VUSK::UI {

// Supplies typed getters for widgets and layouts, as functions for C++ callers and as rows of the
// script-facing method table. The lookups themselves are done by shared templates; the code here
// only chooses the type and the name. The Image getter passes its three arguments on unchanged,
// but the table binds the same name straight to GetTyped<engine::Image>, so a call through the
// table does not run the C++ function. The LevelMgr getter is bound by its own address, so both
// kinds of caller share one body. No state is kept between calls.
reflect::Ref<engine::Image> UIManagerLookup::Vello_GetKAGUImage(const reflect::Value& go,
                                                                std::string_view path,
                                                                bool bNotFoundLogError) {
  return GetTyped<engine::Image>(go, path, bNotFoundLogError);
}

// Has no path parameter, unlike the Image getter above: the caller gives only the object and the
// log flag, and the path argument of the shared children lookup is filled in here.
reflect::Ref<LevelMgr> UIManagerLookup::Vello_GetKAGULevelMgrInChild(const reflect::Value& go,
                                                                     bool bNotFoundLogError) {
  // The hook receives this function's own address and its arguments in declaration order, ahead of
  // any work. A parameter added to the signature has to be added here as well.
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_GetKAGULevelMgrInChild, go, bNotFoundLogError);
  return _Vello_GetKAGUElementInChildren<LevelMgr>(go, "", bNotFoundLogError);
}

// Registers one name per row on the UIManager type. The address of a GetTyped instantiation
// carries T in its return type, so two similar components need two rows even when the lookup code
// is the same.
void UIManagerLookup::describe_typed_widgets(reflect::TypeBuilder<UIManager>& type) {
  type.method("Vello_GetKAGUCanvas", &GetTyped<engine::Canvas>);
  type.method("Vello_GetKAGUCanvasGroup", &GetTyped<engine::CanvasGroup>);
  type.method("Vello_GetKAGUText", &GetTyped<engine::Text>);
  type.method("Vello_GetKAGUImage", &GetTyped<engine::Image>);
  type.method("Vello_GetKAGURawImage", &GetTyped<engine::RawImage>);
  type.method("Vello_GetKAGUMask", &GetTyped<engine::Mask>);
  type.method("Vello_GetKAGUButton", &GetTyped<engine::Button>);
  // ButtonEx has a row beside engine::Button because the row's type decides which reference type
  // the caller gets back. The same holds for CustomDropdown beside engine::Dropdown.
  type.method("Vello_GetKAGUButtonEx", &GetTyped<ButtonEx>);
  type.method("Vello_GetKAGUToggle", &GetTyped<engine::Toggle>);
  type.method("Vello_GetKAGUToggleGroup", &GetTyped<engine::ToggleGroup>);
  type.method("Vello_GetKAGUSlider", &GetTyped<engine::Slider>);
  type.method("Vello_GetKAGUScrollbar", &GetTyped<engine::Scrollbar>);
  type.method("Vello_GetKAGUDropdown", &GetTyped<engine::Dropdown>);
  type.method("Vello_GetCustomDropdown", &GetTyped<CustomDropdown>);
  type.method("Vello_GetKAGUInputField", &GetTyped<engine::InputField>);
  type.method("Vello_GetKAGUScrollRect", &GetTyped<engine::ScrollRect>);
  type.method("Vello_GetKAGUTabButton", &GetTyped<TabButton>);
  type.method("Vello_GetKAGUTabButtonGroup", &GetTyped<TabButtonGroup>);
  type.method("Vello_GetKAGUScrollRectCenter", &GetTyped<ScrollRectCenter>);
  type.method("Vello_GetLoopScrollRect", &GetTyped<engine::LoopScrollRect>);
  type.method("Vello_GetClickScollerView", &GetTyped<ClickScollerView>);
  type.method("Vello_GetKAGUVerticalLayoutGroup", &GetTyped<engine::VerticalLayoutGroup>);
  type.method("Vello_GetKAGURectTransform", &GetTyped<engine::RectTransform>);
  type.method("Vello_GetKAGUOutline", &GetTyped<engine::Outline>);
  type.method("Vello_GetKAGUShadow", &GetTyped<engine::Shadow>);
  // OutlineOpt is a different type from the engine::Outline registered two rows up. The similarly
  // named OutlineOptShadow and ThickOutlineOpt are registered in describe_typed_effects.
  type.method("Vello_GetOutlineOpt", &GetTyped<OutlineOpt>);
  type.method("Vello_GetKAGUContentSizeFitter", &GetTyped<engine::ContentSizeFitter>);
  type.method("Vello_GetKAGULayoutElement", &GetTyped<engine::LayoutElement>);
  type.method("Vello_GetKAGUHorizontalLayoutGroup", &GetTyped<engine::HorizontalLayoutGroup>);
  type.method("Vello_GetKAGUCamera", &GetTyped<engine::Camera>);
  type.method("Vello_GetKAGUGridLayoutGroup", &GetTyped<engine::GridLayoutGroup>);
  type.method("Vello_GetGlimoImage", &GetTyped<GlimoImage>);
  // Buttons, drag controls and small widgets.
  type.method("Vello_GetKAGUButtonWithCD", &GetTyped<KAGUButtonWithCD>);
  type.method("Vello_GetKAGUDragableControl", &GetTyped<KAGUDragableControl>);
  type.method("Vello_GetSimpleCountdownTime", &GetTyped<SimpleCountdownTime>);
  // Binds the hooked function above, not a GetTyped instantiation, so this name takes two
  // arguments from a script where the GetTyped rows take three.
  type.method("Vello_GetKAGULevelMgrInChild", &Vello_GetKAGULevelMgrInChild);
  // The recycling lists and their rows' item tags.
  type.method("Vello_GetKAGULoopListView", &GetTyped<KAGULoopListView>);
  type.method("Vello_GetScrollID", &GetTyped<ScrollID>);
  // BetterListView, BetterGridView, KAGULoopListView and KAGUListView are four separate types with
  // close names. A list built on one of them has to be fetched through the row of that same type.
  type.method("Vello_GetKAGUBetterListView", &GetTyped<BetterListView>);
  type.method("Vello_GetKAGUBetterGridView", &GetTyped<BetterGridView>);
  // Short lists and their rows' entry animators.
  type.method("Vello_GetKAGUListView", &GetTyped<KAGUListView>);
  // Registered under the base type, so the caller gets a reference typed as
  // ItemAnimatorControllerBase; the next row gives the vertical controller under its own type.
  type.method("Vello_GetItemAnimatorControllerBase", &GetTyped<ItemAnimatorControllerBase>);
  type.method("Vello_GetKAGUItemAnimatorControllerVertical", &GetTyped<ItemAnimatorControllerVertical>);
  // The registered name and the bound type, UIEraserTexture, differ here, so a search for one does
  // not find the other.
  type.method("Vello_GetKAGUEraserTexture", &GetTyped<UIEraserTexture>);
  type.method("Vello_GetKAGUListItemAnimatorController", &GetTyped<KAGUListItemAnimatorController>);
  // A different component from the engine::ContentSizeFitter registered as
  // Vello_GetKAGUContentSizeFitter; the two names differ only by the ending.
  type.method("Vello_GetKAGUContentSizeFitterImmediate", &GetTyped<KAGUContentSizeFitterImmediate>);
  // Layouts of our own.
  type.method("Vello_GetKAGUAutoCalcSizeDelta", &GetTypedLogged<AutoCalcSizeDelta>);
  // This row and the one above use GetTypedLogged where the rest of the table uses GetTyped. Keep
  // that template when touching either row, since swapping it changes which lookup runs.
  type.method("Vello_GetKAGUAutoLayoutBackground", &GetTypedLogged<AutoLayoutBackground>);
}

}  // namespace VUSK::UI
