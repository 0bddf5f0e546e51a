#pragma once
// The facade's small utilities: conversions between screen, world and UI positions, text measuring
// and building, the device's language, the script-controlled time scale, the UI camera's motion
// blur, a simulated click and a raycast test, the scroll views' switches, bulletins, addresses and
// a write test of many small files.
#include <cstdint>
#include <string>

#include "base/text.h"
#include "engine/input/event_data.h"
#include "engine/scene/maths.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text.h"
#include "host/coroutine/coroutine_starter.h"
#include "reflect/table.h"
#include "reflect/value.h"

namespace reflect {
template <class C>
class TypeBuilder;
}

namespace VUSK::UI {

class UIManager;

struct UIManagerUtilities {
  // ---- positions and geometry (ui_manager_utilities.cpp) ----
  /// The screen point in `parent`'s rectangle through the facade's camera; false (logged) when it
  /// cannot be converted.
  static bool ScreenPosition2LocalPosition(const reflect::Ref<engine::RectTransform>& parent,
                                           engine::Vector2 screenPos, engine::Vector2& localPos);
  /// (x min, y min, x max, y max) in screen pixels, the pivot taken as the centre.
  static engine::Vector4 GetUIRectTransformScreenPosition(
      const reflect::Ref<engine::RectTransform>& rectTransform);
  static engine::Vector2 World2ScreenPosition(const reflect::Ref<engine::Transform>& transform);
  /// The anchored position in `to`'s space that puts `to` where `from` is.
  static engine::Vector3 SwitchToRectTransform(const reflect::Ref<engine::RectTransform>& from,
                                               const reflect::Ref<engine::RectTransform>& to);
  /// The world x and y of `go`, as two results; nil and nil (logged) without it or the facade.
  static void Vello_GetUIPos(const reflect::Value& go, reflect::Value& x, reflect::Value& y);
  /// Degrees, 0 to 180, between up and the direction from `pos` towards the origin.
  static float GetAngleFromYAxis(engine::Vector3 pos);
  static void InverseQuaterion(const reflect::Value& inverseGo, const reflect::Value& originGo);
  /// The rect of `go` fills its parent.
  static void NorimalizeRectTransform(const reflect::Value& go);
  static void DestroyChildren(const reflect::Value& go);

  // ---- text (ui_manager_utilities.cpp) ----
  /// UTF-16 units; 0 for nil.
  static int32_t GetTextContentLength(const base::NullableText& txt);
  /// Appends the one unit at `idx` of `content` to the widget's text.
  static void SetStr4TextByIdx(const reflect::Ref<engine::Text>& txt, int32_t idx,
                               const std::string& content);
  /// The width `str` needs on one line (or `preferredWidth` when given) and the height it then needs.
  static engine::Vector2 Vello_GetTextPreferredSize(const reflect::Ref<engine::Text>& obj,
                                                    const std::string& str, float preferredWidth);
  /// Every "u" and four lower-case hexadecimal digits becomes that UTF-16 unit, in one pass.
  static base::NullableText ConvertUTF8CodetoString(const base::NullableText& utf8code);
  static std::string GetRandomStr();

  // ---- language, time, cameras, input and widgets (ui_manager_utilities_device.cpp) ----
  /// The game's code of the device's language: "RU", "PT_BR", "EN" for any it has no code for.
  static std::string GetSystemLanguage_FullLanguage();
  /// Stored clamped to [0, 10]; the host applies it at the next frame.
  static void SetTimeScale(float scale);
  static float GetTimeScale();
  /// The UI camera's motion blur takes `blurAmount` and is switched; nothing without the camera or
  /// the effect.
  static void Vello_EnableUICameraMotionBlur(bool enable, float blurAmount);
  /// True when a hit of the current event system's raycasters at `eventData` is `go` itself.
  static bool Vello_InRaycastScope(const reflect::Value& go,
                                   const reflect::Ref<engine::PointerEventData>& eventData);
  /// A submit event to the handlers on `go` itself: a button reacts as to a click.
  static void Vello_KAGUClickGameObject(const reflect::Value& go);
  /// A table from each active scroll view on `go` or below to its enabled flag; nil without `go`.
  static reflect::Ref<reflect::Table> GetAllScrollRect(const reflect::Value& go);

  // ---- bulletins and addresses ----
  /// Starts the bulletin load on the host when the handler's completion is set.
  static void LoadBulletinInfo(int32_t eType, const LoadCompletedHandler& handler,
                               const std::string& urlName);
  /// Through the device's opener, for the schemes it allows; others are logged and dropped.
  static void Vello_OpenURLResult(const std::string& url);

  static void describe(reflect::TypeBuilder<UIManager>& type);
  static void describe_device(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI
