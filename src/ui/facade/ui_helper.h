#pragma once
// Small widget lookups for native callers and scripts; they neither log nor post.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"
#include "reflect/value.h"

namespace VUSK::UI {

class UIHelper {
 public:
  /// The T on the child at `path` under `root`; none for a missing root, an empty path or a path that
  /// names no child.
  template <class T>
  static reflect::Ref<T> GetChildUIComponent(const reflect::Ref<engine::Transform>& root,
                                             std::string_view path) {
    if (!root || path.empty()) return {};
    engine::Transform* child = root->Find(path);
    return child ? child->object()->GetComponent<T>() : reflect::Ref<T>();
  }

  /// Enables or disables a component; nothing for a missing one or anything else.
  static void SetUICompoentEnable(const reflect::Value& component, bool isEnable);

  /// True when the player's language (the patch manager's record) is one of `languages`.
  static bool IsLocalizeMirror(const std::vector<std::string>& languages);

  /// Scales the transform so that its world scale becomes `worldScale`, through its local scale; a
  /// transform whose world scale is zero gets a zero local scale. Nothing for a missing transform.
  static void SetWorldScale(const reflect::Ref<engine::Transform>& transform, engine::Vector3 worldScale);
};

/// A plain class for checking that generated script bindings read and write fields.
class TestLumoGenerate final : public reflect::Object {
 public:
  int32_t test = 0;
};

}  // namespace VUSK::UI
