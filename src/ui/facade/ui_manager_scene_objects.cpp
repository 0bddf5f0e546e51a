/*
 * Gives scripts operations on scene objects and widgets: activity, colliders, placement, images,
 * text width, a float event and the lottery lights. Script values are first unwrapped to a scene
 * object or component; a failed unwrap ends the call, silently in the simple setters and with a
 * log line in most of the image, text and effect calls. The lottery lights keep their state in
 * global shader values: Vello_ConstructVectors must size the array before the set calls, which
 * read it back, change it and write it whole. describe registers the methods on UIManager's
 * builder.
 */
#include "ui/facade/ui_manager_scene_objects.h"

#include <typeindex>
#include <vector>

#include "engine/canvas/rect_transform_utility.h"
#include "engine/physics/collider.h"
#include "engine/render/shader.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text_generator.h"
#include "fx/c_fx.h"
#include "fx/placed/c_ui_fx.h"
#include "host/events/event_manager.h"
#include "host/logging/d.h"
#include "host/utilities/extensions.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

namespace {

// Shader property names used for both writing and reading back. The shaders that read the lights
// must use the same spelling.
constexpr std::string_view kLotteryLights = "_LotteryPointLights";
constexpr std::string_view kLotteryLightCount = "_LotteryPointsNum";

}  // namespace

// Creates an object under `parent` with a RectTransform, placed at the parent's origin at normal
// scale. Vello_KAGUAddImageComp builds its image on such a child.
reflect::Ref<engine::SceneObject> facade::new_child(engine::SceneObject& parent, const std::string& name) {
  auto object = engine::SceneObject::Create(name);
  // The plain transform is exchanged for a RectTransform before parenting, and the later steps
  // work on the upgraded one.
  auto& rect = object->transform().upgrade();
  // True keeps the world placement, so the parent's own position and scale would show up as odd
  // local values. Local position and scale must therefore be set after this line, not before.
  rect.SetParent(&parent.transform(), true);
  rect.set_local_position({0, 0, 0});
  rect.set_local_scale({1, 1, 1});
  return object;
}

void UIManagerSceneObjects::Vello_SafeSetActive(const reflect::Value& o, bool active) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_SafeSetActive, o, active);
  if (const auto object = facade::scene_object(o)) object->SetActive(active);
}

void UIManagerSceneObjects::Vello_EnableGoCollider(const reflect::Value& o, bool bEnable) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_EnableGoCollider, o, bEnable);
  const auto object = facade::scene_object(o);
  // Only a collider on the object itself is looked up; colliders on its children keep their state.
  if (const auto collider = object ? object->GetComponent<engine::Collider>() : nullptr)
    collider->set_enabled(bEnable);
}

// Returns the world position through three out values, whereas the setters below work in local
// space. Feeding the result back into Vello_SetGoLocalPosition moves an object whose parent is not
// at the world origin.
void UIManagerSceneObjects::Vello_GetGoPosition(const reflect::Value& o, reflect::Value& x, reflect::Value& y,
                                                reflect::Value& z) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_GetGoPosition, o, x, y, z);
  const auto object = facade::scene_object(o);
  if (!object) {
    // Empty values let the script tell a missing object from one that stands at (0, 0, 0).
    x = y = z = reflect::Value();
    return;
  }
  const glm::vec3 at = object->transform().position();
  x = reflect::Value(at.x);
  y = reflect::Value(at.y);
  z = reflect::Value(at.z);
}

void UIManagerSceneObjects::Vello_SetGoLocalPosition(const reflect::Value& o, float x, float y, float z) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_SetGoLocalPosition, o, x, y, z);
  if (const auto object = facade::scene_object(o)) object->transform().set_local_position({x, y, z});
}

void UIManagerSceneObjects::Vello_SetGoLocalPositionX(const reflect::Value& o, float x) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_SetGoLocalPositionX, o, x);
  if (const auto object = facade::scene_object(o)) Extensions::SetLocalPositionX(&object->transform(), x);
}

void UIManagerSceneObjects::Vello_SetGoLocalRotation(const reflect::Value& o, float x, float y, float z) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_SetGoLocalRotation, o, x, y, z);
  if (const auto object = facade::scene_object(o)) object->transform().set_local_euler({x, y, z});
}

void UIManagerSceneObjects::Vello_SetGoLocalScale(const reflect::Value& o, float x, float y, float z) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_SetGoLocalScale, o, x, y, z);
  if (const auto object = facade::scene_object(o)) object->transform().set_local_scale({x, y, z});
}

