// The effect operations of the facade. Their failure messages are fixed texts without the script's
// stack, as script authors search their logs for them.
#include "ui/facade/ui_manager_effects.h"

#include <cmath>
#include <vector>

#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "fx/c_fx.h"
#include "fx/clip/c_fx_active_ref.h"
#include "fx/coins/coin_fly_manager.h"
#include "fx/components/fx_alpha_component.h"
#include "fx/components/fx_component_launch.h"
#include "fx/components/fx_delay_active_component.h"
#include "fx/components/fx_look_at_component.h"
#include "fx/components/fx_move_component.h"
#include "fx/components/fx_random_hit_component.h"
#include "fx/placed/c_ui_fx.h"
#include "host/logging/d.h"
#include "host/utilities/extensions.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

namespace {

void error(const char* text) { D::LogError(reflect::Value(std::string(text))); }

/// The object a script names, or none after logging `missing`.
reflect::Ref<engine::SceneObject> target(const reflect::Value& go, const char* missing) {
  // Callers need only leave on an empty result, as the message has been logged by then.
  auto object = facade::scene_object(go);
  if (!object) error(missing);
  return object;
}

/// The UI effect a handle names, or none after logging `missing`.
reflect::Ref<CUIFx> ui_effect(const reflect::Value& ifx, const char* missing) {
  // The value must hold an object, that object must be a CFX handle with an effect in it, and the
  // effect must be a CUIFx. The cast gives null for any other kind of effect, so a wrong kind and
  // a missing handle end in the same message.
  reflect::Ref<CUIFx> found;
  if (ifx.kind() == reflect::Value::Kind::Object && ifx.as_object())
    if (const auto handle = ifx.as_object().as<VUSK::Engine::CFX>(); handle && handle->m_FX)
      found = reflect::Ref<CUIFx>(dynamic_cast<CUIFx*>(handle->m_FX.get()));
  if (!found) error(missing);
  return found;
}

// Looks on the object itself and not below it. A second call finds the component that the first
// one added, so repeated calls change its settings and do not pile up components.
template <class T>
reflect::Ref<T> own_or_added(engine::SceneObject& object) {
  auto component = object.GetComponent<T>();
  return component ? component : object.AddComponent<T>();
}

}  // namespace

// Only the two positions are stored in the movers; starting the effect is a separate call,
// Vello_FxPlay.
void UIManagerEffects::Vello_SetFxMovePosition(const reflect::Value& go, engine::Vector3 startPos,
                                               engine::Vector3 endPos) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_SetFxMovePosition, go, startPos, endPos);
  const auto object = target(go, "Vello_SetFxMovePosition go is null");
  if (!object) return;
  // The argument true takes in movers on inactive objects, so an effect can be set up before it is
  // shown.
  const auto movers = object->GetComponentsInChildren<FXMoveComponent>(true);
  for (const auto& mover : movers) {
    mover->startPos = startPos;
    mover->endPos = endPos;
  }
  // Finding no mover is reported after the loop, which then had nothing to do. One mover anywhere
  // in the subtree is enough to keep this quiet.
  if (movers.empty()) error("Vello_SetFxMovePosition fXMoveComponent is null");
}

// Works like Vello_SetFxMovePosition, but the start goes into the base position and the end into
// the target.
void UIManagerEffects::Vello_SetFxLookAtPosition(const reflect::Value& go, engine::Vector3 startPos,
                                                 engine::Vector3 endPos) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_SetFxLookAtPosition, go, startPos, endPos);
  const auto object = target(go, "Vello_SetFxLookAtPosition go is null");
  if (!object) return;
  const auto lookers = object->GetComponentsInChildren<FXLookAtComponent>(true);
  for (const auto& looker : lookers) {
    looker->basePos = startPos;
    looker->targetPos = endPos;
  }
  if (lookers.empty()) error("Vello_SetFxLookAtPosition fXLookAtComponents is null");
}

void UIManagerEffects::Vello_SetFXRandomHitPosition(const reflect::Value& go, engine::Vector3 targetPos) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_SetFXRandomHitPosition, go, targetPos);
  const auto object = target(go, "Vello_SetFXRandomHitPosition go is null");
  if (!object) return;
  const auto hits = object->GetComponentsInChildren<FXRandomHitComponent>(true);
  for (const auto& hit : hits) {
    // The same vector is used as the object's local position and as the component's target. With
    // several hits under different parents, equal local positions can still be different places in
    // the world.
    hit->transform().put_localPosition(targetPos);
    hit->targetPos = targetPos;
  }
  if (hits.empty()) error("Vello_SetFXRandomHitPosition fXRandomHitComponent is null");
}

// The two triggers are passed to the launcher as they come. Unlike the position setters, a missing
// component is no error here, because one is added.
void UIManagerEffects::Vello_FxPlay(const reflect::Value& go, bool enableTrigger, bool disableTrigger) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_FxPlay, go, enableTrigger, disableTrigger);
  const auto object = target(go, "Vello_FxPlay go is null");
  if (!object) return;
  // The whole subtree is searched before anything is added, so a launcher on a child is used and
  // the root does not get a second one. Where there are several, only the one found first plays.
  auto launcher = object->GetComponentInChildren<FXComponentLaunch>(true);
  if (!launcher) launcher = object->AddComponent<FXComponentLaunch>();
  launcher->PlayFX(enableTrigger, disableTrigger);
}

void UIManagerEffects::Vello_AddFXDelayActive(const reflect::Value& go, float delay) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_AddFXDelayActive, go, delay);
  const auto object = target(go, "Vello_AddFXDelayActive go is null");
  if (!object) return;
  // A repeated call overwrites the delay on the same component: 2 and then 5 leaves one component
  // with a delay of 5.
  own_or_added<FXDelayActiveComponent>(*object)->delay = delay;
}

void UIManagerEffects::Vello_AddFXAlpha(const reflect::Value& go, int32_t syncCount) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_AddFXAlpha, go, syncCount);
  const auto object = target(go, "Vello_AddFXAlpha go is null");
  if (!object) return;
  // The component keeps its frame count as a float, hence the cast; a count of 3 is stored as 3.0.
  own_or_added<FXAlphaComponent>(*object)->syncFrameCount = static_cast<float>(syncCount);
}

void UIManagerEffects::Vello_SetGoShaderParamFloat(const reflect::Value& go, const Text& paramName,
                                                   float paramValue) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_SetGoShaderParamFloat, go, paramName, paramValue);
  const auto object = target(go, "gameobject in Vello_SetGoShaderParamFloat is null, please check");
  if (!object) return;
  // Tested after the object, so a call that lacks both logs only the object's message. Only an
  // absent name is refused; an empty string is a name and goes on.
  if (!paramName) return error("paramName in Vello_SetGoShaderParamFloat is null, please check");
  Extensions::SetShaderFloatProp(object, engine::Shader::PropertyToID(*paramName), paramValue, 0);
}

// A missing object is passed over without a message here, unlike in the other object operations,
// and so is a subtree without groups.
void UIManagerEffects::Vello_SetFxRefActive_Child(const reflect::Value& go, bool active) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_SetFxRefActive_Child, go, active);
  const auto object = facade::scene_object(go);
  if (!object) return;
  // Collected first: switching may activate or hide objects that hold further groups.
  const auto groups = object->GetComponentsInChildren<CFxActiveRef>(false);
  // Each group is tested just before its switch, because switching an earlier one may have
  // destroyed it since the list was collected.
  for (const auto& group : groups)
    if (group.alive()) group->SetActive(active);
}

// The effect is resolved before the name is tested, so at most one of the two messages is logged.
// The name is passed as text, where Vello_SetGoShaderParamFloat turns it into an identifier first.
void UIManagerEffects::Vello_SetUIFxShaderParamFloat(const reflect::Value& ifx, const Text& paramName,
                                                     float paramValue, bool recursive) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_SetUIFxShaderParamFloat, ifx, paramName, paramValue, recursive);
  const auto fx = ui_effect(ifx, "ifx in Vello_SetUIFxShaderParamFloat is null, please check your brolo");
  if (!fx) return;
  if (!paramName) return error("paramName in Vello_SetUIFxShaderParamFloat is null, please check your brolo");
  fx->SetShaderFloatParam(*paramName, paramValue, recursive);
}

void UIManagerEffects::Vello_SetUIFxPosition(const reflect::Value& ifx, float x, float y, float z) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_SetUIFxPosition, ifx, x, y, z);
  // Stands before the handle is resolved, so a call that would change nothing logs nothing even
  // when the effect is missing. One real coordinate is enough to go on: NaN, 5, NaN passes, and
  // all three are handed to the effect.
  if (std::isnan(x) && std::isnan(y) && std::isnan(z)) return;
  const auto fx = ui_effect(ifx, "ifx in Vello_SetUIFxPosition is null, please check your brolo");
  if (fx) fx->SetPositionParam(x, y, z);
}

