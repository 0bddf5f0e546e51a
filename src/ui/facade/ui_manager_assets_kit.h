#pragma once
// What the asset loads of the facade share: the stamped load-and-apply scheme and its small parts.
#include "ui/facade/ui_manager_assets.h"

#include <functional>
#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/step/step_handle.h"
#include "engine/text/rich_text.h"
#include "fx/anim/auto_animator.h"
#include "host/helpers/asset_records.h"
#include "host/pools/scratch.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/atlas_cache_manager.h"
#include "resource/resource_manager.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/key_info.h"

namespace VUSK::UI::assets_kit {

using RoviraDezeri::Engine::ResourceManager;
using ObjectRef = reflect::Ref<engine::SceneObject>;
using Script = reflect::Ref<reflect::Callable>;

/// How a stamped answer went. Only Applied changed the target.
enum class Answer { Applied, Stale, Gone, Failed };

inline std::string stamp_of(const ObjectRef& target) {
  if (!target) return {};
  const auto info = target->GetComponent<KeyInfo>();
  return info ? info->m_KeyValue : std::string();
}

/// The load-and-apply scheme. The stamp is written before the request, since an asset already loaded
/// answers inside it. `apply` returns false when the target can no longer take the asset. An answer
/// without an asset is a failed load. What is dropped stays referenced by its owner.
template <class T>
void load_stamped(const ObjectRef& target, const std::string& path, const std::string& owner,
                  std::function<bool(const reflect::Ref<T>&)> apply, std::function<void(Answer)> settle,
                  bool settle_before_logging = false) {
  KeyInfo::Stamp(target, path);
  ResourceManager::Instance()
      .GetAsset<T>(path, owner)
      ->OnPromiseEvent(
          [target, path, apply, settle](const reflect::Ref<T>& asset) {
            if (!asset) return settle(Answer::Failed);
            if (!target) return settle(Answer::Gone);
            if (!KeyInfo::IsCurrent(target, path)) return settle(Answer::Stale);
            settle(apply(asset) ? Answer::Applied : Answer::Gone);
          },
          [settle, settle_before_logging](PromiseFailure failure) {
            if (settle_before_logging) settle(Answer::Failed);
            ResourceManager::LogException(failure);
            if (!settle_before_logging) settle(Answer::Failed);
          });
}

/// The apply step of a widget load: the asset goes to the widget's setter while the widget lives.
template <class A, class W, class Setter>
std::function<bool(const reflect::Ref<A>&)> handed_to(const reflect::Ref<W>& widget, Setter set) {
  return [widget, set](const reflect::Ref<A>& asset) {
    if (!widget) return false;
    ((*widget).*set)(asset);
    return true;
  };
}

/// The usual report: the callback learns whether the asset was applied.
inline std::function<void(Answer)> reported(const Script& callback) {
  return [callback](Answer answer) { facade::call(callback, answer == Answer::Applied); };
}
inline void unreported(Answer) {}

/// A template's answer for the non-stamped loads: the asset, or nothing after a logged failure.
inline void load_template(const std::string& path, const std::string& owner,
                          std::function<void(const engine::SceneObject&)> arrived) {
  ResourceManager::Instance()
      .GetAsset<engine::SceneObject>(path, owner)
      ->OnPromiseEvent(
          [arrived](const ObjectRef& asset) {
            if (asset) arrived(*asset);
          },
          [](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

inline ObjectRef find_by_name(engine::SceneObject& object, const std::string& name) {
  if (object.name() == name) return ObjectRef(&object);
  const engine::Transform& transform = object.transform();
  for (int i = 0; i < transform.childCount(); ++i)
    if (auto found = find_by_name(*transform.GetChild(i).gameObject(), name)) return found;
  return {};
}

inline reflect::Value as_value(const ObjectRef& object) {
  return reflect::Value{reflect::Ref<reflect::Object>(object)};
}

inline void count_down(const ObjectRef& root, const reflect::Ref<CAsyncLoadTag>& tag) {
  if (!tag) return;
  tag->set_ReadyLoadCount(tag->get_ReadyLoadCount() - 1);
  if (tag->get_ReadyLoadCount() <= 0 && root) root->SetActive(true);
}

inline engine::Step wait_frames(int32_t num, Script done) {
  for (int32_t i = 0; i < num; ++i) co_await engine::EndOfFrame{};
  facade::call(done);
}

/// A renderer's material set through the renderer, on its own slot.
template <class R>
void load_renderer_material(const reflect::Value& obj, const std::string& materialPath,
                            const std::string& owner) {
  const ObjectRef object = facade::scene_object(obj);
  if (!object) return;
  load_stamped<engine::Material>(
      object, materialPath, owner,
      [object](const reflect::Ref<engine::Material>& material) {
        const auto renderer = object->GetComponent<R>();
        if (renderer) renderer->set_sharedMaterial(material);
        return true;
      },
      unreported);
}

}  // namespace VUSK::UI::assets_kit
