// The colour, image and widget operations of the facade. Their failure messages are fixed texts, as
// script authors search their logs for them.
#include "ui/facade/ui_manager_styling.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/canvas/selectable.h"
#include "engine/render/material.h"
#include "engine/scene/transform.h"
#include "engine/text/text.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "reflect/table.h"
#include "scene/render_objects/html_color.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/auto_tree_layout_group.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/general_button_comp.h"
#include "ui/widgets/gradient_color.h"
#include "ui/widgets/head_comp.h"
#include "ui/widgets/kagu_sound_effect_unit.h"
#include "ui/widgets/layout_components.h"
#include "ui/widgets/outline_opt.h"
#include "ui/widgets/special_button_adapted_centered.h"

namespace VUSK::UI {

namespace {

/// The T a colour operation works on: the T itself, or the T on the object of a scene object or of
/// any other component.
template <class T>
reflect::Ref<T> own_or_beside(const reflect::Value& obj) {
  // A value that is no object, and an object value holding nothing, both give an empty reference,
  // so callers have a single check to make.
  if (obj.kind() != reflect::Value::Kind::Object || !obj.as_object()) return {};
  // The cast comes first so that a T passed directly is the one changed, even when its object
  // carries several; GetComponent would pick one by itself.
  if (auto found = obj.as_object().as<T>()) return found;
  const auto object = facade::scene_object(obj);
  return object ? object->GetComponent<T>() : reflect::Ref<T>();
}

/// The colour `text` writes, or none after logging the parse failure.
std::optional<engine::Color> parsed(const std::string& text) {
  // Reports the bad string once and returns none. It changes nothing itself, so each caller must
  // leave its target alone when it gets no colour.
  auto colour = ParseHtmlColor(text);
  if (!colour) D::LogError("TryParseHtmlString failed!!!!" + text);
  return colour;
}

/// The scene object `go` names, or none after logging `missing`, the operation's own text.
reflect::Ref<engine::SceneObject> checked(const reflect::Value& go, std::string_view missing) {
  // Logs and returns an empty reference instead of raising, so each caller has to return at once
  // when the result is empty.
  auto object = facade::scene_object(go);
  if (!object) D::LogError(std::string(missing));
  return object;
}

}  // namespace

void UIManagerStyling::Vello_KAGUModifyShadowColor(const reflect::Value& go, engine::Color col) {
  // Takes this function's address and its arguments in order. A change of name or parameters must
  // be repeated here and in `describe`.
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUModifyShadowColor, go, col);
  const auto object = checked(go, "GameObject in Vello_KAGUModifyShadowColor is null, please check!");
  if (!object) return;
  // Reaches each shadow on the object itself, not those on its children. An object without one is
  // left as it is and nothing is logged.
  for (const auto& shadow : object->GetComponents<engine::Shadow>()) shadow->set_effectColor(col);
}

void UIManagerStyling::Vello_KAGUModifyShadowDistance(const reflect::Value& go, int32_t x, int32_t y) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUModifyShadowDistance, go, x, y);
  const auto object = checked(go, "GameObject in Vello_KAGUModifyShadowDistance is null, please check!");
  if (!object) return;
  // The effect takes its distance as floats, so scripts can set whole units only: (2, -2) becomes
  // (2.0, -2.0).
  const engine::Vector2 distance(static_cast<float>(x), static_cast<float>(y));
  for (const auto& shadow : object->GetComponents<engine::Shadow>()) shadow->set_effectDistance(distance);
}

void UIManagerStyling::Vello_KAGUModifyOutlineOptColor(const reflect::Value& go, engine::Color col) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUModifyOutlineOptColor, go, col);
  const auto object = checked(go, "GameObject in Vello_KAGUModifyOutlineOptColor is null, please check!");
  if (!object) return;
  for (const auto& outline : object->GetComponents<OutlineOpt>()) outline->set_effectColor(col);
}

void UIManagerStyling::Vello_KAGUModifyOutlineOptColor2(const reflect::Value& go, const std::string& colStr) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUModifyOutlineOptColor2, go, colStr);
  const auto object = checked(go, "GameObject in Vello_KAGUModifyOutlineOptColor is null, please check!");
  if (!object) return;
  // Parsed once, ahead of the loop: an unreadable string logs one line however many outlines there
  // are, and none of them is changed.
  const auto colour = parsed(colStr);
  if (!colour) return;
  for (const auto& outline : object->GetComponents<OutlineOpt>()) outline->set_effectColor(*colour);
}

reflect::Ref<ScaleButton> UIManagerStyling::Vello_KAGUCreateButton(const reflect::Value& root,
                                                                   const std::string& name) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUCreateButton, root, name);
  // Tested before anything is created, so a bad root leaves no stray object in the scene. The
  // caller gets an empty reference and must check for it.
  const auto parent = facade::scene_object(root);
  if (!parent) {
    D::LogError("root is null");
    return {};
  }
  auto object = engine::SceneObject::Create(name);
  // Has to be added before the sound unit below, which looks for a button on its own object at the
  // moment it is added.
  auto button = object->AddComponent<ScaleButton>();
  // Switches off the colour, sprite and animation feedback of a selectable; the press shows
  // through the scaling of "ScalePivot" alone.
  button->set_transition(engine::Selectable::Transition::None);
  button->InitDefaultCurve();
  // Sits on the button's own object and not on the scaled child, so the area that takes the press
  // keeps its size while the content bounces.
  button->m_TargetGraphic = object->AddComponent<Empty4Raycast>();
  // Attached keeping its world orientation: under a turned root it stands upright on screen.
  auto& rect = object->transform().upgrade();
  rect.SetParent(&parent->transform(), true);
  // Keeping the world pose makes SetParent write a compensating local scale and position. Under a
  // root scaled by 2 the local scale would be 0.5; setting it to 1 lets the button follow the
  // root's scale. The rotation is the one part left as SetParent wrote it.
  rect.set_local_scale({1, 1, 1});
  rect.set_local_position({0, 0, 0});
  // Zero-sized and centred on the root: the scripts size it, or its layout does.
  rect.set_anchor_min({0.5f, 0.5f});
  rect.set_anchor_max({0.5f, 0.5f});
  rect.set_pivot({0.5f, 0.5f});
  // Offsets are measured from the anchors, so they are set after them. With both anchors on one
  // point, zero offsets mean no width and no height.
  rect.set_offset_min({0, 0});
  rect.set_offset_max({0, 0});
  // The unit hooks into the button on its own object as it is added; the target only records it.
  const auto sound = object->AddComponent<KAGUSoundEffectUnit>();
  sound->DestButton = button;
  sound->SoundType = "ButtonClick_Common";

  // A separate child for the visible content: the scripts put icons and texts under it, and
  // scaling it moves them all together.
  auto pivot = engine::SceneObject::Create("ScalePivot");
  auto& stretched = pivot->transform().upgrade();
  stretched.SetParent(&rect, true);
  stretched.set_local_scale({1, 1, 1});
  stretched.set_local_position({0, 0, 0});
  // Anchors on the parent's corners with zero offsets make the child exactly as large as the
  // button and keep it so: when a script sizes the button to 200 by 60, this becomes 200 by 60
  // too. The centred pivot makes it scale about its middle.
  stretched.set_anchor_min({0, 0});
  stretched.set_anchor_max({1, 1});
  stretched.set_pivot({0.5f, 0.5f});
  stretched.set_offset_min({0, 0});
  stretched.set_offset_max({0, 0});
  auto row = pivot->AddComponent<AutoHorizontalLayoutGroup>();
  row->set_childAlignment(engine::TextAnchor::MiddleCenter);
  // The row only places its children. With control and expansion both off, each child keeps the
  // size it was given, and spare width stays at the two ends instead of being shared out.
  row->set_childControlWidth(false);
  row->set_childControlHeight(false);
  row->set_childForceExpandWidth(false);
  row->set_childForceExpandHeight(false);
  // The pivot needs its parent and anchors first, and the button needs this call to know which
  // transform to scale.
  button->SetScaleTran(reflect::Ref<engine::Transform>(&stretched));
  return button;
}

