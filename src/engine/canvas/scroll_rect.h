#pragma once
// A scroll view: a content rectangle moved inside a viewport by drags and the mouse wheel, held
// to the viewport's edges, with inertia, and linked both ways to optional scroll bars.
#include <cstdint>

#include "engine/canvas/scrollbar.h"

namespace engine {

class ScrollRectEvent : public UIEvent<Vector2> {};

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  /// Unrestricted never pulls the content back, so others may move it; Elastic lets it go past
  /// the edges and springs it back; Clamped stops it at them.
  enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  ScrollRect();

  reflect::Ref<RectTransform> m_Content;
  bool m_Horizontal = true;
  bool m_Vertical = true;
  MovementType m_MovementType = MovementType::Elastic;
  float m_Elasticity = 0.1f;  ///< seconds the spring takes, roughly
  bool m_Inertia = true;
  float m_DecelerationRate = 0.135f;  ///< share of the speed left after one second
  float m_ScrollSensitivity = 1;
  reflect::Ref<RectTransform> m_Viewport;
  reflect::Ref<Scrollbar> m_HorizontalScrollbar;
  reflect::Ref<Scrollbar> m_VerticalScrollbar;
  reflect::Ref<ScrollRectEvent> m_OnValueChanged;

  reflect::Ref<RectTransform> content() const { return m_Content; }
  void set_content(const reflect::Ref<RectTransform>& rect) { m_Content = rect; }
  bool horizontal() const { return m_Horizontal; }
  void set_horizontal(bool on) { m_Horizontal = on; }
  bool vertical() const { return m_Vertical; }
  void set_vertical(bool on) { m_Vertical = on; }
  MovementType movementType() const { return m_MovementType; }
  void set_movementType(MovementType type) { m_MovementType = type; }
  float elasticity() const { return m_Elasticity; }
  void set_elasticity(float v) { m_Elasticity = v; }
  bool inertia() const { return m_Inertia; }
  void set_inertia(bool on) { m_Inertia = on; }
  float decelerationRate() const { return m_DecelerationRate; }
  void set_decelerationRate(float v) { m_DecelerationRate = v; }
  float scrollSensitivity() const { return m_ScrollSensitivity; }
  void set_scrollSensitivity(float v) { m_ScrollSensitivity = v; }
  /// The viewport, or this object's own rectangle without one.
  reflect::Ref<RectTransform> viewport() const { return m_Viewport; }
  void set_viewport(const reflect::Ref<RectTransform>& rect) { m_Viewport = rect; }
  /// Setting a bar links it: the bar follows the content and moving the bar scrolls.
  reflect::Ref<Scrollbar> horizontalScrollbar() const { return m_HorizontalScrollbar; }
  void set_horizontalScrollbar(const reflect::Ref<Scrollbar>& bar);
  reflect::Ref<Scrollbar> verticalScrollbar() const { return m_VerticalScrollbar; }
  void set_verticalScrollbar(const reflect::Ref<Scrollbar>& bar);
  reflect::Ref<ScrollRectEvent> onValueChanged() const { return m_OnValueChanged; }
  void set_onValueChanged(const reflect::Ref<ScrollRectEvent>& e) {
    m_OnValueChanged = e ? e : reflect::make<ScrollRectEvent>();
  }

  /// Units per second of the content's anchored position.
  Vector2 velocity() const { return Vector2(velocity_); }
  void set_velocity(Vector2 v) { velocity_ = v.glm(); }
  void StopMovement() { velocity_ = {0, 0}; }

  /// 0 shows the content's left or bottom edge, 1 its right or top edge. Content no larger than
  /// the viewport reads 0 or 1 by which side sticks out.
  Vector2 normalizedPosition() const;
  void set_normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const { return normalized(0); }
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const { return normalized(1); }
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  // Drag and wheel handlers. Each is safe to receive twice for one event: the content's place
  // follows from the drag's start and the pointer, not from the number of calls.
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// Enabled, active, with a content.
  virtual bool IsActive() const { return isActiveAndEnabled() && m_Content; }

  // Script-facing forms of the handlers: none is ignored.
  void s_OnInitializePotentialDrag(PointerEventData* data) {
    if (data) OnInitializePotentialDrag(*data);
  }
  void s_OnBeginDrag(PointerEventData* data) {
    if (data) OnBeginDrag(*data);
  }
  void s_OnDrag(PointerEventData* data) {
    if (data) OnDrag(*data);
  }
  void s_OnEndDrag(PointerEventData* data) {
    if (data) OnEndDrag(*data);
  }
  void s_OnScroll(PointerEventData* data) {
    if (data) OnScroll(*data);
  }
  void s_SetContentAnchoredPosition(Vector2 position) { SetContentAnchoredPosition(position.glm()); }

 protected:
  RectTransform* viewRect() const;
  /// Moves the content, on the enabled axes only, and refreshes the bounds when it moved.
  virtual void SetContentAnchoredPosition(glm::vec2 position);
  /// Moves the content on the enabled axes only; false when that leaves it where it was.
  bool MoveContent(glm::vec2 position);
  virtual void SetNormalizedPosition(float value, int axis);
  /// Where the view is along one axis: 0 at the content's left or bottom edge, 1 at the other;
  /// past an edge when over-pulled.
  virtual float normalized(int axis) const;
  /// Runs any pending layout, so that the content's size is current before bounds are read.
  void EnsureLayoutHasRebuilt();
  void UpdateBounds();
  /// What would bring content moved by `delta` back inside the viewport; zero when unrestricted.
  virtual glm::vec2 CalculateOffset(glm::vec2 delta) const;
  /// For a subclass that moves the content by `delta` while keeping what it shows in place: a drag
  /// under way and the measured speed carry on as though nothing moved.
  void ShiftContentReferences(glm::vec2 delta) {
    content_start_ += delta;
    prev_position_ += delta;
  }
  void UpdateScrollbars(glm::vec2 offset);
  void UpdatePrevData();

  struct Box {
    glm::vec2 min{0, 0}, max{0, 0};
    glm::vec2 size() const { return max - min; }
    friend bool operator==(const Box&, const Box&) = default;
  };
  Box view_bounds_, content_bounds_;
  glm::vec2 velocity_{0, 0};
  bool dragging_ = false;
  bool scrolling_ = false;

 private:
  /// The content's corners in the viewport's space.
  Box content_box() const;
  /// The view and the content in the view's space, as they are now.
  void measure(Box& view_bounds, Box& content_bounds) const;
  void link(const reflect::Ref<Scrollbar>& bar, int axis, bool on);

  glm::vec2 pointer_start_{0, 0};
  glm::vec2 content_start_{0, 0};
  glm::vec2 prev_position_{0, 0};
  Box prev_view_bounds_, prev_content_bounds_;
  reflect::Delegate<void(float)> horizontal_listener_, vertical_listener_;
};

}  // namespace engine
