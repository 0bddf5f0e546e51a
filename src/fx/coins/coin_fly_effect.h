#pragma once
// Coins bursting from one place on the screen and flying to another (the coin counter), with a
// floating text. The manager sits on a window's template; the effect scatters copies of a coin
// template around the start and flies each with a sequence of the tweening library.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "reflect/delegate.h"

class CoinFlyEffect final : public engine::Component {
 public:
  struct Coin {
    using IsReflectedValue = void;
    int32_t type = 0;  ///< index into ResPrefab
    float moveTime = 0;
    reflect::Ref<engine::Transform> transform;
    friend bool operator==(const Coin&, const Coin&) = default;
  };
  using OnFinish = reflect::Delegate<void(int32_t)>;

  void OnDisable() override { Clear(); }

  /// Keeps the hidden holder (deactivated) and copies the templates in, deactivated.
  void Init(const reflect::Ref<engine::Transform>& gameObjectPool,
            const std::vector<reflect::Ref<engine::SceneObject>>& prefabList);
  /// Bursts `count` coins of `type` around `source` and flies them to `target`, one launch a
  /// frame; onFinish(1) when the last has arrived.
  void Play(int32_t type, engine::Vector3 source, engine::Vector3 target, int32_t count, float radiusExt,
            const OnFinish& onFinish);
  /// Fades the text in while it rises, holds it, fades it out rising further, then destroys it.
  void PlayTextFlyEffect(const reflect::Ref<engine::SceneObject>& obj, const std::string& str);
  void SetFlyTextGo(const reflect::Ref<engine::SceneObject>& go) {
    if (go) FlyTextGo = go;
  }
  void Clear();
  /// Completes and kills every started sequence, so that their callbacks run.
  void ClearDoTweenSeq();
  void RecyclAllCoins();
  void RecycleOneCoin(const Coin& coin);
  Coin GetOneCoin(int32_t type, engine::Vector3 source);
  Coin InstantiateCoin(int32_t type, engine::Vector3 source);
  void Destroy();

  float TotalTime = 1.5f;
  float Speed = 20;
  float Radius = 20;
  std::vector<reflect::Ref<engine::SceneObject>> ResPrefab;
  reflect::Ref<engine::Transform> GameObjectPool;
  std::map<int32_t, std::vector<Coin>> ObjectPool;  ///< spare coins by type
  reflect::Ref<engine::SceneObject> FlyTextGo;
  std::vector<Coin> m_Coins;
  std::vector<reflect::Ref<engine::Sequence>> m_Sequences;

 protected:
  void on_destroyed() override;

 private:
  engine::Step Burst(int32_t type, glm::vec3 source, glm::vec3 target, int32_t count, float flight,
                     float radius, OnFinish onFinish);
  reflect::Ref<engine::Sequence> Launch(const Coin& coin, glm::vec3 scattered, glm::vec3 target, float flight,
                                        std::shared_ptr<int32_t> finished, int32_t count, OnFinish onFinish);

  std::vector<glm::vec3> m_Offsets;  ///< the scatter of each coin in m_Coins
  engine::Random m_Random;           ///< seeded per coin, so that coin i always scatters alike
};

class CoinFlyEffectMgr final : public engine::Component {
 public:
  using Script = reflect::Delegate<void()>;

  /// Hands the coin template and the hidden holder to the effect.
  void Awake() override;
  /// Nothing for num <= 0. Given transforms and text template replace the stored ones; the script
  /// is called once, when the last coin has arrived.
  void PlayEffect(int32_t num, const std::string& text, const Script& finishCallback,
                  const reflect::Ref<engine::SceneObject>& textObj,
                  const reflect::Ref<engine::Transform>& startTransform,
                  const reflect::Ref<engine::Transform>& targetTransform, float radiusExt);
  /// Clears the effect and destroys every child but the two templates.
  void Clear();

  reflect::Ref<engine::SceneObject> CoinPrefab;
  reflect::Ref<engine::Transform> StartTransform;
  reflect::Ref<engine::Transform> TargetTransform;
  reflect::Ref<engine::Transform> GameObjectPool;
  reflect::Ref<engine::SceneObject> TextObj;
  reflect::Ref<CoinFlyEffect> Effect;
};
