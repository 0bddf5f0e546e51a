#pragma once
// One asset reference recorded on a scene object, released later through that object.
#include <string>

#include "engine/scene/component.h"
#include "resource/resource_owner.h"

/// Holds a (path, owner) pair for a reference taken elsewhere; it takes none itself. Destroying the
/// object releases nothing: whoever recorded the pair calls RemoveAsset first. Main thread only.
class GameObjectAsset final : public engine::Component {
 public:
  /// Records the pair, replacing an earlier one without releasing it.
  void AddAsset(const std::string& path, const RoviraDezeri::Engine::ResourceOwner& owner);
  /// Gives the recorded reference back once and forgets the pair; nothing without a full pair.
  void RemoveAsset();

  std::string _path;
  RoviraDezeri::Engine::ResourceOwner _owner;
};
