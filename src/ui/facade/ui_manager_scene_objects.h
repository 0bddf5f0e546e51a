#pragma once
// The scripts' hands on plain scene objects and the small widgets they build at run time: safe
// activation, colliders, positions, clearing and adding images, measuring text, the lottery lights
// the UI shaders read, and a float broadcast on the event bus.
#include <cstdint>
#include <string>

#include "engine/canvas/image.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text.h"
#include "reflect/value.h"

namespace reflect {
template <class C>
class TypeBuilder;
}

namespace VUSK::UI {

class UIManager;

namespace facade {
/// A new child `name` of `parent` with a rect transform, kept where the parent's world puts it
/// turned, at local position 0 and scale 1.
reflect::Ref<engine::SceneObject> new_child(engine::SceneObject& parent, const std::string& name);
}  // namespace facade

/// An object argument resolves to its scene object: a scene object itself, the object of a component;
/// nothing for anything else, and an operation on nothing returns at once without a log.
struct UIManagerSceneObjects {
  static void Vello_SafeSetActive(const reflect::Value& o, bool active);
  /// The first collider on the object; nothing without one.
  static void Vello_EnableGoCollider(const reflect::Value& o, bool bEnable);
  /// The world position as three results; three nils for nothing.
  static void Vello_GetGoPosition(const reflect::Value& o, reflect::Value& x, reflect::Value& y,
                                  reflect::Value& z);
  static void Vello_SetGoLocalPosition(const reflect::Value& o, float x, float y, float z);
  static void Vello_SetGoLocalPositionX(const reflect::Value& o, float x);
  /// Euler angles in degrees.
  static void Vello_SetGoLocalRotation(const reflect::Value& o, float x, float y, float z);
  static void Vello_SetGoLocalScale(const reflect::Value& o, float x, float y, float z);
  /// The rectangle of a UI effect, applied once its instance is there.
  static void Vello_SetRectPos(const reflect::Value& ifx, engine::Vector2 sizeDelta,
                               engine::Vector2 anchoredPos);

  static void Vello_KAGUImageClear(const reflect::Value& o);
  static void Vello_KAGUSetImageSliced(const reflect::Value& img);
  static reflect::Ref<engine::Image> Vello_KAGUAttachImage(const reflect::Value& attachGo);
  static reflect::Ref<engine::Image> Vello_KAGUAddImageComp(const reflect::Value& parent,
                                                            const std::string& goName);
  /// The preferred width of `str` in the text's settings, in units; the text keeps `str`.
  static float Vello_CalculateTextWidth(const reflect::Value& text, const std::string& str);

  /// Raises a float event; a type that is not a float event is logged and raises nothing.
  static void EventBroadCast(int32_t eventType, float a);

  // The lottery lights: "_LotteryPointLights", one (x, y, intensity, range) a light, x and y in
  // CommonUIRoot's space, and their count "_LotteryPointsNum".
  /// `maxNum` zero lights; a negative count is logged and changes nothing.
  static void Vello_ConstructVectors(int32_t maxNum);
  /// Light `index` at the centre of `go`'s rectangle, raised by `offsetY`; an index outside the
  /// array is logged and changes nothing.
  static void Vello_SetLotteryPointlight(const reflect::Value& go, int32_t index, float intensity,
                                         float range, float offsetY);
  /// The same with every other light put out first.
  static void Vello_SetLotteryPointlightWithReset(const reflect::Value& go, int32_t index, float intensity,
                                                  float range, float offsetY);

  static void describe(reflect::TypeBuilder<UIManager>& type);

 private:
  static void set_light(const reflect::Value& go, int32_t index, float intensity, float range, float offsetY,
                        bool reset, const char* operation);
  // The getters of kinds the lookup came to later, in a file of their own.
  static void describe_getters(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI
