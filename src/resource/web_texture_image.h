#pragma once
// A scene component that shows the picture of one web address at a time on the UI image of its
// object, through a copy of the image's material of its own.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/texture.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "host/promise/promise.h"
#include "reflect/delegate.h"

/// Holds at most one reference, on its current address, under an owner name of its own; switching,
/// clearing, a failed download and its destruction release it. Main thread only.
class WebTextureImage : public engine::Component {
 public:
  using Callback = reflect::Delegate<void(bool)>;

  /// Shows the address (none or empty only releases the current one and keeps the picture). A
  /// repeat of the current address only replaces the options and the callback: a load under way
  /// reports to the new callback. The callback hears true when the picture is shown, false when it
  /// failed or arrived after the object was asked for another address; a cancelled load calls
  /// nothing.
  void LoadWebTexture(const std::optional<std::string>& url, bool addToLRU, bool cacheToDisk,
                      const std::optional<std::string>& playfabKey, Callback action);
  /// Releases the reference, gives the image back its own material and shows no picture.
  void CleanMaterialAndImage();

  void Awake() override { Initialize(); }
  void OnDestroy() override;

  /// The shader property id of "_MainTex".
  static const int32_t MainTex;

  reflect::Ref<engine::Image> _image;
  /// The image's material before it was given a copy; the copy, or none.
  reflect::Ref<engine::Material> _backupMaterial;
  reflect::Ref<engine::Material> _spawnMaterial;
  std::optional<std::string> _imageURL;
  std::string _guid;
  Callback _action;
  bool _addToLRU = true;
  bool _cacheToDisk = false;
  std::optional<std::string> _playfabKey;

 private:
  void Initialize();
  void SetMaterialImage(const std::optional<std::string>& url);
  void OnTexture(const std::string& url, const reflect::Ref<engine::Texture2D>& arrived);
  void OnFailure(const std::string& url, PromiseFailure failure);
  void Report(bool shown);
  /// Gives the image a material of its own, once; DestroyMaterial gives it back its first one.
  void EnsureOwnMaterial();
  void DestroyMaterial();
  /// The analytics event of a failed picture.
  static void WritePlayFabEvent(const std::string& url, PromiseFailure failure);
};