// Reaches the UI effect through its CFX handle: the script value must hold an object, that object
// must be a CFX, and its m_FX must be a CUIFx.
void UIManagerSceneObjects::Vello_SetRectPos(const reflect::Value& ifx, engine::Vector2 sizeDelta,
                                             engine::Vector2 anchoredPos) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_SetRectPos, ifx, sizeDelta, anchoredPos);
  reflect::Ref<Engine::CFX> handle;
  // The kind is tested before the value is read as an object, so a number or nil ends in the log
  // line below.
  if (ifx.kind() == reflect::Value::Kind::Object) handle = ifx.as_object().as<Engine::CFX>();
  const auto effect = handle && handle->m_FX ? handle->m_FX.as<CUIFx>() : reflect::Ref<CUIFx>();
  if (!effect) {
    // The "is null" text also covers an object of another type, since the cast leaves the handle
    // empty. A CFX whose m_FX is empty is reported as not being a UI effect.
    D::LogError(handle ? "Vello_SetRectPos ifx is not a UI effect" : "Vello_SetRectPos ifx is null");
    return;
  }
  effect->SetRectPosParam(sizeDelta, anchoredPos);
}

void UIManagerSceneObjects::Vello_KAGUImageClear(const reflect::Value& o) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_KAGUImageClear, o);
  const auto image = facade::widget<engine::Image>(o);
  if (!image) {
    D::LogError("Vello_KAGUImageClearSprite Can't find Image: ");
    return;
  }
  // Sprite and material are both dropped, but the Image component stays on the object and its
  // enabled state is not touched.
  image->set_sprite(nullptr);
  image->set_material(nullptr);
}

void UIManagerSceneObjects::Vello_KAGUSetImageSliced(const reflect::Value& img) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_KAGUSetImageSliced, img);
  if (const auto image = facade::widget<engine::Image>(img)) image->set_type(engine::Image::Type::Sliced);
}

// Adds the Image to the given object itself; Vello_KAGUAddImageComp puts it on a new child
// instead.
reflect::Ref<engine::Image> UIManagerSceneObjects::Vello_KAGUAttachImage(const reflect::Value& attachGo) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_KAGUAttachImage, attachGo);
  const auto object = facade::scene_object(attachGo);
  if (!object) {
    D::LogError("attchGo is null");
    return {};
  }
  auto image = object->AddComponent<engine::Image>();
  // The new image must not catch pointer input, or it would block the widgets behind it.
  image->set_raycastTarget(false);
  return image;
}

reflect::Ref<engine::Image> UIManagerSceneObjects::Vello_KAGUAddImageComp(const reflect::Value& parent,
                                                                          const std::string& goName) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_KAGUAddImageComp, parent, goName);
  const auto holder = facade::scene_object(parent);
  if (!holder) {
    D::LogError("parent is null " + facade::trace());
    return {};
  }
  auto image = facade::new_child(*holder, goName)->AddComponent<engine::Image>();
  image->set_raycastTarget(false);
  return image;
}

// Measures `str` in the widget's font settings and returns the width in the widget's own units.
// This is not a pure query: the widget's text is replaced by `str` and stays so. A missing widget
// or an empty string is logged and gives 0, and the widget then keeps its text.
float UIManagerSceneObjects::Vello_CalculateTextWidth(const reflect::Value& text, const std::string& str) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_CalculateTextWidth, text, str);
  const auto widget = facade::widget<engine::Text>(text);
  if (!widget || str.empty()) {
    D::LogError(widget ? "Vello_CalculateTextWidth str is empty" : "Vello_CalculateTextWidth text is null");
    return 0;
  }
  widget->set_text(str);
  // Preferred width is asked for with zero extents, so the current size of the widget's rectangle
  // plays no part in the settings.
  const float width = widget->cachedTextGeneratorForLayout()->GetPreferredWidth(
      str, widget->GetGenerationSettings(engine::Vector2(0, 0)));
  // The generator works in pixels: a preferred width of 300 at 2 pixels per unit comes back as
  // 150.
  return width / widget->pixelsPerUnit();
}

// Sends a script event with one float to the C++ listeners. The number comes unchecked from the
// script, so both the event's existence and its declared signature are tested before the
// broadcast.
void UIManagerSceneObjects::EventBroadCast(int32_t eventType, float a) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::EventBroadCast, eventType, a);
  // Must run before the lookup, which reads the table of event definitions.
  EventManager::Init();
  const auto type = static_cast<EnumEventType>(eventType);
  const auto defined = EventManager::s_EventDefine.find(type);
  if (defined == EventManager::s_EventDefine.end()) {
    D::LogError("EventBroadCast unknown event type " + std::to_string(eventType));
    return;
  }
  // The signature has to match exactly: an event declared with an int or with no argument is
  // refused, even though a float could be converted.
  if (defined->second != std::type_index(typeid(void(float)))) {
    D::LogError("EventBroadCast event type " + std::to_string(eventType) + " carries no float");
    return;
  }
  try {
    EventManager::Broadcast(type, a);
  } catch (const std::exception& e) {  // a broadcast of the same event already running
    D::LogException(e);
  }
}