void UIManagerStyling::Vello_SetSpecialButton(const reflect::Value& go, const std::string& owner,
                                              const std::string& btnImgPath, float btnW,
                                              const std::string& fontName, int32_t fontSize, int32_t OutlineW,
                                              const std::string& OutlineCol, const std::string& iconPath,
                                              float iconW, float iconH,
                                              const std::optional<std::string>& txt1,
                                              const std::optional<std::string>& txt2) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_SetSpecialButton, go, owner, btnImgPath, btnW, fontName,
                     fontSize, OutlineW, OutlineCol, iconPath, iconW, iconH, txt1, txt2);
  const auto object = facade::scene_object(go);
  if (!object) {
    D::LogError("go is null " + facade::trace());
    return;
  }
  // An object without this component is skipped without a log line, unlike a missing object.
  // SetButtonSetting takes the image path before the owner, the reverse of this method's own
  // parameters; both are strings, so the compiler would not notice a swap.
  if (const auto button = object->GetComponent<SpecialButtonAdaptedCentered>())
    button->SetButtonSetting(btnImgPath, owner, btnW, fontName, fontSize, OutlineW, OutlineCol, iconPath,
                             iconW, iconH, txt1, txt2);
}

namespace {

/// The integer at `key` of one tree entry; anything else raises, before the layout is touched.
int32_t tree_key(const reflect::Value& entry, const char* key) {
  // An entry that is no table becomes an empty value, which fits neither number kind below and so
  // ends in the same failure as a missing key.
  const reflect::Value v = entry.kind() == reflect::Value::Kind::Table
                               ? entry.as_table()->get(reflect::Value(key))
                               : reflect::Value();
  // A double holds each 32-bit integer exactly, so the limits are exact and the cast after
  // clamping cannot overflow: 3000000000 becomes 2147483647.
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (v.kind() == reflect::Value::Kind::Integer)
    return static_cast<int32_t>(std::clamp<double>(double(v.as_int()), lo, hi));
  // Whole numbers may arrive as floating point: 3.0 is taken as 3, while 3.5 differs from its
  // floor and fails. NaN equals nothing, itself included, so it fails too; an infinity passes the
  // test and is clamped to a limit.
  if (v.kind() == reflect::Value::Kind::Number && v.as_number() == std::floor(v.as_number()))
    return static_cast<int32_t>(std::clamp(v.as_number(), lo, hi));
  // This call must not return, as the function has no value to give after it.
  base::fail(base::FailureKind::Argument, "Vello_SetAutoTreeLayoutData: an entry has no integer \"{}\"", key);
}

}  // namespace

void UIManagerStyling::Vello_SetAutoTreeLayoutData(const reflect::Value& go,
                                                   const reflect::Ref<reflect::Table>& data) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_SetAutoTreeLayoutData, go, data);
  const auto object = facade::scene_object(go);
  if (!object) {
    D::LogError("go is null " + facade::trace());
    return;
  }
  const auto layout = object->GetComponent<AutoTreeLayoutGroup>();
  if (!layout) {
    D::LogError("no AutoTreeLayout Component" + facade::trace());
    return;
  }
  using Node = AutoTreeLayoutGroup::NodeData;
  // The map has no dependable order, so this list keeps the one in which the table was read. It
  // decides the order of children under a node and which root counts as the first.
  std::vector<reflect::Ref<Node>> nodes;  // in reading order
  std::unordered_map<int32_t, reflect::Ref<Node>> by_id;
  // A null table is accepted. It yields no nodes and therefore no root, and the method returns
  // below without touching the layout.
  if (data) {
    data->for_each([&](const reflect::Value&, const reflect::Value& entry) {
      auto node = reflect::make<Node>();
      node->Index = tree_key(entry, "Index");
      node->Id = tree_key(entry, "ID");
      node->ParentId = tree_key(entry, "NextChildId");
      // Nodes are found by id, so a second entry of an id would make its children's parent
      // ambiguous. Raising here is still harmless to the widget: the layout is not touched until
      // the whole table has been read.
      if (!by_id.emplace(node->Id, node).second)
        base::fail(base::FailureKind::Argument, "Vello_SetAutoTreeLayoutData: two entries of id {}",
                   node->Id);
      nodes.push_back(node);
    });
  }
  reflect::Ref<Node> root;
  // Linking needs a second pass because a child may be listed before its parent. With entries (ID
  // 2, parent 1) and (ID 1, parent 0), node 2 finds node 1 only once both are in the map; node 1
  // then becomes the root.
  for (const auto& node : nodes) {
    if (node->ParentId == 0) {
      // Only the first root is laid out; later ones are ignored together with everything below
      // them. As 0 marks a root, a node whose own id is 0 can never receive children.
      if (!root) root = node;
    } else if (const auto parent = by_id.find(node->ParentId); parent != by_id.end()) {
      // A node whose parent id is not in the table never gets here. It is dropped without a
      // message, and its own descendants are not shown either.
      parent->second->AddChild(node);
    }
  }
  // Without a root the widget keeps the tree it had, so an empty table does not clear it.
  if (!root) return;
  // The data goes in first, since Refresh lays out the tree the component holds at that time.
  layout->SetTreeData(root);
  layout->Refresh();
}

