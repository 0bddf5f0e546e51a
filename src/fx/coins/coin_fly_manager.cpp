/*
 * Runs one coroutine per coin, which waits, bursts, flies and reports. Play settles the template
 * and the pool, stores the callbacks, resets the arrival count and starts the coroutines with
 * staggered delays. Each coroutine drives a pooled coin with UIAnimation components and then
 * counts its arrival, while the flight animations hand the coin back through Park. The callbacks,
 * the counts and the pool are shared by the flights, so a coroutine uses what they hold when it
 * resumes, not what they held when it started.
 */
#include "fx/coins/coin_fly_manager.h"

#include <glm/geometric.hpp>

#include "engine/animation/animator.h"
#include "engine/canvas/rect_transform_utility.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

void CoinFlyManager::Awake() {
  SingletonBehaviour<CoinFlyManager>::Awake();
  // Without a container from the template, coins fly in the manager's own rectangle.
  if (!animationContainer) animationContainer = Rect(transform().as_rect());
}

void CoinFlyManager::Play(int32_t coinNum, const Rect& fromRect, const Rect& targetRect, const Rect& prefab,
                          const Script& oneFinish, const Script& allFinish, int32_t initialSize,
                          int32_t flyStyle, float startDelay) {
  if (coinNum <= 0) {
    D::LogError(reflect::Value("CoinFlyManager Error, coinNum is zero"));
    return;
  }
  amountCoin = coinNum;
  if (prefab) coinPrefab = prefab;
  if (!coinPrefab) {
    D::LogError(reflect::Value("CoinFlyManager Error, coinPrefab is null"));
    return;
  }
  // A new or lost template needs a new pool; coins of the old one still flying finish their flight.
  if (!coinPool || coinPool->objectPrefab.get() != coinPrefab->object()) {
    // Only idle coins go with the old pool. A coin in flight keeps its mark pointing at that pool,
    // which is how Park later tells it from the new pool's coins.
    if (coinPool) {
      for (const auto& coin : coinPool->poolObjects)
        if (coin && coin->isInPool && coin->object()) engine::Destroy(coin->gameObject());
    }
    coinPool = reflect::make<ObjectPool>(coinPrefab->gameObject(), initialSize,
                                         reflect::Ref<engine::Transform>(animationContainer.get()),
                                         PoolBehaviour::GameObject);
  }
  oneFinishCallback = oneFinish;
  allFinishCallback = allFinish;
  finishedCount = 0;
  numCoinsAnimating += coinNum;
  // Counting from 1 makes even the first coin wait one interval: with 0.05 between coins and a
  // startDelay of 0.2, the first three start after 0.25, 0.3 and 0.35 seconds.
  for (int32_t i = 1; i <= coinNum; ++i)
    StartCoroutine(
        FlyOneCoin(delayBetweenCoins * static_cast<float>(i) + startDelay, fromRect, targetRect, flyStyle));
}

// Takes the rectangles by value because the coroutine goes on after Play has returned, and tests
// them again after waiting, since they may be gone by then.
engine::Step CoinFlyManager::FlyOneCoin(float delay, Rect fromRect, Rect targetRect, int32_t flyStyle) {
  co_await engine::WaitForSeconds{delay};
  if (!fromRect || !targetRect || !coinPool) co_return;
  const auto coin = coinPool->GetObject(animationContainer.get());
  const Rect rect(coin->transform().as_rect());
  if (!rect) co_return;
  // A reused coin may still carry animations that would go on moving it. Marking them destroyed
  // also makes the factories below add new components.
  UIAnimation::DestroyAllAnimations(coin);
  rect->set_anchored_position3d(SwitchToRectTransform(fromRect, animationContainer).glm());
  rect->set_size_delta(fromRect->size());
  if (const auto animator = coin->GetComponent<engine::Animator>()) animator->set_enabled(flyStyle == 0);

  // Explode.
  glm::vec3 direction{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
  // Three zeros have no direction and normalizing them would divide by zero; such a coin bursts on
  // the spot.
  direction = glm::length(direction) > 0 ? glm::normalize(direction) : direction;
  const float distance = 0 + random_.Range(0.0f, explodeForceOffset);
  const glm::vec3 end = rect->anchored_position3d() + direction * distance;
  const auto explode = [&](reflect::Ref<UIAnimation> animation) {
    animation->style = UIAnimationStyle::EaseOut;
    animation->Play();
    return animation;
  };
  // Each axis draws its own time, 0.25 to 0.35 seconds by default, so that coins do not burst in
  // step. The z animation alone tells when the burst is over.
  const auto jitter = [&] { return explodeAnimationDuration + random_.Range(-0.05f, 0.05f); };
  explode(UIAnimation::PositionX(rect.get(), end.x, jitter()));
  explode(UIAnimation::PositionY(rect.get(), end.y, jitter()));
  const auto z = explode(UIAnimation::PositionZ(rect.get(), end.z, jitter()));
  while (z && z->isPlaying) co_await engine::NextFrame{};

  // Fly.
  if (!targetRect || !rect) co_return;
  const engine::Vector3 to = SwitchToRectTransform(targetRect, animationContainer);
  const float duration = animationDuration + random_.Range(-0.1f, 0.1f);
  // Style 1 flies straight, as the three axes share duration and easing. Style 0 follows a curve
  // and brings the coin to the target's size on the way.
  if (flyStyle == 1) {
    PlayAnimation(UIAnimation::PositionX(rect.get(), to.x, duration));
    PlayAnimation(UIAnimation::PositionY(rect.get(), to.y, duration));
    PlayAnimation(UIAnimation::PositionZ(rect.get(), to.z, duration));
  } else if (flyStyle == 0) {
    const glm::vec2 size = targetRect->size();
    PlayAnimation(UIAnimation::Bezier(rect.get(), to, duration));
    PlayAnimation(UIAnimation::Width(rect.get(), size.x, duration));
    PlayAnimation(UIAnimation::Height(rect.get(), size.y, duration));
  }
  co_await engine::WaitForSeconds{duration};

  if (oneFinishCallback) oneFinishCallback();
  if (++finishedCount == amountCoin && allFinishCallback) allFinishCallback();
}

// Sets easing and handler before starting. The handler tests its reference because an animation
// can end after the manager is gone. Each animation of a flight carries it, so a coin may be
// parked more than once, which leaves it in the same state.
void CoinFlyManager::PlayAnimation(const reflect::Ref<UIAnimation>& animation) {
  animation->style = UIAnimationStyle::EaseIn;
  const reflect::Ref<CoinFlyManager> self(this);
  animation->OnAnimationFinished.add(reflect::Multicast<reflect::Ref<engine::SceneObject>>::Handler::from(
      [self](const reflect::Ref<engine::SceneObject>& coin) {
        if (self) self->Park(coin);
      }));
  animation->Play();
}

void CoinFlyManager::Park(const reflect::Ref<engine::SceneObject>& coin) const {
  if (!coin) return;
  const auto marker = coin->GetComponent<PoolObject>();
  if (marker && marker->pool != coinPool)
    engine::Destroy(coin);
  else if (coinPool)
    coinPool->ReturnObjectToPool(coin);
}

void CoinFlyManager::ClearPool() {
  // Coroutines stop first, or one still waiting would fetch a new coin from the emptied pool. The
  // callbacks of stopped flights do not run.
  StopAllCoroutines();
  if (coinPool) coinPool->DestroyAllObjects();
}

// Goes through screen space, without a camera in either direction, because the rectangles may have
// different parents. The z of the result is minus the target's anchored z; the source's offset
// adds only x and y.
engine::Vector3 CoinFlyManager::SwitchToRectTransform(const Rect& from, const Rect& to) {
  // Where the pivot lies in the rectangle's own coordinates: starting at x = -50, 100 wide, with
  // pivot 0.5, it gives 0; starting at x = -20 it gives 30.
  const auto offset = [](const engine::RectTransform& r) {
    const glm::vec4 rect = r.rect();
    return glm::vec3(rect.z * r.pivot().x + rect.x, rect.w * r.pivot().y + rect.y, r.anchored_position3d().z);
  };
  const engine::RectTransform& source = from.live();
  const engine::RectTransform& target = to.live();
  engine::Vector2 screen =
      engine::RectTransformUtility::WorldToScreenPoint(nullptr, engine::Vector3(source.position()));
  const glm::vec3 o_from = offset(source);
  screen = engine::Vector2(screen.x + o_from.x, screen.y + o_from.y);
  engine::Vector2 local;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(&target, screen, nullptr, local);
  return engine::Vector3(glm::vec3(local.x, local.y, 0) - offset(target));
}

void CoinFlyManager::on_destroyed() {
  coinPool = nullptr;
  oneFinishCallback = nullptr;
  allFinishCallback = nullptr;
  engine::Component::on_destroyed();
}

VUSK_CLASS(CoinFlyManager, engine::Component) {
  type.field("animationContainer", &Self::animationContainer);
  type.field("coinPrefab", &Self::coinPrefab);
  type.field("amountCoin", &Self::amountCoin);
  type.field("animationDuration", &Self::animationDuration);
  type.field("explodeAnimationDuration", &Self::explodeAnimationDuration);
  type.field("explodeForceOffset", &Self::explodeForceOffset);
  type.field("delayBetweenCoins", &Self::delayBetweenCoins);
  type.field("coinPool", &Self::coinPool);
  type.field("numCoinsAnimating", &Self::numCoinsAnimating);
  type.field("finishedCount", &Self::finishedCount);
  type.method("Instance", &Self::Instance);
  // The defaults fill the last five parameters, so a script may pass just the count, the two
  // rectangles and the prefab, where null keeps the stored one.
  type.method("Play", &Self::Play).defaults(nullptr, nullptr, int32_t{20}, int32_t{0}, 0.0f);
  type.method("ClearPool", &Self::ClearPool);
  type.method("SwitchToRectTransform", &Self::SwitchToRectTransform);
  type.method("Awake", &Self::Awake).hidden();
}
