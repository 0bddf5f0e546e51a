// Loading animators and canvas groups, making instances of templates, and waiting frames.
#include "host/logging/d.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_assets_kit.h"

namespace VUSK::UI {

using namespace assets_kit;

// Copies the animator controller of the prefab at `path` onto the target. `load_stamped` takes two
// steps: the first applies the prefab and tells whether that worked, the second turns the answer
// into a call of `completeCb`. The script hears true when the controller was applied and false for
// a stale or gone target; when there is no target, or the load is rejected, `completeCb` is not
// called at all.
void UIManagerAssets::Vello_LoadAnimator(const reflect::Value& o, const std::string& path,
                                         const std::string& owner, const Script& completeCb) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_LoadAnimator, o, path, owner, completeCb);
  reflect::Ref<engine::Animator> target = facade::widget<engine::Animator>(o);
  if (!target) {
    // Reached when `o` gave no animator: a scene object then gains one, so a prefab's controller
    // can be put on a plain object.
    if (const auto object = facade::scene_object(o)) target = object->AddComponent<engine::Animator>();
  }
  if (!target) {
    D::LogError("Can't find Animator,Path: " + path);
    return;
  }
  const ObjectRef object = target->gameObject();
  // On the heap because the apply step writes it and the answer step reads it, both possibly after
  // this function has returned.
  auto explained = std::make_shared<bool>(false);  // set when the apply step logged why it failed
  load_stamped<engine::SceneObject>(
      object, path, owner,
      [target, path, explained](const reflect::Ref<engine::SceneObject>& prefab) {
        const auto own = prefab->GetComponent<engine::Animator>();
        *explained = true;
        // The target is tested again here because it may have gone while the prefab was loading.
        if (!own || !target) {
          D::LogError("Can't find Animator Component in AssetPrefab,Path: " + path);
          return false;
        }
        if (!own->runtimeAnimatorController()) {
          D::LogError("Can't find runtimeAnimatorController in AssetPrefab,Path: " + path);
          return false;
        }
        // Only the controller is taken over; the other settings of the prefab's animator are not
        // copied.
        target->set_runtimeAnimatorController(own->runtimeAnimatorController());
        return true;
      },
      [object, path, completeCb, explained](Answer answer) {
        switch (answer) {
          case Answer::Applied:
            return facade::call(completeCb, true);
          // The object's stamp no longer names this path, so this result is dropped and the
          // controller stays as it is.
          case Answer::Stale:
            D::LogError("Vello_LoadAnimator skip " + stamp_of(object) + " != " + path);
            return facade::call(completeCb, false);
          case Answer::Gone:
            // The flag is raised before the apply step makes its checks, so a failure already
            // logged there is not logged again; this line speaks only when that step never ran.
            if (!*explained) D::LogError("Can't find Animator Component in AssetPrefab,Path: " + path);
            return facade::call(completeCb, false);
          case Answer::Failed:
            return;  // a rejected load is only logged
        }
      });
}

// Undoes `Vello_AddAnimatorEndEvent`, which puts the `AutoAnimator` beside the animator.
void UIManagerAssets::Vello_ClearAnimatorEvents(const reflect::Value& o) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_ClearAnimatorEvents, o);
  const auto animator = facade::widget<engine::Animator>(o);
  if (!animator) {
    D::LogError("Can't Remove AnimatorEvent");
    return;
  }
  const auto ender = animator->gameObject()->GetComponent<AutoAnimator>();
  // Without an `AutoAnimator` the animator is left untouched, and its controller stays.
  if (!ender) return;
  ender->ClearEvents();
  // The empty reference takes the controller off, so the animator needs another one, for example
  // from `Vello_LoadAnimator`, before it can play again.
  animator->set_runtimeAnimatorController({});
}

// Accepts a canvas group or a scene object. Only a scene object can gain a missing group; an
// object of another kind passes both casts as null and nothing changes. `alpha` is handed on
// without clamping.
void UIManagerAssets::Vello_LoadCanvasGroup(const reflect::Value& o, float alpha) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_LoadCanvasGroup, o, alpha);
  // The kind is tested first, since `as_object` has a meaning only for object values; nil is
  // ignored without a log.
  if (o.kind() != reflect::Value::Kind::Object || !o.as_object()) return;
  auto group = o.as_object().as<engine::CanvasGroup>();
  if (auto object = o.as_object().as<engine::SceneObject>(); object && !group) {
    group = object->GetComponent<engine::CanvasGroup>();
    if (!group) group = object->AddComponent<engine::CanvasGroup>();
  }
  if (group) group->set_alpha(alpha);
}

// The callback gets a new instance on every call, never the template itself, and the instance is
// given no parent here.
void UIManagerAssets::LoadAssetPrefab(const std::string& prefabPath, const std::string& owner,
                                      const Script& onPrefabLoadFinish) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::LoadAssetPrefab, prefabPath, owner, onPrefabLoadFinish);
  load_template(prefabPath, owner, [onPrefabLoadFinish](const engine::SceneObject& asset) {
    facade::call(onPrefabLoadFinish, engine::Instantiate(asset));
  });
}

void UIManagerAssets::Vello_LoadPlayModeUIPrefabAsync(const reflect::Value& parentGo,
                                                      const std::string& playModeResPath,
                                                      const std::string& owner, const Script& f,
                                                      const reflect::Value& luaObj) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_LoadPlayModeUIPrefabAsync, parentGo, playModeResPath, owner, f,
                     luaObj);
  const ObjectRef parent = facade::scene_object(parentGo);
  // Checked before the load starts, so a missing parent costs no load; `f` is not called.
  if (!parent) {
    facade::report("Vello_LoadPlayModeUIPrefabAsync parentGo is null, path: " + playModeResPath);
    return;
  }
  // Callers pass the part between folder and extension: "Mode/Panel" becomes
  // "Assets/Res/UI/Prefab/Component/Mode/Panel.prefab".
  const std::string path = "Assets/Res/UI/Prefab/Component/" + playModeResPath + ".prefab";
  load_template(path, owner, [parent, f, luaObj](const engine::SceneObject& asset) {
    if (!parent) return;  // the parent went while the template loaded: nothing to place
    auto instance = engine::Instantiate(asset);
    engine::Transform& transform = instance->transform();
    transform.set_local_position({0, 0, 0});
    // glm takes w first, so (1, 0, 0, 0) is the identity rotation.
    transform.set_local_rotation(glm::quat(1, 0, 0, 0));
    transform.SetParent(&parent->transform(), true);
    // Position is set again after `SetParent`, because taking a new parent can change the local
    // values; the instance ends at the parent's origin with scale 1.
    transform.set_local_position({0, 0, 0});
    transform.set_local_scale({1, 1, 1});
    // `luaObj` goes first, so `f` can be a script method that expects its own object as first
    // argument.
    facade::call(f, luaObj, instance);
  });
}

reflect::Ref<engine::StepHandle> UIManager::WaitForSomeFrame(int32_t num, const Script& OnWaitFinish) {
  VUSK_HOTFIX(&UIManager::WaitForSomeFrame, num, OnWaitFinish);
  return wait_frames(num, OnWaitFinish).unstarted();
}

}  // namespace VUSK::UI
