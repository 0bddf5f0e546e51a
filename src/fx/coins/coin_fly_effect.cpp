/*
 * Scatters a burst of coins around a start point, flies them to a target and reports when the last
 * one arrives. The manager checks its references, floats a text copy and calls Play, which works
 * out timing and radius and starts the Burst coroutine. Burst first ends what an earlier burst
 * left, makes the coins and launches one per frame. Coins waiting for launch sit in m_Coins with
 * their offsets in m_Offsets; after launch their sequences in m_Sequences carry them to the end.
 */
#include "fx/coins/coin_fly_effect.h"

#include <memory>

#include <glm/geometric.hpp>

#include "engine/scene/instantiate.h"
#include "engine/text/text.h"
#include "engine/tween/tweener.h"
#include "engine/tween/tweens.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {

using engine::Tweens;

reflect::Ref<engine::Tweener> path_to(engine::Transform* t, glm::vec3 point, float duration,
                                      engine::Ease ease) {
  // Just the end point is passed, so each leg starts from where the coin is, and the same helper
  // serves the scatter and the flight.
  auto tween = Tweens::Path(t, {engine::Vector3(point)}, duration, engine::PathType::CatmullRom,
                            engine::PathMode::Full3D, 10);
  tween->SetEase(ease);
  return tween;
}

}  // namespace

// ---- the effect ----

void CoinFlyEffect::Init(const reflect::Ref<engine::Transform>& gameObjectPool,
                         const std::vector<reflect::Ref<engine::SceneObject>>& prefabList) {
  // Without a pool transform the call changes nothing, and templates from an earlier Init stay in
  // use.
  if (!gameObjectPool) return;
  gameObjectPool->object()->SetActive(false);
  GameObjectPool = gameObjectPool;
  ObjectPool.clear();
  ResPrefab.clear();
  for (const auto& prefab : prefabList) {
    // An empty template still takes its place in the list, so that coin types keep matching their
    // indexes.
    ResPrefab.push_back(prefab);
    if (prefab) prefab->SetActive(false);
  }
}

void CoinFlyEffect::Play(int32_t type, engine::Vector3 source, engine::Vector3 target, int32_t count,
                         float radiusExt, const OnFinish& onFinish) {
  // Flight time is distance over Speed, and the radius is a percentage of the distance. For a
  // distance of 500, a Speed of 1000, a Radius of 10 and a radiusExt of 5, the flight takes 0.5
  // seconds and the coins scatter up to 75 units.
  const float distance = glm::distance(source.glm(), target.glm());
  const float flight = distance / Speed;
  const float radius = distance * (Radius + radiusExt) / 100;
  StartCoroutine(Burst(type, source.glm(), target.glm(), count, flight, radius, onFinish));
}

engine::Step CoinFlyEffect::Burst(int32_t type, glm::vec3 source, glm::vec3 target, int32_t count,
                                  float flight, float radius, OnFinish onFinish) {
  // Earlier sequences are completed first, which runs their callbacks, and unlaunched coins are
  // destroyed next, before this burst adds its own.
  ClearDoTweenSeq();
  RecyclAllCoins();
  // A flight of 0.5 becomes 0.8 here, and Launch takes 0.2 off for the scatter leg, so the leg to
  // the target lasts 0.6. With the 0.8 pause and the two scale steps, a coin takes 1.89 seconds.
  flight += 0.3f;
  // Each burst counts its own arrivals: sequences completed by a later burst report to theirs.
  const auto finished = std::make_shared<int32_t>(0);
  for (int32_t i = 0; i < count; ++i) {
    // Seeding with the coin's index gives coin i the same scatter direction in each burst; the
    // radius alone changes its size.
    m_Random.seed(static_cast<uint32_t>(i));
    Coin coin = GetOneCoin(type, engine::Vector3(source));
    glm::vec3 scatter = m_Random.insideUnitSphere();
    // Coins 0, 3, 6 and so on take a point on the sphere's surface and the others a point inside
    // it. Dropping z below flattens them into the plane.
    if (i % 3 == 0) scatter = m_Random.onUnitSphere();
    scatter *= radius;
    m_Coins.push_back(coin);
    m_Offsets.emplace_back(scatter.x, scatter.y, 0);
  }
  if (FlyTextGo) {
    engine::Transform& text = FlyTextGo->transform();
    if (engine::Transform* parent = text.parent()) text.SetSiblingIndex(parent->GetSiblingIndex());
  }
  // Coins are taken from the back, so the last one made flies first. Coin and offset are popped
  // together, before the wait, to keep the two lists paired while the coroutine is suspended.
  while (!m_Coins.empty()) {
    const Coin coin = m_Coins.back();
    const glm::vec3 offset = m_Offsets.back();
    m_Coins.pop_back();
    m_Offsets.pop_back();
    if (coin.transform)
      m_Sequences.push_back(Launch(coin, source + offset, target, flight, finished, count, onFinish));
    co_await engine::NextFrame{};
  }
}

reflect::Ref<engine::Sequence> CoinFlyEffect::Launch(const Coin& coin, glm::vec3 scattered, glm::vec3 target,
                                                     float flight, std::shared_ptr<int32_t> finished,
                                                     int32_t count, OnFinish onFinish) {
  engine::Transform* t = coin.transform.get();
  auto sequence = Tweens::CreateSequence();
  // Appended steps run one after another: scatter, pause, fly to the target, swell slightly, then
  // shrink to nothing.
  sequence->Append(path_to(t, scattered, 0.2f, engine::Ease::OutQuart).get());
  sequence->AppendInterval(0.8f);
  sequence->Append(path_to(t, target, flight - 0.2f, engine::Ease::InOutSine).get());
  sequence->Append(
      Tweens::Scale(t, engine::Vector3(1.08f, 1.08f, 1.08f), 0.2f)->SetEase(engine::Ease::OutQuart));
  sequence->Append(Tweens::Scale(t, engine::Vector3(0, 0, 0), 0.09f)->SetEase(engine::Ease::Linear));
  const reflect::Ref<CoinFlyEffect> self(this);
  sequence->AppendCallback(engine::Tween::Callback::from([self, coin, finished, count, onFinish] {
    // The count is raised before the comparison, so with 5 coins the fifth arrival alone reports.
    // The report comes before the coin is destroyed, and the effect is checked afterwards because
    // the report may have removed it.
    if (++*finished == count && onFinish) onFinish(1);
    if (self) self->RecycleOneCoin(coin);
  }));
  return sequence;
}

// Raises the text while it fades in, holds it for a second, then raises it further while it fades
// out. It destroys obj at the end, so callers pass a copy. The sequence is not kept in
// m_Sequences, so Clear does not cut it short.
void CoinFlyEffect::PlayTextFlyEffect(const reflect::Ref<engine::SceneObject>& obj, const std::string& str) {
  if (!obj) return;
  const auto text = obj->GetComponentInChildren<engine::Text>(true);
  engine::Transform* t = &obj->transform();
  // Both moves use this one starting height: from y = 20 the text goes to 70 and then to 120.
  const float y = t->local_position().y;
  if (text) {
    text->set_text(str);
    // The text starts transparent so that the first fade has something to bring in.
    engine::Color clear = text->color();
    clear.a = 0;
    text->set_color(clear);
  }
  auto sequence = Tweens::CreateSequence();
  sequence->Append(Tweens::LocalMoveY(t, y + 50, 0.5f).get());
  if (text) sequence->Join(Tweens::GraphicFade(text.get(), 1, 0.5f).get());
  sequence->AppendInterval(1);
  sequence->Append(Tweens::LocalMoveY(t, y + 100, 0.5f).get());
  if (text) sequence->Join(Tweens::GraphicFade(text.get(), 0, 0.5f).get());
  sequence->AppendCallback(engine::Tween::Callback::from([obj] {
    if (obj) engine::Destroy(obj);
  }));
}

void CoinFlyEffect::Clear() {
  // The coroutine is stopped first, or it could launch more coins after the sequences have been
  // completed.
  StopAllCoroutines();
  ClearDoTweenSeq();
  RecyclAllCoins();
}

void CoinFlyEffect::ClearDoTweenSeq() {
  // Completing runs the coins' callbacks, which may start another burst: work on a copy.
  const auto sequences = std::exchange(m_Sequences, {});
  for (const auto& sequence : sequences)
    if (sequence && sequence->IsActive()) sequence->Kill(true);
}

