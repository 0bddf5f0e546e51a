#pragma once
// Effects for the scripts: set up and start the scripted behaviours of an effect's object tree,
// steer a UI effect through its handle, and set shader floats and switch object groups.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/maths.h"
#include "engine/scene/rect_transform.h"
#include "reflect/delegate.h"
#include "reflect/value.h"

namespace reflect {
template <class C>
class TypeBuilder;
}

namespace VUSK::UI {

class UIManager;

/// A subtree is the object and all its descendants, inactive ones included, unless said otherwise.
/// A script's mistake is logged as an error and the operation does nothing more. Main thread only.
struct UIManagerEffects {
  using Text = std::optional<std::string>;

  /// The start and end of every mover in `go`'s subtree.
  static void Vello_SetFxMovePosition(const reflect::Value& go, engine::Vector3 startPos,
                                      engine::Vector3 endPos);
  /// The base and target of every look-at in `go`'s subtree.
  static void Vello_SetFxLookAtPosition(const reflect::Value& go, engine::Vector3 startPos,
                                        engine::Vector3 endPos);
  /// Puts every random-hit in `go`'s subtree at the local position `targetPos`, and aims it there.
  static void Vello_SetFXRandomHitPosition(const reflect::Value& go, engine::Vector3 targetPos);
  /// Plays the first launcher in `go`'s subtree, or a new one on `go` when there is none.
  static void Vello_FxPlay(const reflect::Value& go, bool enableTrigger, bool disableTrigger);
  /// `go`'s delayed activation (added when missing), with this delay in seconds.
  static void Vello_AddFXDelayActive(const reflect::Value& go, float delay);
  /// `go`'s alpha follower (added when missing), following for `syncCount` frames.
  static void Vello_AddFXAlpha(const reflect::Value& go, int32_t syncCount);
  /// The float on every material of `go`'s own renderer; render queues are left alone.
  static void Vello_SetGoShaderParamFloat(const reflect::Value& go, const Text& paramName, float paramValue);
  /// Switches every object group on the active objects of `go`'s subtree.
  static void Vello_SetFxRefActive_Child(const reflect::Value& go, bool active);

  // A UI effect is named by the handle its placement returned; the handle of an effect placed on a
  // model or in the world, or one without its component, counts as missing.
  /// The float on the effect's instance (on every renderer below it when `recursive`), or kept until
  /// the instance is there.
  static void Vello_SetUIFxShaderParamFloat(const reflect::Value& ifx, const Text& paramName,
                                            float paramValue, bool recursive);
  /// The instance's local position; a NaN coordinate is kept, and three NaN change nothing.
  static void Vello_SetUIFxPosition(const reflect::Value& ifx, float x, float y, float z);
  /// Shows or hides the instance; hiding before it is there makes it arrive hidden.
  static void Vello_SetUIFxVisible(const reflect::Value& ifx, bool bVisible);
  /// The instance's own flag, or before it is there whether it will arrive shown; false when missing.
  static bool Vello_GetUIFxVisible(const reflect::Value& ifx);

  // Coin flights on the canvas's coin layer, which the facade's CoinFlyManagerRoot names.
  using Rect = reflect::Ref<engine::RectTransform>;
  using Script = reflect::Delegate<void()>;
  static void Vello_PlayCoinFlyEffect(int32_t coinNum, const Rect& fromRect, const Rect& targetRect,
                                      const Rect& coinPrefab, const Script& oneFinishCallback,
                                      const Script& allFinishCallback, int32_t initialSize, int32_t flyStyle,
                                      float startDelay);
  static void Vello_ClearCoinFlyCoinPool();

  static void describe(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI
