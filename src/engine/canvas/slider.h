#pragma once
// A slider: a value between a minimum and a maximum, shown by a fill rectangle and a handle that
// the pointer drags or moves to wherever the track is pressed.
#include <cstdint>

#include "engine/canvas/selectable.h"
#include "engine/scene/rect_transform.h"

namespace engine {

class Image;

class SliderEvent : public UIEvent<float> {};

namespace slider_detail {
// Sliders and scroll bars number their directions alike: left to right, right to left, bottom to
// top, top to bottom.
template <class D>
int axis(D d) {
  return static_cast<int>(d) < 2 ? 0 : 1;
}
template <class D>
bool reversed(D d) {
  return static_cast<int>(d) % 2 == 1;
}
/// Mirrors `rect` and the rectangles below it on one axis: anchors, pivot and anchored position.
void flip_on_axis(RectTransform& rect, int axis);
/// Swaps x and y of the same, for `rect` and the rectangles below it.
void flip_axes(RectTransform& rect);
/// The rect transform of the object's parent, or null.
RectTransform* parent_rect(const RectTransform* rect);
/// Mirrors the widget's own rectangles for a change of direction from `from` to `to`.
template <class D>
void mirror(Transform& own, D from, D to) {
  auto* rect = own.as_rect();
  if (!rect) return;
  if (axis(to) != axis(from)) flip_axes(*rect);
  if (reversed(to) != reversed(from)) flip_on_axis(*rect, axis(to));
}
}  // namespace slider_detail

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  Slider();

  reflect::Ref<RectTransform> m_FillRect;
  reflect::Ref<RectTransform> m_HandleRect;
  Direction m_Direction = Direction::LeftToRight;
  float m_MinValue = 0;
  float m_MaxValue = 1;
  bool m_WholeNumbers = false;
  float m_Value = 0;
  reflect::Ref<SliderEvent> m_OnValueChanged;

  reflect::Ref<RectTransform> fillRect() const { return m_FillRect; }
  void set_fillRect(const reflect::Ref<RectTransform>& rect);
  reflect::Ref<RectTransform> handleRect() const { return m_HandleRect; }
  void set_handleRect(const reflect::Ref<RectTransform>& rect);
  Direction direction() const { return m_Direction; }
  void set_direction(Direction d);
  /// As set_direction; with `includeRectLayouts` the slider's own rectangles are mirrored too, so
  /// that a reversed slider looks the same way round.
  void SetDirection(Direction d, bool includeRectLayouts);
  float minValue() const { return m_MinValue; }
  void set_minValue(float v);
  float maxValue() const { return m_MaxValue; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return m_WholeNumbers; }
  void set_wholeNumbers(bool on);
  reflect::Ref<SliderEvent> onValueChanged() const { return m_OnValueChanged; }
  void set_onValueChanged(const reflect::Ref<SliderEvent>& e) {
    m_OnValueChanged = e ? e : reflect::make<SliderEvent>();
  }

  /// Clamped to min..max, and rounded when whole numbers are on.
  float value() const { return clamp_value(m_Value); }
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// The value as 0..1 of min..max; 0 when min equals max.
  float normalizedValue() const;
  void set_normalizedValue(float v);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  /// A slider follows the pointer at once: no drag threshold.
  void OnInitializePotentialDrag(PointerEventData& data) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;

 protected:
  /// Clamps, stores and shows the value; raises onValueChanged when `notify` and it changed.
  virtual void Set(float input, bool notify);
  virtual void UpdateVisuals();
  /// Moves the value to the pointer, keeping the offset at which the handle was grabbed.
  void UpdateDrag(const PointerEventData& data, const Camera* camera);
  bool MayDrag(const PointerEventData& data) const;

 private:
  float clamp_value(float v) const;
  /// Caches the containers and the fill image from the two rectangles.
  void update_cached_references();

  reflect::Ref<RectTransform> fill_container_;
  reflect::Ref<RectTransform> handle_container_;
  reflect::Ref<Image> fill_image_;
  glm::vec2 offset_{0, 0};
};

}  // namespace engine
