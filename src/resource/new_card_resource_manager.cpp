/*
 * Registers card textures by category, loads them on request and hands them to waiting callbacks.
 * A category has to be registered before it is loaded or asked for. GetTextureAsync works out the
 * name and category, answers at once when the texture is loaded, and otherwise queues the callback
 * and starts the load if needed; TriggerCallback empties the queue of one texture. The maps for
 * names, textures, status, callbacks and registration numbers share the category as key, and
 * RemoveCategory erases it from them together. The registration number given to a load lets
 * Current tell whether that registration still stands.
 */
#include "resource/new_card_resource_manager.h"

#include "host/logging/d.h"
#include "reflect/builder.h"

using reflect::Ref;

NewCardResourceManager& NewCardResourceManager::Instance() {
  static const Ref<NewCardResourceManager> instance = reflect::make<NewCardResourceManager>();
  return *instance;
}

std::string NewCardResourceManager::GetTexturePath(const std::string& name) {
  VUSK_HOTFIX_STATIC(&NewCardResourceManager::GetTexturePath, name);
  return CARDTEXTURE_DIR_NAME + name + ".png";
}

std::string NewCardResourceManager::TryParseCategory(const std::string& textureName) {
  VUSK_HOTFIX_STATIC(&NewCardResourceManager::TryParseCategory, textureName);
  // Only the first slash counts: "fire/ace" gives "fire", "a/b/c" gives "a", and a name without a
  // slash belongs to the default category.
  const size_t slash = textureName.find('/');
  return slash == std::string::npos ? DefaultTextureKey : textureName.substr(0, slash);
}

// Falls back in steps. For "fire/ace_R" in "fire": kept whole if registered there, else "ace_R" if
// the default category has it, else "ace". An unknown category is logged and the name comes back
// unchanged.
std::string NewCardResourceManager::TryParseNewTextureName(const std::string& category,
                                                           const std::string& textureName) {
  VUSK_HOTFIX(&NewCardResourceManager::TryParseNewTextureName, category, textureName);
  if (category == DefaultTextureKey) return textureName;
  const auto own = _categoryTextureDict.find(category);
  if (own == _categoryTextureDict.end()) {
    D::LogError("!!! failed to get category: " + category);
    return textureName;
  }
  if (own->second.contains(textureName)) return textureName;
  // Without a slash find gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  const std::string bare = textureName.substr(textureName.find('/') + 1);
  const auto fallback = _categoryTextureDict.find(DefaultTextureKey);
  if (fallback == _categoryTextureDict.end() || fallback->second.contains(bare)) return bare;
  // The shortened name is not looked up, so it may be unregistered as well.
  for (const char* suffix : {"_R", "_G", "_B", "_Y"})
    if (bare.ends_with(suffix)) return bare.substr(0, bare.size() - 2);
  D::LogError("!!! failed to get new texture name: " + bare);
  return bare;
}

void NewCardResourceManager::RegisterTexturesLuaTable(const std::string& category,
                                                      const std::vector<std::string>& names) {
  VUSK_HOTFIX(&NewCardResourceManager::RegisterTexturesLuaTable, category, names);
  RegisterTextures(category, names);
}

void NewCardResourceManager::RegisterTextures(const std::string& category,
                                              const std::vector<std::string>& names) {
  VUSK_HOTFIX(&NewCardResourceManager::RegisterTextures, category, names);
  // A second registration is refused, not merged; to change the names, call RemoveCategory first.
  if (_categoryTextureDict.contains(category)) {
    D::LogError("!!! Category already Added: " + category);
    return;
  }
  NameSet& set = _categoryTextureDict[category];
  // The index drops duplicates and order keeps first appearances: "a", "b", "a" leaves a, b, and
  // two textures count towards the load total.
  for (const std::string& name : names)
    if (set.index.insert(name).second) set.order.push_back(name);
  _categoryStatus[category] = LoadStatus::NotLoad;
  _nameTextureDict[category].clear();
  // Numbers are not reused: a category removed under 3 and registered again gets a higher one, so
  // a load started under 3 is no longer current.
  _registrations[category] = ++_nextRegistration;
}

void NewCardResourceManager::LoadRegisterTextures(const std::string& category) {
  VUSK_HOTFIX(&NewCardResourceManager::LoadRegisterTextures, category);
  const auto names = _categoryTextureDict.find(category);
  if (names == _categoryTextureDict.end()) {
    D::LogError("!!! Not found _categoryTextureDict category: " + category);
    return;
  }
  const auto status = _categoryStatus.find(category);
  if (status == _categoryStatus.end()) {
    D::LogError("!!! Not found _categoryStatus category: " + category);
    return;
  }
  if (status->second != LoadStatus::NotLoad) return;
  // Marked here rather than at the step's first turn, so that a second call before it does nothing.
  status->second = LoadStatus::Loading;
  // Counted when the load starts, so progress leaves out categories that are only registered.
  _totalLoadCount += static_cast<int32_t>(names->second.order.size());
  Run(LoadTextureInternal(category, _registrations[category]));
}

void NewCardResourceManager::GetTextureAsync(const std::string& textureName, const std::string& guid,
                                             TextureCallback callback) {
  VUSK_HOTFIX(&NewCardResourceManager::GetTextureAsync, textureName, guid, callback);
  const std::string category = TryParseCategory(textureName);
  const std::string name = TryParseNewTextureName(category, textureName);
  // An unchanged name is looked up in its own category; a changed one has fallen back to the
  // default.
  const std::string& key = name == textureName ? category : DefaultTextureKey;
  const auto textures = _nameTextureDict.find(key);
  if (textures == _nameTextureDict.end()) {
    // The callback is dropped here, not queued, so the category has to be registered before the
    // request.
    D::LogError("!!! GetTextureAsync not found category: " + key);
    return;
  }
  if (const auto loaded = textures->second.find(name); loaded != textures->second.end()) {
    // The callback runs inside this call; a copy of the reference keeps the texture alive if it
    // removes the category.
    const Ref<engine::Texture2D> texture = loaded->second;
    D::Guarded([&] { callback(guid, texture); });
    return;
  }
  // Queued before the load starts, so a load that finishes at once still finds the callback.
  AddToCallBack(key, name, guid, std::move(callback));
  if (_categoryStatus[key] == LoadStatus::NotLoad) LoadRegisterTextures(key);
}

void NewCardResourceManager::AddToCallBack(const std::string& category, const std::string& textureName,
                                           const std::string& guid, TextureCallback callback) {
  VUSK_HOTFIX(&NewCardResourceManager::AddToCallBack, category, textureName, guid, callback);
  _callbackDict[category][textureName].push_back({guid, std::move(callback)});
}

void NewCardResourceManager::TriggerCallback(const std::string& category, const std::string& textureName,
                                             const Ref<engine::Texture2D>& texture) {
  VUSK_HOTFIX(&NewCardResourceManager::TriggerCallback, category, textureName, texture);
  const auto names = _callbackDict.find(category);
  if (names == _callbackDict.end()) return;
  const auto found = names->second.find(textureName);
  if (found == names->second.end()) return;
  // Taken out first: a callback may ask again or remove the category.
  const std::vector<Waiting> waiting = std::move(found->second);
  names->second.erase(found);
  for (const Waiting& w : waiting) D::Guarded([&] { w.callback(w.guid, texture); });
}

NewCardResourceManager::LoadStatus NewCardResourceManager::GetLoadStatus(const std::string& category) {
  VUSK_HOTFIX(&NewCardResourceManager::GetLoadStatus, category);
  const auto status = _categoryStatus.find(category);
  // An unknown category reads the same as one registered but not started.
  return status == _categoryStatus.end() ? LoadStatus::NotLoad : status->second;
}

float NewCardResourceManager::GetLoadingProcess() {
  VUSK_HOTFIX(&NewCardResourceManager::GetLoadingProcess);
  if (_totalLoadCount == 0) return 0;
  // With 3 of 12 loaded this gives 0.25; the casts avoid integer division, and the check above
  // avoids dividing by zero.
  return static_cast<float>(_currentLoadCount) / static_cast<float>(_totalLoadCount);
}

bool NewCardResourceManager::IsAllResourceLoadDone() {
  VUSK_HOTFIX(&NewCardResourceManager::IsAllResourceLoadDone);
  if (_totalLoadCount == 0) return true;
  // Only Loading holds this back; a category still at NotLoad counts as done.
  for (const auto& [category, status] : _categoryStatus)
    if (status == LoadStatus::Loading) return false;
  return true;
}