void UIManagerEffects::Vello_SetUIFxVisible(const reflect::Value& ifx, bool bVisible) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_SetUIFxVisible, ifx, bVisible);
  const auto fx = ui_effect(ifx, "ifx in Vello_SetUIFxVisible is null, please check your brolo");
  if (fx) fx->SetVisible(bVisible);
}

// False can mean a hidden effect or a missing one; only the logged error tells them apart.
bool UIManagerEffects::Vello_GetUIFxVisible(const reflect::Value& ifx) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_GetUIFxVisible, ifx);
  const auto fx = ui_effect(ifx, "ifx in Vello_GetUIFxVisible is null, please check your brolo");
  return fx && fx->IsVisible();
}

void UIManagerEffects::Vello_PlayCoinFlyEffect(int32_t coinNum, const Rect& fromRect, const Rect& targetRect,
                                               const Rect& coinPrefab, const Script& oneFinishCallback,
                                               const Script& allFinishCallback, int32_t initialSize,
                                               int32_t flyStyle, float startDelay) {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_PlayCoinFlyEffect, coinNum, fromRect, targetRect, coinPrefab,
                     oneFinishCallback, allFinishCallback, initialSize, flyStyle, startDelay);
  // The layer is required before the coin manager is asked for. A missing layer is logged, while a
  // missing manager ends the call without a message.
  if (!UIManager::instance || !UIManager::instance->CoinFlyManagerRoot)
    return error("CoinFlyManagerRoot is null");
  if (CoinFlyManager* manager = CoinFlyManager::Instance())
    manager->Play(coinNum, fromRect, targetRect, coinPrefab, oneFinishCallback, allFinishCallback,
                  initialSize, flyStyle, startDelay);
}

// Has the same conditions as Vello_PlayCoinFlyEffect, but a message of its own, so the log shows
// which call found no layer.
void UIManagerEffects::Vello_ClearCoinFlyCoinPool() {
  VUSK_HOTFIX_STATIC(&UIManagerEffects::Vello_ClearCoinFlyCoinPool);
  if (!UIManager::instance || !UIManager::instance->CoinFlyManagerRoot)
    return error("Vello_ClearCoinFlyCoinPool. CoinFlyManagerRoot is null");
  if (CoinFlyManager* manager = CoinFlyManager::Instance()) manager->ClearPool();
}

// The names given here are the ones scripts call, so renaming a C++ method must leave its text as
// it is.
void UIManagerEffects::describe(reflect::TypeBuilder<UIManager>& type) {
  type.method("Vello_SetFxMovePosition", &Vello_SetFxMovePosition);
  type.method("Vello_SetFxLookAtPosition", &Vello_SetFxLookAtPosition);
  type.method("Vello_SetFXRandomHitPosition", &Vello_SetFXRandomHitPosition);
  type.method("Vello_FxPlay", &Vello_FxPlay);
  type.method("Vello_AddFXDelayActive", &Vello_AddFXDelayActive);
  type.method("Vello_AddFXAlpha", &Vello_AddFXAlpha);
  type.method("Vello_SetGoShaderParamFloat", &Vello_SetGoShaderParamFloat);
  type.method("Vello_SetFxRefActive_Child", &Vello_SetFxRefActive_Child);
  type.method("Vello_SetUIFxShaderParamFloat", &Vello_SetUIFxShaderParamFloat);
  type.method("Vello_SetUIFxPosition", &Vello_SetUIFxPosition);
  type.method("Vello_SetUIFxVisible", &Vello_SetUIFxVisible);
  type.method("Vello_GetUIFxVisible", &Vello_GetUIFxVisible);
  // The five defaults belong to the last five parameters, so a script must give at least the
  // count, both rectangles and the prefab. With just those four, the flight has no callbacks, size
  // 20, style 0 and no start delay. The braces and the suffix keep the defaults in the parameters'
  // own types.
  type.method("Vello_PlayCoinFlyEffect", &Vello_PlayCoinFlyEffect)
      .defaults(nullptr, nullptr, int32_t{20}, int32_t{0}, 0.0f);
  type.method("Vello_ClearCoinFlyCoinPool", &Vello_ClearCoinFlyCoinPool);
}

}  // namespace VUSK::UI
