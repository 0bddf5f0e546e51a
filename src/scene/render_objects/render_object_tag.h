#pragma once
// The tag on a collider of a 3D model: a press or click on it reaches the scripts through the
// notification table with the name of the model's root.
#include <cstdint>
#include <string>

#include "engine/input/event_data.h"
#include "engine/scene/component.h"
#include "scene/image_effects/outline_light.h"

enum class RenderObjectTag : int32_t { PenaltyCard = 0, ColourCard = 1 };

class CRenderObjectTag : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerClickHandler,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler {
 public:
  RenderObjectTag tag = RenderObjectTag::PenaltyCard;
  reflect::Ref<OutlineLight> comOutlineLight;
  int32_t oldLayer = 0, newLayer = 0;
  float mLastClickTime = 0;
  float mClickCount = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerClick(engine::PointerEventData& data) override;
  void OnPointerEnter(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;

 private:
  /// The collider's grand-parent: the model's root.
  engine::SceneObject* ModelRoot() const;
  void Record(int32_t type, const char* event) const;
};
