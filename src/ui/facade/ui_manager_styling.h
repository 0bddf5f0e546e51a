#pragma once
// Placing, restyling and testing widgets one property at a time. Each operation finds its target,
// checks it, sets a few properties and returns; a failed check logs an error and changes nothing,
// without raising into the script.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "reflect/value.h"

namespace reflect {
template <class C>
class TypeBuilder;
class Table;
}  // namespace reflect
namespace engine {
class AnimationCurve;
class Animator;
class Dropdown;
class Image;
class LayoutElement;
class Text;
class Toggle;
class Transform;
}  // namespace engine

class OutlineOpt;
class GradientColor;

class ScaleButton;
class HeadComp;
class RectClipSync;

namespace VUSK::UI {

class UIManager;

struct UIManagerStyling {
  /// The toggle's own setter of (value, send-callback); found by the first toggle call.
  using ToggleSetter = void (*)(engine::Toggle& toggle, bool value, bool sendCallback);
  static inline ToggleSetter _toggleSetMethodInfo = nullptr;

  // ---- transforms and anchors (ui_manager_transforms.cpp) ----

  /// Makes the rect transform fill its parent, unscaled and unmoved.
  static void NormalizeRectTransform(const reflect::Value& obj);
  static void NormalizeRectTransform2(const reflect::Value& obj);
  /// Changes the anchor preset and moves the element back to where it was in the 1920 by 1080
  /// reference frame; the stretch presets are refused.
  static void Vello_SetRectAnchor(const reflect::Value& obj, int32_t anchorType);
  static void Vello_AddRectTransform(const reflect::Value& obj);
  static void Vello_NoramlizeTrasnform(const reflect::Value& obj);
  static void Vello_SetLocalPosition(const reflect::Value& obj, float x, float y, float z);
  static void Vello_SetLocalEulerAngles(const reflect::Value& obj, float x, float y, float z);
  static void Vello_SetLocalScale(const reflect::Value& obj, float x, float y, float z);
  static void Vello_KAGURotate(const reflect::Ref<engine::Transform>& transform, engine::Vector3 eulerAngles);
  static void Vello_SetParentTransform(const reflect::Value& child, const reflect::Value& parent);
  /// The lower-left world corner (x, y), then the upper-right one; zeros without a rect transform.
  static float Vello_GetUIWorldCorner(const reflect::Value& go, float& minY, float& maxX, float& maxY);

  // ---- hierarchy, layout and animation (ui_manager_transforms.cpp) ----

  static void Vello_SetRaycastTargrtHierarchy(const reflect::Value& rootGo, bool isActive);
  static void Vello_RecaculHorizontalLayout(const reflect::Value& go);
  static void Vello_AddIgnoreLayoutElemet(const reflect::Value& go);
  static void Vello_PlayAnimatorBool(const reflect::Ref<engine::Animator>& ani, const std::string& stateName,
                                     bool state);
  /// True while the current state of `layer` has not finished its first pass.
  static bool Vello_CheckAnimatorPlaying(const reflect::Value& go, int32_t layer);
  static void Vello_AddKeyframe(const reflect::Ref<engine::AnimationCurve>& curve, float time, float value,
                                float inTangent, float outTangent, float inWeight, float outWeight);
  /// The first SpinePlayAnimation on rootGo or its active descendants plays `animationLst` (a list
  /// of names) when it starts.
  static void Vello_ModifySpineAnimationLst(const reflect::Value& rootGo, const reflect::Value& animationLst);

  // ---- colours, images and widgets (ui_manager_styling.cpp) ----

