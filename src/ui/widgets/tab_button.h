#pragma once
// Tabs: buttons that stay selected once clicked, and the group that keeps one of its tabs
// selected, so that selecting one deselects the others.
#include <vector>

#include "engine/canvas/selectable.h"

namespace VUSK::UI {

class TabButtonGroup;

class TabButtonEvent : public engine::UIEvent<bool> {};

/// Selected by a click or a submit; a click on a selected tab changes nothing. `onValueChanged`
/// tells each change of the selected state once, with the new state.
class TabButton : public engine::Selectable,
                  public engine::IPointerClickHandler,
                  public engine::ISubmitHandler {
 public:
  bool m_IsSelected = false;
  reflect::Ref<engine::Graphic> graphic;  ///< shown only while selected
  reflect::Ref<TabButtonGroup> m_Group;

  reflect::Ref<TabButtonEvent> onValueChanged() const { return m_OnValueChanged; }
  void set_onValueChanged(const reflect::Ref<TabButtonEvent>& e) {
    m_OnValueChanged = e ? e : reflect::make<TabButtonEvent>();
  }

  bool isSelected() const { return m_IsSelected; }
  void set_isSelected(bool on) { Set(on, true); }
  void SetIsSelectedWithoutNotify(bool on) { Set(on, false); }
  reflect::Ref<TabButtonGroup> group() const { return m_Group; }
  void set_group(const reflect::Ref<TabButtonGroup>& group);

  void OnPointerClick(engine::PointerEventData& data) override;
  void OnSubmit(reflect::Object& data) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class TabButtonGroup;
  /// In a live group, deselecting the selected tab is refused: the group keeps one selected.
  void Set(bool on, bool notify);
  /// The state alone, with its event: the group's side of a change.
  void apply(bool on, bool notify);
  bool grouped() const;

  reflect::Ref<TabButtonEvent> m_OnValueChanged = reflect::make<TabButtonEvent>();
};

/// Keeps exactly one of its enabled tabs selected once any is.
class TabButtonGroup : public engine::Component {
 public:
  /// Deselects every other tab of the group.
  void NotifyTabSelected(TabButton& tab, bool notify = true);
  /// The selected tab, or none.
  reflect::Ref<TabButton> GetSelectedTab() const;
  std::vector<reflect::Ref<TabButton>> Tabs() const;

  void s_NotifyTabSelected(TabButton* tab) {
    if (tab) NotifyTabSelected(*tab);
  }

 private:
  friend class TabButton;
  void RegisterTab(TabButton& tab);
  void UnregisterTab(TabButton& tab);

  std::vector<TabButton*> tabs_;  ///< enabled tabs, which unregister when disabled
};

}  // namespace VUSK::UI
