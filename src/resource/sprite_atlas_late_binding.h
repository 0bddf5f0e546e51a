#pragma once
// Answers the engine's requests for late-bound sprite atlases with the atlases it preloads at start.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/sprite_atlas.h"
#include "host/promise/promise.h"
#include "reflect/object.h"

class SpriteAtlasLateBindingManager final : public reflect::Object {
 public:
  using AtlasCallback = engine::SpriteAtlasManager::AtlasCallback;
  using AtlasPromise = std::shared_ptr<Promise<reflect::Ref<engine::SpriteAtlas>>>;

  static inline const std::string LOW_END_SUFFIX = "_LD";
  static inline const std::string NO_NEED_ATLAS_TAG = "NO_NEED_ATLAS_TAG";

  static SpriteAtlasLateBindingManager& Instance();

  /// Registers the request handler (once) and loads the atlases of the device's definition; the
  /// atlases stay held for the life of the process. Rejects with the first failure, and then keeps
  /// none of them.
  std::shared_ptr<Promise<>> PreloadResource();
  /// The engine's request: answered at once when the atlas is loaded, else when the preload brings
  /// it, in the order of the requests; never for a tag the preload does not hold, nor for one that
  /// the device's definition does not use.
  void OnAtlasRequested(std::string originTag, AtlasCallback callback);
  /// Low-end devices use the "_LD" atlases and nothing else; the others, everything else.
  std::string RouteAtlasTag(const std::string& tag) const;

  bool _initialize = false;
  std::unordered_map<std::string, reflect::Ref<engine::SpriteAtlas>> _dict;
  std::unordered_map<std::string, AtlasPromise> _promiseDict;
  const std::vector<std::string> _hdList = {"Assets/Res/UI/UIAtlas/Atlas_Activity.spriteatlas",
                                            "Assets/Res/UI/UIAtlas/Atlas_FxUse.spriteatlas",
                                            "Assets/Res/UI/UIAtlas/Atlas_General.spriteatlas",
                                            "Assets/Res/UI/UIAtlas/Atlas_StoryLevel.spriteatlas"};
  const std::vector<std::string> _ldList = {"Assets/Res/UI/UIAtlas/Atlas_Activity_LD.spriteatlas",
                                            "Assets/Res/UI/UIAtlas/Atlas_FxUse_LD.spriteatlas",
                                            "Assets/Res/UI/UIAtlas/Atlas_General_LD.spriteatlas",
                                            "Assets/Res/UI/UIAtlas/Atlas_StoryLevel_LD.spriteatlas"};
};
