#pragma once
// Card-face textures by name. Scripts register texture names in categories and load each category
// in one batch; card objects and the UI then ask by name and are answered at once, or when the
// category has loaded. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "reflect/builder.h"
#include "reflect/delegate.h"
#include "reflect/object.h"

class NewCardResourceManager final : public reflect::Object {
 public:
  enum class LoadStatus : int32_t { NotLoad = 0, Loading = 1, Loaded = 2 };
  /// The request's id comes back unchanged, so that a caller can drop answers to requests it replaced.
  using TextureCallback = reflect::Delegate<void(std::string, reflect::Ref<engine::Texture2D>)>;

  static inline const std::string CARDTEXTURE_DIR_NAME = "Assets/Res/Character/NPC/VYKCard/Model/Textures/";
  static inline const std::string DefaultTextureKey = "Default";
  static inline const std::string ExtraGoResourceKey = "ExtraGoResourceKey";
  static inline const std::string TORNADO_ASSET_NAME =
      "Assets/Res/Character/NPC/InGameEffect/Prefab/Tornado.prefab";
  static inline const std::string BLACKHOLE_ASSET_NAME =
      "Assets/Res/Character/NPC/InGameEffect/Prefab/BlackHole.prefab";
  static inline const std::vector<std::string> ExtraPreloadArray = {TORNADO_ASSET_NAME, BLACKHOLE_ASSET_NAME};

  static NewCardResourceManager& Instance();

  /// A texture name is its path below CARDTEXTURE_DIR_NAME without ".png"; the part before its first
  /// "/" is its category, and a name without one belongs to "Default".
  void RegisterTexturesLuaTable(const std::string& category, const std::vector<std::string>& names);
  /// Refuses (logged) a category registered already, which keeps its first names.
  void RegisterTextures(const std::string& category, const std::vector<std::string>& names);
  /// Starts loading a registered category that has not started; its textures stay held for the run.
  void LoadRegisterTextures(const std::string& category);
  /// Answers inside the call when the texture is loaded, else once when its category has loaded; a
  /// name that its category does not hold is looked up in "Default", bare or without its colour
  /// suffix. A request that cannot be answered is logged, or waits for ever.
  void GetTextureAsync(const std::string& textureName, const std::string& guid, TextureCallback callback);
  /// NotLoad for a category that is not registered.
  LoadStatus GetLoadStatus(const std::string& category);
  /// Items loaded over items asked to load, over the whole run; 0 while nothing was asked.
  float GetLoadingProcess();
  /// True while nothing was asked to load or nothing is loading.
  bool IsAllResourceLoadDone();
  /// Waits one frame at most, not for the end: a caller that must wait polls IsAllResourceLoadDone.
  reflect::Ref<engine::StepHandle> LoadAllResource();
  /// The effect templates count as two items to load; once.
  void RegisterExtraResource();
  void LoadExtraResource();
  /// Forgets the category's names, textures, status and waiting callbacks (dropped uncalled); a load
  /// under way ends without effect, and the category may be registered anew.
  void RemoveCategory(const std::string& category);

 private:
  VUSK_REFLECTED(NewCardResourceManager);

  /// Registration order; a name once.
  struct NameSet {
    std::vector<std::string> order;
    std::unordered_set<std::string> index;
    bool contains(const std::string& name) const { return index.count(name) != 0; }
  };
  struct Waiting {
    std::string guid;
    TextureCallback callback;
  };

  static std::string GetTexturePath(const std::string& name);
  static std::string TryParseCategory(const std::string& textureName);
  std::string TryParseNewTextureName(const std::string& category, const std::string& textureName);
  void AddToCallBack(const std::string& category, const std::string& textureName, const std::string& guid,
                     TextureCallback callback);
  void TriggerCallback(const std::string& category, const std::string& textureName,
                       const reflect::Ref<engine::Texture2D>& texture);
  engine::Step LoadTextureInternal(std::string category, uint64_t registration);
  engine::Step LoadExtraResourceInternal(uint64_t registration);
  engine::Step WaitOneFrameUnlessDone();
  void Run(engine::Step step);
  /// Whether the registration a load began under still stands.
  bool Current(const std::string& category, uint64_t registration) const;

  std::unordered_map<std::string, NameSet> _categoryTextureDict;
  std::unordered_map<std::string, std::unordered_map<std::string, reflect::Ref<engine::Texture2D>>>
      _nameTextureDict;
  std::unordered_map<std::string, LoadStatus> _categoryStatus;
  std::unordered_map<std::string, std::unordered_map<std::string, std::vector<Waiting>>> _callbackDict;
  int32_t _currentLoadCount = 0;
  int32_t _totalLoadCount = 0;
  std::unordered_map<std::string, uint64_t> _registrations;
  uint64_t _nextRegistration = 0;
};