void UIManagerStyling::Vello_KAGUModifyOutlineOptWidth(const reflect::Value& go, int32_t width) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUModifyOutlineOptWidth, go, width);
  const auto object = checked(go, "GameObject in Vello_KAGUModifyOutlineOptWidth is null, please check!");
  if (!object) return;
  for (const auto& outline : object->GetComponents<OutlineOpt>()) outline->set_effectWidth(width);
}

reflect::Ref<OutlineOpt> UIManagerStyling::Vello_AddKAGUOutlineOpt(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_AddKAGUOutlineOpt, go);
  // Unlike its neighbours, this does not test `go` itself; the shared helper receives the value as
  // it came.
  return UIManagerLookup::_Vello_AddKAGUElement<OutlineOpt>(go);
}

void UIManagerStyling::Vello_KAGUModifyTextColor(const reflect::Value& obj, const std::string& colStr) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUModifyTextColor, obj, colStr);
  const auto text = own_or_beside<engine::Text>(obj);
  if (!text) {
    D::LogError("no text component!!!");
    return;
  }
  // The string is parsed only after the text is found, so a call with both a missing component and
  // a bad colour logs the missing component alone.
  if (const auto colour = parsed(colStr)) text->set_color(*colour);
}

void UIManagerStyling::Vello_KAGUModifyImageColor(const reflect::Value& obj, const std::string& colStr) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUModifyImageColor, obj, colStr);
  const auto image = own_or_beside<engine::Image>(obj);
  if (!image) {
    D::LogError("no image component!!!");
    return;
  }
  if (const auto colour = parsed(colStr)) image->set_color(*colour);
}

namespace {

/// The enabled gradient effect on the object, added when missing.
reflect::Ref<GradientColor> enabled_gradient(engine::SceneObject& object) {
  // Reuses a gradient that is already there, so repeated calls do not stack effects. One that was
  // switched off is switched on again.
  auto gradient = object.GetComponent<GradientColor>();
  if (!gradient) gradient = object.AddComponent<GradientColor>();
  gradient->set_enabled(true);
  return gradient;
}

void set_offsets(GradientColor& gradient, float vertical, float horizontal) {
  gradient.set_offsetVertical(vertical);
  gradient.set_offsetHorizontal(horizontal);
}

}  // namespace

void UIManagerStyling::Vello_KAGUModifyTextGradientColor(const reflect::Value& go, engine::Color topColor,
                                                         engine::Color bottomColor, engine::Color leftColor,
                                                         engine::Color rightColor, float offsetVertical,
                                                         float offsetHorizontal) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUModifyTextGradientColor, go, topColor, bottomColor,
                     leftColor, rightColor, offsetVertical, offsetHorizontal);
  const auto object = checked(go, "GameObject in Vello_KAGUTextGradientColor is null, please check!");
  if (!object) return;
  const auto gradient = enabled_gradient(*object);
  gradient->set_topColor(topColor);
  gradient->set_bottomColor(bottomColor);
  gradient->set_leftColor(leftColor);
  gradient->set_rightColor(rightColor);
  set_offsets(*gradient, offsetVertical, offsetHorizontal);
}

void UIManagerStyling::Vello_KAGUModifyGradientColor(const reflect::Value& go, const std::string& topColor,
                                                     const std::string& bottomColor,
                                                     const std::string& leftColor,
                                                     const std::string& rightColor, float offsetVertical,
                                                     float offsetHorizontal) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUModifyGradientColor, go, topColor, bottomColor, leftColor,
                     rightColor, offsetVertical, offsetHorizontal);
  const auto object = checked(go, "GameObject in Vello_KAGUTextGradientColor is null, please check!");
  if (!object) return;
  // Happens before the strings are looked at: even with four empty ones the object ends up with an
  // enabled gradient, and the offsets are written.
  const auto gradient = enabled_gradient(*object);
  using Setter = void (GradientColor::*)(engine::Color);
  // Pairs each string with the setter of its side, so all four follow the same rule. The rows
  // point at the parameters and are valid only during this call.
  const std::pair<const std::string*, Setter> sides[] = {{&topColor, &GradientColor::set_topColor},
                                                         {&bottomColor, &GradientColor::set_bottomColor},
                                                         {&leftColor, &GradientColor::set_leftColor},
                                                         {&rightColor, &GradientColor::set_rightColor}};
  for (const auto& [text, set] : sides) {
    if (text->empty()) continue;
    // Calls ParseHtmlColor directly, not `parsed`, which would log. With "#FF0000" for the top and
    // the rest empty, only the top colour changes.
    if (const auto colour = ParseHtmlColor(*text)) ((*gradient).*set)(*colour);
  }
  // Offsets have no value that means "keep": a script that leaves them out passes the registered
  // default of 0 and so resets both.
  set_offsets(*gradient, offsetVertical, offsetHorizontal);
}

void UIManagerStyling::Vello_KAGUModifyTextFontStyle(const reflect::Value& go, bool useBold, bool useItalic) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUModifyTextFontStyle, go, useBold, useItalic);
  const auto object = checked(go, "GameObject in Vello_KAGUModifyTextFontStyle is null, please check!");
  if (!object) return;
  const auto text = object->GetComponent<engine::Text>();
  if (!text) {
    D::LogError("Vello_KAGUModifyTextFontStyle: no text on " + object->name());
    return;
  }
  // The style is built from two bits, bold 1 and italic 2, so neither gives 0, and both give 3,
  // bold and italic. This relies on FontStyle numbering its values that way. The style is replaced
  // whole: asking for bold alone removes an earlier italic.
  text->set_fontStyle(static_cast<engine::FontStyle>((useBold ? 1 : 0) + (useItalic ? 2 : 0)));
}

void UIManagerStyling::describe(reflect::TypeBuilder<UIManager>& type) {
  describe_transforms(type);
  // The text is the name registered for scripts and is separate from the C++ name. Renaming a
  // method in C++ alone keeps scripts working; changing the text breaks their calls.
  type.method("Vello_KAGUModifyShadowColor", &Vello_KAGUModifyShadowColor);
  type.method("Vello_KAGUModifyShadowDistance", &Vello_KAGUModifyShadowDistance);
  type.method("Vello_KAGUModifyOutlineOptColor", &Vello_KAGUModifyOutlineOptColor);
  type.method("Vello_KAGUModifyOutlineOptColor2", &Vello_KAGUModifyOutlineOptColor2);
  type.method("Vello_KAGUModifyOutlineOptWidth", &Vello_KAGUModifyOutlineOptWidth);
  type.method("Vello_AddKAGUOutlineOpt", &Vello_AddKAGUOutlineOpt);
  type.method("Vello_SetSpecialButton", &Vello_SetSpecialButton);
  type.method("Vello_KAGUCreateButton", &Vello_KAGUCreateButton);
  type.method("Vello_SetAutoTreeLayoutData", &Vello_SetAutoTreeLayoutData);
  type.method("Vello_KAGUModifyTextColor", &Vello_KAGUModifyTextColor);
  type.method("Vello_KAGUModifyImageColor", &Vello_KAGUModifyImageColor);
  // The two defaults belong to the last two parameters, the vertical and horizontal offset; the
  // object and the four colours must still be given.
  type.method("Vello_KAGUModifyTextGradientColor", &Vello_KAGUModifyTextGradientColor).defaults(0.0f, 0.0f);
  type.method("Vello_KAGUModifyGradientColor", &Vello_KAGUModifyGradientColor).defaults(0.0f, 0.0f);
  type.method("Vello_KAGUModifyTextFontStyle", &Vello_KAGUModifyTextFontStyle);
  describe_widgets(type);
}

}  // namespace VUSK::UI
