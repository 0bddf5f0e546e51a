#pragma once
// The UI canvas's coin flights: pooled coins explode out of one rectangle and fly along a curve to
// another, each reporting to the scripts on arrival and the last one reporting for all.
#include <cstdint>

#include "engine/random/random.h"
#include "engine/scene/rect_transform.h"
#include "fx/coins/object_pool.h"
#include "fx/coins/ui_animation.h"
#include "host/pools/singleton_behaviour.h"
#include "reflect/delegate.h"

class CoinFlyManager final : public SingletonBehaviour<CoinFlyManager> {
 public:
  using Script = reflect::Delegate<void()>;
  using Rect = reflect::Ref<engine::RectTransform>;

  void Awake() override;

  /// Flies coinNum coins from fromRect to targetRect, one every delayBetweenCoins after startDelay.
  /// A later play takes over the callbacks and the count of the coins still flying.
  void Play(int32_t coinNum, const Rect& fromRect, const Rect& targetRect, const Rect& coinPrefab,
            const Script& oneFinishCallback, const Script& allFinishCallback, int32_t initialSize,
            int32_t flyStyle, float startDelay);
  /// Stops every flight and destroys the pool's coins; the pool stays, empty.
  void ClearPool();
  /// The position of `from` in the anchored space of `to`.
  static engine::Vector3 SwitchToRectTransform(const Rect& from, const Rect& to);

  Rect animationContainer;
  Rect coinPrefab;
  int32_t amountCoin = 0;
  float animationDuration = 0.8f;
  float explodeAnimationDuration = 0.3f;
  float explodeForceOffset = 150;
  float delayBetweenCoins = 0.05f;
  reflect::Ref<ObjectPool> coinPool;
  int32_t numCoinsAnimating = 0;
  Script oneFinishCallback, allFinishCallback;
  int32_t finishedCount = 0;

 protected:
  void on_destroyed() override;

 private:
  engine::Step FlyOneCoin(float delay, Rect fromRect, Rect targetRect, int32_t flyStyle);
  /// Plays a flight animation that parks the coin when it ends.
  void PlayAnimation(const reflect::Ref<UIAnimation>& animation);
  /// Parks a coin in the current pool; one from a replaced pool is destroyed.
  void Park(const reflect::Ref<engine::SceneObject>& coin) const;

  engine::Random random_;
};
