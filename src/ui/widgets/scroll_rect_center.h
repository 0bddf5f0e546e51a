#pragma once
// Paging for a scroll view: a drag that ends glides the content until one child is centred.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/canvas/scroll_rect.h"
#include "engine/scene/component.h"

namespace VUSK::UI {

class ScrollRectCenterEvent : public engine::UIEvent<int32_t> {};

enum class ScrollDir : int32_t { Horizontal = 0, Vertical = 1 };

/// Sits next to the scroll view, on the same object, and turns its free scrolling into paging: a
/// drag moves at most one child from the one centred when it began. The positions that centre each
/// child come from the content's layout group and are computed by `RefreshView`, which scripts call
/// once the children are in place.
class ScrollRectCenter final : public engine::Component,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
 public:
  /// The centred child changed: its index.
  reflect::Ref<ScrollRectCenterEvent> onValueChanged() const { return m_OnValueChanged; }
  void set_onValueChanged(const reflect::Ref<ScrollRectCenterEvent>& e) { m_OnValueChanged = fresh(e); }
  /// -1, as a drag begins.
  reflect::Ref<ScrollRectCenterEvent> onScrollRectCenterDragBegin() const { return m_OnDragBegin; }
  void set_onScrollRectCenterDragBegin(const reflect::Ref<ScrollRectCenterEvent>& e) {
    m_OnDragBegin = fresh(e);
  }
  /// The child chosen, as a drag ends.
  reflect::Ref<ScrollRectCenterEvent> onScrollRectCenterDragEnd() const { return m_OnDragEnd; }
  void set_onScrollRectCenterDragEnd(const reflect::Ref<ScrollRectCenterEvent>& e) { m_OnDragEnd = fresh(e); }

  ScrollDir Dir = ScrollDir::Horizontal;
  bool _isCentering = false;
  float MoveToCenterSpeed = 10;  ///< share of the way left covered per second
  reflect::Ref<engine::ScrollRect> _scrollView;
  reflect::Ref<engine::RectTransform> _content;
  /// Per child of the content, the content coordinate along the axis that centres it.
  std::vector<float> _childrenPos;
  float _targetPos = 0;
  int32_t _curCenterChildIndex = 0;    ///< -1 while dragging
  int32_t _lastCenterChildIndex = -1;  ///< centred when the last drag began, or before the last page step
  float _lastCenterPos = 0;            ///< the content coordinate when the last drag began

  void RefreshView();
  void GotoPage(int32_t idx);
  /// The next child, wrapping to the first.
  void GotoNextPage();
  int32_t GetCurCenterChildIndex() const { return _curCenterChildIndex; }
  /// The centred child's object; none without content or outside the children.
  reflect::Ref<engine::SceneObject> CurCenterChildItem() const;

  void Awake() override;
  void Update() override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  void s_OnBeginDrag(engine::PointerEventData* data) {
    if (data) OnBeginDrag(*data);
  }
  void s_OnDrag(engine::PointerEventData* data) {
    if (data) OnDrag(*data);
  }
  void s_OnEndDrag(engine::PointerEventData* data) {
    if (data) OnEndDrag(*data);
  }

 private:
  static reflect::Ref<ScrollRectCenterEvent> fresh(const reflect::Ref<ScrollRectCenterEvent>& e) {
    return e ? e : reflect::make<ScrollRectCenterEvent>();
  }
  int32_t child_count() const { return _content ? _content->childCount() : 0; }
  bool has_position(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(_childrenPos.size());
  }
  float coordinate() const;
  void set_coordinate(float value);
  /// Chooses the child a drag ends on, stores it as the centred one and gives its position, when
  /// it has one.
  std::optional<float> FindClosestChildPos(float currentPos);
  /// Glides to `_targetPos`; the scroll view's own coasting stops.
  void start_centring();

  reflect::Ref<ScrollRectCenterEvent> m_OnValueChanged = reflect::make<ScrollRectCenterEvent>();
  reflect::Ref<ScrollRectCenterEvent> m_OnDragBegin = reflect::make<ScrollRectCenterEvent>();
  reflect::Ref<ScrollRectCenterEvent> m_OnDragEnd = reflect::make<ScrollRectCenterEvent>();
};

}  // namespace VUSK::UI
