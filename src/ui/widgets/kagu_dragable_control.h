#pragma once
// Drag surfaces: a control that follows drags along one axis and reports them, the report of the
// end of every touch, and a rectangle that keeps another one's size in step with its own.
#include "engine/input/event_data.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

enum class DragType : int32_t { _vertical = 0, _horizontal = 1 };

/// Follows each drag on its axis (when `Dragable`) and reports it: the start, each move's full
/// pointer delta, and at the end the delta summed since the start. The callbacks accumulate until
/// the control is destroyed.
class KAGUDragableControl final : public engine::Component,
                                  public engine::IBeginDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IEndDragHandler {
 public:
  bool m_bIsDragging = false;
  engine::Vector2 m_DragDelta;
  reflect::Multicast<> m_onBeginDrag;
  reflect::Multicast<float, float> m_onDrag;
  reflect::Multicast<float, float> m_onEndDrag;
  bool Dragable = true;
  DragType _dragtype = DragType::_vertical;

  engine::Vector2 GetDragDelta() const { return m_DragDelta; }

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void OnDestroy() override;
};

/// Sizes `TargetRectTransform` as its own rectangle plus `AdJustSize` whenever its own size changes.
class KAGUSizeFollow final : public engine::Component {
 public:
  reflect::Ref<engine::RectTransform> TargetRectTransform;
  bool ActiveFollow = false;
  engine::Vector2 AdJustSize;

  void OnRectTransformDimensionsChange() override;
};

}  // namespace VUSK::UI

/// Tells the scripts once each time the last touch (or the held mouse button) lets go, in the
/// frame that first sees it, after that frame's other work.
class DragEndDetectManager final : public engine::Component {
 public:
  static inline reflect::Ref<DragEndDetectManager> _instance;
  bool _pressed = false;

  /// The stored one, else the first in the scene, which is then stored.
  static reflect::Ref<DragEndDetectManager> get_Instance();
  void OnDragEnd();

  void LateUpdate() override;
  void OnDestroy() override;
};