  static void Vello_KAGUModifyShadowColor(const reflect::Value& go, engine::Color col);
  static void Vello_KAGUModifyShadowDistance(const reflect::Value& go, int32_t x, int32_t y);
  static void Vello_KAGUModifyOutlineOptColor(const reflect::Value& go, engine::Color col);
  static void Vello_KAGUModifyOutlineOptColor2(const reflect::Value& go, const std::string& colStr);
  static void Vello_KAGUModifyOutlineOptWidth(const reflect::Value& go, int32_t width);
  /// A new pressable button named `name` under `root`: it bounces a child "ScalePivot", which lays
  /// its own children out in a centred row, and asks the scripts for the common click sound.
  static reflect::Ref<ScaleButton> Vello_KAGUCreateButton(const reflect::Value& root,
                                                          const std::string& name);
  /// Sprite, width, icon and texts of the centred special button on `go`.
  static void Vello_SetSpecialButton(const reflect::Value& go, const std::string& owner,
                                     const std::string& btnImgPath, float btnW, const std::string& fontName,
                                     int32_t fontSize, int32_t OutlineW, const std::string& OutlineCol,
                                     const std::string& iconPath, float iconW, float iconH,
                                     const std::optional<std::string>& txt1,
                                     const std::optional<std::string>& txt2);
  /// Builds a tree from the script table's entries ("Index", "ID" and "NextChildId", the id of the
  /// node above or 0 for a root) and lays it out with the tree layout on `go`, from the first root.
  /// An entry without one of the keys, or a second entry of one id, raises and changes nothing.
  static void Vello_SetAutoTreeLayoutData(const reflect::Value& go, const reflect::Ref<reflect::Table>& data);
  /// A new outline on `go`, also when it has one already.
  static reflect::Ref<OutlineOpt> Vello_AddKAGUOutlineOpt(const reflect::Value& go);
  static void Vello_KAGUModifyTextColor(const reflect::Value& obj, const std::string& colStr);
  static void Vello_KAGUModifyImageColor(const reflect::Value& obj, const std::string& colStr);
  /// The gradient effect on go (added when missing) is enabled and takes the four colours and offsets.
  static void Vello_KAGUModifyTextGradientColor(const reflect::Value& go, engine::Color topColor,
                                                engine::Color bottomColor, engine::Color leftColor,
                                                engine::Color rightColor, float offsetVertical,
                                                float offsetHorizontal);
  /// As above from colour strings: an empty string keeps that side's colour, and so does one that does
  /// not parse, without a report.
  static void Vello_KAGUModifyGradientColor(const reflect::Value& go, const std::string& topColor,
                                            const std::string& bottomColor, const std::string& leftColor,
                                            const std::string& rightColor, float offsetVertical,
                                            float offsetHorizontal);
  static void Vello_KAGUModifyTextFontStyle(const reflect::Value& go, bool useBold, bool useItalic);
  static void Vello_KAGUSetImageAlpha(const reflect::Ref<engine::Image>& obj, float alpha);
  static void Vello_KAGUSetGraphicAlpha(const reflect::Value& obj, float alpha);
  static void Vello_KAGUSetImageSpriteGrey(const reflect::Ref<engine::Image>& obj, bool b);
  static void Vello_CleanImage(const reflect::Ref<engine::Image>& img);
  static void Vello_KAGUImageClearMaterial(const reflect::Value& o);
  /// Clears the image's material; the material asset stays with whoever loaded it.
  static void Vello_KAGUImageUnloadUIMaterial(const reflect::Value& o);
  static void Vello_KAGUClearMaterial(const reflect::Value& o);
  /// Replaces the options with the values at the table's integer keys, as texts.
  static void Vello_KAGUDropdownSetOptions(const reflect::Ref<engine::Dropdown>& dropdown,
                                           const reflect::Value& optionList);
  /// Sets the toggle's state; its listeners hear of it only with `sendCallback`.
  static void Vello_SetKAGUToggleValue(const reflect::Ref<engine::Toggle>& toggle, bool value,
                                       bool sendCallback);
  static void InitilizeToggleSetMethodInfo();
  /// True for a missing or destroyed engine object; false for a live one and for any other value.
  static bool Vello_CheckGameObjectHasBeenDestoryed(const reflect::Value& o);

  // ---- head components and buttons (ui_manager_styling.cpp) ----

  /// The head on `go`, added and initialised for `ownerId`, the canvas on `wnd` itself and the clip
  /// synchroniser when it has none; a head already there is kept as it is. Shows `go` either way.
  /// `weakRef` is accepted and unused.
  static reflect::Ref<HeadComp> Vello_AddHeadCompWithCanvas(const std::string& ownerId,
                                                            const reflect::Value& go,
                                                            const reflect::Value& wnd,
                                                            const reflect::Ref<RectClipSync>& clipSync,
                                                            bool mask, bool weakRef);
  static reflect::Ref<HeadComp> Vello_AddHeadComp(const std::string& ownerId, const reflect::Value& go,
                                                  bool mask);
  /// Destroys a live head; any other object is left alone.
  static void DestroyHeadComp(const reflect::Value& obj);
  /// Whether `o` is a general button or a scene object carrying one itself.
  static bool Vello_KAGUIsGeneralButton(const reflect::Value& o);
  /// Whether the click-sound unit on `go` asks the scripts for its sound.
  static void SetKAGUSoundEffectUnitSoundEnable(const reflect::Value& go, bool enable);

  static void describe(reflect::TypeBuilder<UIManager>& type);

 private:
  // The parts of `describe` registered in the files of their operations: the transforms first, the
  // images, materials and widgets last.
  static void describe_transforms(reflect::TypeBuilder<UIManager>& type);
  static void describe_widgets(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI
