/*
 * Records one asset reference as a path and an owner, and returns it through ResourceManager when
 * RemoveAsset is called.
 */
#include "resource/game_object_asset.h"

#include "reflect/builder.h"
#include "resource/resource_manager.h"

void GameObjectAsset::AddAsset(const std::string& path, const RoviraDezeri::Engine::ResourceOwner& owner) {
  _path = path;
  _owner = owner;
}

void GameObjectAsset::RemoveAsset() {
  if (_path.empty() || _owner.empty()) return;
  // Cleared first: a release that calls back into this object finds nothing left to give.
  const std::string path = std::move(_path);
  const RoviraDezeri::Engine::ResourceOwner owner = std::move(_owner);
  // A moved-from string may still hold text, so these explicit resets are what makes a second call
  // return at the top.
  _path.clear();
  _owner = {};
  RoviraDezeri::Engine::ResourceManager::Instance().DestroyOrCancelAsset(path, owner);
}

VUSK_CLASS(GameObjectAsset, engine::Component) {
  type.field("_path", &Self::_path);
  type.field("_owner", &Self::_owner);
  type.method("AddAsset", &Self::AddAsset);
  type.method("RemoveAsset", &Self::RemoveAsset);
}
