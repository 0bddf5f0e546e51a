#pragma once
// Pools of reusable promises, one per asset kind that loads hand out, so that requests do not
// allocate. The kind is chosen by exact type: a class derived from a pooled kind has no pool.
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "base/failure.h"
#include "host/pools/simple_object_pool.h"
#include "host/promise/promise.h"
#include "reflect/object.h"

namespace engine {
class AnimationClip;
class AssetBundle;
class AudioClip;
class AudioMixer;
class ComputeShader;
class Font;
class GUISkin;
class Material;
class Mesh;
class PhysicMaterial;
class RuntimeAnimatorController;
class SceneObject;
class Shader;
class Sprite;
class SpriteAtlas;
class TextAsset;
class Texture2D;
class VideoClip;
}  // namespace engine
class CGlobalFxInfo;
class SpriteAtlasMapAsset;
class TimelineScriptObject;
class CSceneColoringInfo;

template <class T>
using AssetPromise = std::shared_ptr<Promise<reflect::Ref<T>>>;

/// The kinds with a pool, in the order they are tried.
using PooledAssetKinds =
    std::tuple<engine::AnimationClip, engine::AudioClip, engine::AudioMixer, engine::ComputeShader,
               engine::Font, engine::GUISkin, engine::Material, engine::Mesh, engine::PhysicMaterial,
               engine::SceneObject, engine::Shader, engine::Sprite, engine::Texture2D, engine::VideoClip,
               engine::SpriteAtlas, engine::TextAsset, engine::RuntimeAnimatorController, engine::AssetBundle,
               CGlobalFxInfo, SpriteAtlasMapAsset, TimelineScriptObject, CSceneColoringInfo>;

template <class T, class Kinds = PooledAssetKinds>
inline constexpr bool is_pooled_asset_kind = false;
template <class T, class... K>
inline constexpr bool is_pooled_asset_kind<T, std::tuple<K...>> = (std::is_same_v<T, K> || ...);

/// A pooled promise held without its static type, by records that only settle it through a typed
/// view and give it back.
class AnyAssetPromise {
 public:
  AnyAssetPromise() = default;
  template <class T>
  static AnyAssetPromise of(AssetPromise<T> promise) {
    AnyAssetPromise any;
    any.type_ = &typeid(Promise<reflect::Ref<T>>);
    any.rejectable_ = promise;
    any.resolve_ = [](IPoolable& p, const reflect::Ref<reflect::Object>& asset) {
      static_cast<Promise<reflect::Ref<T>>&>(p).Resolve(asset.template as<T>());
    };
    any.state_ = [](const IPoolable& p) { return static_cast<const Promise<reflect::Ref<T>>&>(p).State(); };
    any.promise_ = std::move(promise);
    return any;
  }
  /// Resolves with the asset as this promise's kind (none when it is of another class).
  void Resolve(const reflect::Ref<reflect::Object>& asset) const { resolve_(*promise_, asset); }
  void Reject(PromiseFailure failure) const { rejectable_->Reject(std::move(failure)); }
  PromiseState State() const { return state_(*promise_); }
  /// The typed promise, or null when it holds a promise of another kind.
  template <class T>
  AssetPromise<T> get() const {
    if (!type_ || *type_ != typeid(Promise<reflect::Ref<T>>)) return nullptr;
    return std::static_pointer_cast<Promise<reflect::Ref<T>>>(promise_);
  }
  explicit operator bool() const { return promise_ != nullptr; }
  const std::type_info* type() const { return type_; }
  const std::shared_ptr<IPoolable>& poolable() const { return promise_; }
  void reset() { *this = AnyAssetPromise(); }

 private:
  std::shared_ptr<IPoolable> promise_;
  std::shared_ptr<IRejectable> rejectable_;
  const std::type_info* type_ = nullptr;
  void (*resolve_)(IPoolable&, const reflect::Ref<reflect::Object>&) = nullptr;
  PromiseState (*state_)(const IPoolable&) = nullptr;
};

/// One instance for the process. Pools are unbounded and never shrink; a pool is made at the first
/// use of its kind.
class PromiseCacheManager {
 public:
  static PromiseCacheManager& Instance();

  /// A pending promise of T. Fails with "UnSupport type: {0}" for a kind without a pool.
  template <class T>
  AssetPromise<T> Get() {
    return GetPool<T>().Get();
  }
  /// Resets and keeps the promise; a pending one fails and is not kept.
  template <class T>
  void Return(AssetPromise<T> promise) {
    GetPool<T>().Return(std::move(promise));
  }
  /// Gives back a promise of any pooled kind; fails with "UnSupport type: {0}" otherwise, or
  /// when `promise` is empty.
  void TryReturnPromise(const AnyAssetPromise& promise);

  std::shared_ptr<Promise<>> Get() { return untyped_.Get(); }
  void Return(const std::shared_ptr<Promise<>>& promise);

  template <class T>
  SimpleObjectPool<Promise<reflect::Ref<T>>>& GetPool() {
    if constexpr (!is_pooled_asset_kind<T>) {
      unsupported(typeid(T));
    } else {
      static SimpleObjectPool<Promise<reflect::Ref<T>>>& pool = make_pool<T>();
      return pool;
    }
  }

 private:
  PromiseCacheManager() = default;
  [[noreturn]] static void unsupported(const std::type_info& type);

  template <class T>
  SimpleObjectPool<Promise<reflect::Ref<T>>>& make_pool() {
    using P = Promise<reflect::Ref<T>>;
    auto* pool = new SimpleObjectPool<P>([] { return P::Create(); });  // lives for the process
    std::lock_guard lock(mutex_);
    returners_[std::type_index(typeid(P))] = [pool](const std::shared_ptr<IPoolable>& promise) {
      pool->Return(std::static_pointer_cast<P>(promise));
    };
    return *pool;
  }

  std::mutex mutex_;
  std::unordered_map<std::type_index, std::function<void(const std::shared_ptr<IPoolable>&)>> returners_;
  SimpleObjectPool<Promise<>> untyped_{[] { return Promise<>::Create(); }};
};
