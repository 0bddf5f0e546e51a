#pragma once
// Pull-to-refresh at the end of a recycling list.
#include "engine/canvas/loop_scroll_rect.h"
#include "engine/scene/component.h"

namespace VUSK::UI {

class LoopScrollRectRefreshEvent : public engine::UIEvent<> {};

/// Fires `onRefreshAction` once each time the list, pulled past its end, springs back to the end;
/// reaching the end without pulling past it fires nothing.
class LoopScrollRectBottomRefresh final : public engine::Component {
 public:
  /// How near the end a springing list counts as back.
  static constexpr float BOTTOM_OFFSET = 0.0001f;

  void Awake() override;
  void Update() override;

  reflect::Ref<LoopScrollRectRefreshEvent> onRefreshAction() const { return m_OnRefreshAction; }
  void set_onRefreshAction(const reflect::Ref<LoopScrollRectRefreshEvent>& e) {
    m_OnRefreshAction = e ? e : reflect::make<LoopScrollRectRefreshEvent>();
  }

  reflect::Ref<engine::LoopScrollRect> _loopScrollRect;
  float _previousPos = 0;
  bool _leavedBottom = false;  ///< armed by a pull past the end

 private:
  reflect::Ref<LoopScrollRectRefreshEvent> m_OnRefreshAction = reflect::make<LoopScrollRectRefreshEvent>();
};

}  // namespace VUSK::UI
