#pragma once
// A scroll bar: a handle whose length is the visible part of something and whose place along the
// bar is how far that something is scrolled. Dragging moves the handle; pressing beside it pages.
#include <cstdint>

#include "engine/canvas/slider.h"

namespace engine {

class ScrollEvent : public UIEvent<float> {};

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  Scrollbar();

  reflect::Ref<RectTransform> m_HandleRect;
  Direction m_Direction = Direction::LeftToRight;
  float m_Value = 0;
  float m_Size = 0.2f;
  int32_t m_NumberOfSteps = 0;
  reflect::Ref<ScrollEvent> m_OnValueChanged;

  reflect::Ref<RectTransform> handleRect() const { return m_HandleRect; }
  void set_handleRect(const reflect::Ref<RectTransform>& rect);
  Direction direction() const { return m_Direction; }
  void set_direction(Direction d);
  /// As set_direction; with `includeRectLayouts` the bar's own rectangles are mirrored too.
  void SetDirection(Direction d, bool includeRectLayouts);
  /// 0..1, snapped to the steps when there are more than one.
  float value() const;
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// The handle's share of the bar, 0..1.
  float size() const { return m_Size; }
  void set_size(float v);
  /// 0 or 1: any value; from 2 up to 11, that many evenly spaced values.
  int32_t numberOfSteps() const { return m_NumberOfSteps; }
  void set_numberOfSteps(int32_t steps);
  reflect::Ref<ScrollEvent> onValueChanged() const { return m_OnValueChanged; }
  void set_onValueChanged(const reflect::Ref<ScrollEvent>& e) {
    m_OnValueChanged = e ? e : reflect::make<ScrollEvent>();
  }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;

 protected:
  /// Clamps to 0..1, stores and shows the value; raises onValueChanged when `notify` and the
  /// stepped value changed.
  virtual void Set(float input, bool notify);
  virtual void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  bool MayDrag(const PointerEventData& data) const;
  /// While the press lasts outside the handle, a page a frame towards the pointer.
  Step ClickRepeat(reflect::Ref<PointerEventData> data);

 private:
  void update_cached_references();

  reflect::Ref<RectTransform> container_;
  glm::vec2 offset_{0, 0};  ///< where the handle was grabbed, from its centre
  bool pointer_down_not_dragging_ = false;
  reflect::Ref<StepHandle> repeat_;
};

}  // namespace engine