void CoinFlyEffect::RecyclAllCoins() {
  while (!m_Coins.empty()) {
    const Coin coin = m_Coins.back();
    m_Coins.pop_back();
    RecycleOneCoin(coin);
  }
  // Offsets belong to the coins just removed and would be paired with the wrong ones if kept.
  m_Offsets.clear();
}

void CoinFlyEffect::RecycleOneCoin(const Coin& coin) {
  // The coin's object is destroyed here, not put among the spares in ObjectPool.
  if (coin.transform && GameObjectPool) engine::Destroy(coin.transform->gameObject());
}

CoinFlyEffect::Coin CoinFlyEffect::GetOneCoin(int32_t type, engine::Vector3 source) {
  auto& spare = ObjectPool[type];
  // Spares whose objects have been destroyed meanwhile are dropped first, so the front one can be
  // used.
  std::erase_if(spare, [](const Coin& c) { return !c.transform; });
  Coin coin;
  if (!spare.empty()) {
    coin = spare.front();
    spare.erase(spare.begin());
  } else {
    coin = InstantiateCoin(type, source);
  }
  engine::Transform& t = coin.transform.live();
  t.set_position(source.glm());
  t.SetParent(&transform(), true);
  // Set after parenting, so the scale is relative to this effect. It also undoes any shrinking a
  // spare went through.
  t.set_local_scale(glm::vec3(1));
  return coin;
}

CoinFlyEffect::Coin CoinFlyEffect::InstantiateCoin(int32_t type, engine::Vector3 source) {
  // The type is an index into ResPrefab: with a single template, 0 is accepted and 1 or -1 throws,
  // as does an empty entry.
  if (type < 0 || type >= static_cast<int32_t>(ResPrefab.size()) || !ResPrefab[type])
    throw base::Failure(base::FailureKind::Argument, "No coin template of type " + std::to_string(type));
  const auto copy = engine::Instantiate(*ResPrefab[type]);
  copy->transform().set_position(source.glm());
  copy->transform().set_rotation(glm::quat(1, 0, 0, 0));
  // Init switched the templates off, so their copies have to be switched on.
  copy->SetActive(true);
  return {type, 0, reflect::Ref<engine::Transform>(&copy->transform())};
}

// Destroys the spare coins and forgets the templates; coins in flight are not touched. Init has to
// run again before another burst can make coins.
void CoinFlyEffect::Destroy() {
  for (auto& [type, coins] : ObjectPool) {
    for (auto it = coins.rbegin(); it != coins.rend(); ++it) {
      if (it->transform) engine::Destroy(it->transform->gameObject());
      it->transform = nullptr;
    }
  }
  ObjectPool.clear();
  ResPrefab.clear();
}

void CoinFlyEffect::on_destroyed() {
  // Sequences are killed without completing, so no arrival is reported from a component that is
  // going away.
  for (const auto& sequence : std::exchange(m_Sequences, {}))
    if (sequence) sequence->Kill();
  m_Coins.clear();
  ObjectPool.clear();
  ResPrefab.clear();
  GameObjectPool = nullptr;
  FlyTextGo = nullptr;
  engine::Component::on_destroyed();
}

// ---- the manager ----

void CoinFlyEffectMgr::Awake() {
  // One template makes type 0 the valid coin type, which is the type PlayEffect asks for.
  const std::vector<reflect::Ref<engine::SceneObject>> prefabs{CoinPrefab};
  if (GameObjectPool) GameObjectPool->object()->SetActive(false);
  if (Effect) Effect->Init(GameObjectPool, prefabs);
}

void CoinFlyEffectMgr::PlayEffect(int32_t num, const std::string& text, const Script& finishCallback,
                                  const reflect::Ref<engine::SceneObject>& textObj,
                                  const reflect::Ref<engine::Transform>& startTransform,
                                  const reflect::Ref<engine::Transform>& targetTransform, float radiusExt) {
  // Nothing to fly means nothing happens at all, and finishCallback is not called.
  if (num <= 0) return;
  // Arguments that are given replace the stored references and stay for later calls; those left
  // out fall back on the stored ones.
  if (startTransform) StartTransform = startTransform;
  if (targetTransform) TargetTransform = targetTransform;
  if (textObj) TextObj = textObj;
  if (!CoinPrefab || !StartTransform || !TargetTransform || !GameObjectPool || !Effect) {
    D::LogError(reflect::Value("Wrong param. Please check"));
    return;
  }
  if (TextObj) {
    // The fly-text animation destroys its object when done, so it gets a copy and the template
    // survives.
    const auto copy = engine::Instantiate(*TextObj);
    copy->transform().SetParent(&transform(), true);
    copy->transform().set_local_scale(glm::vec3(1));
    copy->transform().set_position(StartTransform->position());
    copy->SetActive(true);
    Effect->SetFlyTextGo(copy);
    Effect->PlayTextFlyEffect(copy, text);
  }
  // Held once: the first report of the last arrival calls the script and lets it go.
  auto held = std::make_shared<Script>(finishCallback);
  Effect->Play(0, engine::Vector3(StartTransform->position()), engine::Vector3(TargetTransform->position()),
               num, radiusExt, CoinFlyEffect::OnFinish::from([held](int32_t done) {
                 if (done != 1 || !*held) return;
                 // The script is taken out of held before it runs, so a report arriving during the
                 // call finds nothing to call again.
                 const Script callback = std::exchange(*held, nullptr);
                 callback();
               }));
}

void CoinFlyEffectMgr::Clear() {
  if (!Effect) return;
  Effect->Clear();
  // Without both templates they could not be told from the leftover copies, so the children are
  // left alone.
  if (!CoinPrefab || !TextObj) return;
  engine::Transform& own = transform();
  // The count is read once, so the loop depends on Destroy leaving the child list as it is until
  // the loop ends.
  const int count = own.childCount();
  for (int i = 0; i < count; ++i) {
    const auto& child = own.children()[i];
    if (child != CoinPrefab && child != TextObj) engine::Destroy(child);
  }
}

VUSK_CLASS(CoinFlyEffect::Coin, void) {
  type.field("type", &Self::type);
  type.field("moveTime", &Self::moveTime);
  type.field("transform", &Self::transform);
}

VUSK_CLASS(CoinFlyEffect, engine::Component) {
  type.field("TotalTime", &Self::TotalTime);
  type.field("Speed", &Self::Speed);
  type.field("Radius", &Self::Radius);
  type.field("ResPrefab", &Self::ResPrefab);
  type.field("GameObjectPool", &Self::GameObjectPool);
  type.field("FlyTextGo", &Self::FlyTextGo);
  type.field("m_Coins", &Self::m_Coins);
  type.field("m_Sequences", &Self::m_Sequences);
  type.method("Init", &Self::Init);
  type.method("Play", &Self::Play);
  type.method("PlayTextFlyEffect", &Self::PlayTextFlyEffect);
  type.method("SetFlyTextGo", &Self::SetFlyTextGo);
  type.method("Clear", &Self::Clear);
  type.method("ClearDoTweenSeq", &Self::ClearDoTweenSeq);
  type.method("RecyclAllCoins", &Self::RecyclAllCoins);
  type.method("RecycleOneCoin", &Self::RecycleOneCoin);
  type.method("GetOneCoin", &Self::GetOneCoin);
  type.method("InstantiateCoin", &Self::InstantiateCoin);
  type.method("Destroy", &Self::Destroy);
  type.method("OnDisable", &Self::OnDisable).hidden();
}

VUSK_CLASS(CoinFlyEffectMgr, engine::Component) {
  type.field("CoinPrefab", &Self::CoinPrefab);
  type.field("StartTransform", &Self::StartTransform);
  type.field("TargetTransform", &Self::TargetTransform);
  type.field("GameObjectPool", &Self::GameObjectPool);
  type.field("TextObj", &Self::TextObj);
  type.field("Effect", &Self::Effect);
  // The defaults cover the six parameters after num, so a script may pass just the number and rely
  // on the stored references.
  type.method("PlayEffect", &Self::PlayEffect)
      .defaults(std::string(), nullptr, nullptr, nullptr, nullptr, 0.0f);
  type.method("Clear", &Self::Clear);
  type.method("Awake", &Self::Awake).hidden();
}
