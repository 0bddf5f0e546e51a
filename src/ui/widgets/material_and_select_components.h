#pragma once
// Three small companions of UI templates: an image that loads its material by path while enabled,
// the select event forwarded to the scripts, and the sorting a renderer or canvas had at first.
#include <string>

#include "engine/canvas/image.h"
#include "engine/input/event_data.h"
#include "engine/scene/component.h"

class OnStartLoadMaterial final : public engine::Component {
 public:
  void Awake() override;
  /// Hides the image until its material arrives.
  void OnEnable() override;
  /// Lets the material go, or cancels its load.
  void OnDisable() override;

  std::string m_MaterialPath;
  reflect::Ref<engine::Image> m_Image;
  bool activeTag = false;  ///< a load was started; never cleared

 private:
  void log_empty_path() const;
};

class OnUIHandler final : public engine::Component, public engine::ISelectHandler {
 public:
  /// The scripts' OnUISelect hears this object.
  void OnSelect(reflect::Object& data) override;
};

class OriginSortingInfo final : public engine::Component {
 public:
  int32_t SortingOrder = 0;
  int32_t SortingLayerID = 0;
};