void NewCardResourceManager::RegisterExtraResource() {
  VUSK_HOTFIX(&NewCardResourceManager::RegisterExtraResource);
  if (_categoryStatus.contains(ExtraGoResourceKey)) {
    D::LogError("!!! RegisterExtraResource multi times");
    return;
  }
  _categoryStatus[ExtraGoResourceKey] = LoadStatus::NotLoad;
  _registrations[ExtraGoResourceKey] = ++_nextRegistration;
  // Counted at registration, unlike texture categories, so progress includes these before their
  // load starts.
  _totalLoadCount += static_cast<int32_t>(ExtraPreloadArray.size());
}

void NewCardResourceManager::LoadExtraResource() {
  VUSK_HOTFIX(&NewCardResourceManager::LoadExtraResource);
  const auto status = _categoryStatus.find(ExtraGoResourceKey);
  if (status == _categoryStatus.end()) {
    D::LogError("!!! LoadExtraResource not found category: " + ExtraGoResourceKey);
    return;
  }
  // Past NotLoad the load has been started, so repeated calls do nothing; the mark is set before
  // Run for the same reason.
  if (status->second != LoadStatus::NotLoad) return;
  status->second = LoadStatus::Loading;
  Run(LoadExtraResourceInternal(_registrations[ExtraGoResourceKey]));
}

// Waiting callbacks are discarded without being called. Erasing the registration makes Current
// false for a load already running, so it can tell that its category is gone; registering again
// starts from NotLoad.
void NewCardResourceManager::RemoveCategory(const std::string& category) {
  VUSK_HOTFIX(&NewCardResourceManager::RemoveCategory, category);
  _categoryTextureDict.erase(category);
  _nameTextureDict.erase(category);
  _categoryStatus.erase(category);
  _callbackDict.erase(category);
  _registrations.erase(category);
}

// False both after removal and after a new registration under the same name, as the numbers then
// differ.
bool NewCardResourceManager::Current(const std::string& category, uint64_t registration) const {
  const auto found = _registrations.find(category);
  return found != _registrations.end() && found->second == registration;
}

VUSK_ENUM(NewCardResourceManager::LoadStatus) {
  type.value("NotLoad", NewCardResourceManager::LoadStatus::NotLoad);
  type.value("Loading", NewCardResourceManager::LoadStatus::Loading);
  type.value("Loaded", NewCardResourceManager::LoadStatus::Loaded);
}

VUSK_CLASS(NewCardResourceManager, reflect::Object) {
  type.static_property(
      "Instance", +[] { return Ref<NewCardResourceManager>(&NewCardResourceManager::Instance()); });
  type.static_field("CARDTEXTURE_DIR_NAME", &Self::CARDTEXTURE_DIR_NAME);
  type.static_field("DefaultTextureKey", &Self::DefaultTextureKey);
  type.static_field("ExtraGoResourceKey", &Self::ExtraGoResourceKey);
  type.static_field("TORNADO_ASSET_NAME", &Self::TORNADO_ASSET_NAME);
  type.static_field("BLACKHOLE_ASSET_NAME", &Self::BLACKHOLE_ASSET_NAME);
  type.static_field("ExtraPreloadArray", &Self::ExtraPreloadArray);
  type.method("RegisterTexturesLuaTable", &Self::RegisterTexturesLuaTable);
  type.method("RegisterTextures", &Self::RegisterTextures);
  type.method("LoadRegisterTextures", &Self::LoadRegisterTextures);
  type.method("GetTextureAsync", &Self::GetTextureAsync);
  type.method("GetLoadStatus", &Self::GetLoadStatus);
  type.method("GetLoadingProcess", &Self::GetLoadingProcess);
  type.method("IsAllResourceLoadDone", &Self::IsAllResourceLoadDone);
  type.method("LoadAllResource", &Self::LoadAllResource);
  type.method("RegisterExtraResource", &Self::RegisterExtraResource);
  type.method("LoadExtraResource", &Self::LoadExtraResource);
  type.method("RemoveCategory", &Self::RemoveCategory);
  type.method("GetTexturePath", &Self::GetTexturePath).hidden();
  type.method("TryParseCategory", &Self::TryParseCategory).hidden();
  type.method("TryParseNewTextureName", &Self::TryParseNewTextureName).hidden();
  type.method("AddToCallBack", &Self::AddToCallBack).hidden();
  type.method("TriggerCallback", &Self::TriggerCallback).hidden();
}
