#pragma once
// The card resources the card-tween operations share: the card texture names, a name-to-texture
// table filled from resource loads, and the card-table template the start-up chain stores.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/scene/scene_object.h"

class CardTable;
class WaitForResourceLoad;

namespace VUSK::Engine {

class CardResManager : public reflect::Object {
 public:
  /// Made at first use.
  static CardResManager& Inst();
  CardResManager();  ///< use Inst()

  const std::vector<std::string>& get_TexNames() const { return TexNames; }

  /// Registers the load of a texture under its name; a name registered already is refused (throws).
  void addTex(const std::string& texName, std::shared_ptr<WaitForResourceLoad> waitForResource);
  /// None for a name not registered, a load whose resource is missing (logged) or not a texture.
  reflect::Ref<engine::Texture> GetTexture(const std::string& texName);
  /// A copy of CardTablePrefabNew's table; throws while the template is missing.
  reflect::Ref<CardTable> CreateCardTable();
  void Destroy(const reflect::Ref<engine::Texture>& tex);

  /// None until the start-up chain has stored it.
  static inline reflect::Ref<engine::SceneObject> CardTablePrefabNew;

  std::vector<std::string> TexNames;
  /// Made by the first addTex or GetTexture.
  std::optional<std::unordered_map<std::string, std::shared_ptr<WaitForResourceLoad>>> texDic;
};

}  // namespace VUSK::Engine