void UIManagerSceneObjects::Vello_ConstructVectors(int32_t maxNum) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_ConstructVectors, maxNum);
  // A negative count cast to size_t would become an enormous vector size.
  if (maxNum < 0) {
    D::LogError("Vello_ConstructVectors maxNum is negative: " + std::to_string(maxNum));
    return;
  }
  engine::Shader::SetGlobalVectorArray(kLotteryLights,
                                       std::vector<engine::Vector4>(static_cast<size_t>(maxNum)));
  // The count is sent apart from the array, as a float. The set calls never change it, so it stays
  // at `maxNum` however many lights have been filled in.
  engine::Shader::SetGlobalFloat(kLotteryLightCount, static_cast<float>(maxNum));
}

// Writes one light at the centre of `go`, measured relative to CommonUIRoot. The position is taken
// once, so a light doesn't follow an object that moves later; the script has to call again.
void UIManagerSceneObjects::set_light(const reflect::Value& go, int32_t index, float intensity, float range,
                                      float offsetY, bool reset, const char* operation) {
  std::vector<engine::Vector4> lights = engine::Shader::GetGlobalVectorArray(kLotteryLights);
  // The array's current length is the limit: with 8 lights, indices 0 to 7 pass and 8 is logged.
  // Before the array has been given entries, every index is refused.
  if (index < 0 || static_cast<size_t>(index) >= lights.size()) {
    D::LogError(std::string(operation) + " index " + std::to_string(index) + " is outside the " +
                std::to_string(lights.size()) + " lights");
    return;
  }
  const auto object = facade::scene_object(go);
  const auto& ui = UIManager::instance;
  // A missing object, manager or root ends the call without a log line, and the lights stay
  // unchanged even when a reset was asked for.
  if (!object || !ui || !ui->CommonUIRoot) return;
  const engine::Bounds bounds = engine::RectTransformUtility::CalculateRelativeRectTransformBounds(
      *ui->CommonUIRoot, object->transform());
  // The reset comes before the write, or it would wipe the new light as well.
  if (reset) std::fill(lights.begin(), lights.end(), engine::Vector4());
  // One vector packs a whole light: x and y position, then intensity, then range. A centre of
  // (120, -40) with offsetY 15, intensity 2 and range 300 is stored as (120, -25, 2, 300).
  lights[static_cast<size_t>(index)] =
      engine::Vector4(bounds.center.x, bounds.center.y + offsetY, intensity, range);
  engine::Shader::SetGlobalVectorArray(kLotteryLights, lights);
}

void UIManagerSceneObjects::Vello_SetLotteryPointlight(const reflect::Value& go, int32_t index,
                                                       float intensity, float range, float offsetY) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_SetLotteryPointlight, go, index, intensity, range,
                     offsetY);
  set_light(go, index, intensity, range, offsetY, false, "Vello_SetLotteryPointlight");
}

// Leaves this light as the only one set. To light several, call this for the first and
// Vello_SetLotteryPointlight for the rest; the other order loses the earlier ones.
void UIManagerSceneObjects::Vello_SetLotteryPointlightWithReset(const reflect::Value& go, int32_t index,
                                                                float intensity, float range, float offsetY) {
  VUSK_HOTFIX_STATIC(&UIManagerSceneObjects::Vello_SetLotteryPointlightWithReset, go, index, intensity, range,
                     offsetY);
  set_light(go, index, intensity, range, offsetY, true, "Vello_SetLotteryPointlightWithReset");
}

void UIManagerSceneObjects::describe(reflect::TypeBuilder<UIManager>& type) {
  type.method("Vello_SafeSetActive", &Vello_SafeSetActive);
  type.method("Vello_EnableGoCollider", &Vello_EnableGoCollider);
  type.method("Vello_GetGoPosition", &Vello_GetGoPosition);
  type.method("Vello_SetGoLocalPosition", &Vello_SetGoLocalPosition);
  type.method("Vello_SetGoLocalPositionX", &Vello_SetGoLocalPositionX);
  type.method("Vello_SetGoLocalRotation", &Vello_SetGoLocalRotation);
  type.method("Vello_SetGoLocalScale", &Vello_SetGoLocalScale);
  type.method("Vello_SetRectPos", &Vello_SetRectPos);
  type.method("Vello_KAGUImageClear", &Vello_KAGUImageClear);
  type.method("Vello_KAGUSetImageSliced", &Vello_KAGUSetImageSliced);
  type.method("Vello_KAGUAttachImage", &Vello_KAGUAttachImage);
  type.method("Vello_KAGUAddImageComp", &Vello_KAGUAddImageComp);
  type.method("Vello_CalculateTextWidth", &Vello_CalculateTextWidth);
  type.method("EventBroadCast", &EventBroadCast);
  type.method("Vello_ConstructVectors", &Vello_ConstructVectors);
  type.method("Vello_SetLotteryPointlight", &Vello_SetLotteryPointlight);
  type.method("Vello_SetLotteryPointlightWithReset", &Vello_SetLotteryPointlightWithReset);
  // The getters are registered by a separate method on the same builder, so their script names
  // must not clash with those above.
  describe_getters(type);
}

}  // namespace VUSK::UI
