/*
 * Runs the selection of tabs, alone or in a group. Clicks and submits go through Set, which has a
 * live group deselect the other tabs and then changes its own tab through apply. The group lists
 * plain pointers to its enabled tabs, so OnEnable and OnDisable must keep registering and
 * unregistering them.
 */
#include "ui/widgets/tab_button.h"

#include <algorithm>

#include "engine/canvas/ui_event_members.h"
#include "reflect/builder.h"

namespace VUSK::UI {

bool TabButton::grouped() const { return m_Group && m_Group->isActiveAndEnabled() && isActiveAndEnabled(); }

void TabButton::set_group(const reflect::Ref<TabButtonGroup>& group) {
  if (m_Group) m_Group->UnregisterTab(*this);
  m_Group = group;
  // A disabled tab just remembers its group; OnEnable registers it later.
  if (!m_Group || !isActiveAndEnabled()) return;
  m_Group->RegisterTab(*this);
  // A selected tab that joins takes the selection over, and the others raise their events.
  // OnEnable does the same silently.
  if (m_IsSelected) m_Group->NotifyTabSelected(*this);
}

void TabButton::Set(bool on, bool notify) {
  if (m_IsSelected == on) return;
  if (!on && grouped()) return;
  // The others hear of their deselection first, as with toggles.
  if (on && grouped()) m_Group->NotifyTabSelected(*this, notify);
  // While the others' listeners run, this tab is not yet selected, so GetSelectedTab can come back
  // empty.
  apply(on, notify);
}

void TabButton::apply(bool on, bool notify) {
  // A listener may already have selected this tab during the group's notification; the second call
  // then ends here and the event is not raised twice.
  if (m_IsSelected == on) return;
  // Set before the event, so that listeners read the new state.
  m_IsSelected = on;
  if (graphic) graphic->CrossFadeAlpha(on ? 1.f : 0.f, 0, true);
  if (notify) m_OnValueChanged->Invoke(on);
}

void TabButton::OnPointerClick(engine::PointerEventData& data) {
  if (data.button != engine::PointerButton::Left) return;
  if (isActiveAndEnabled() && IsInteractable()) set_isSelected(true);
}

void TabButton::OnSubmit(reflect::Object&) {
  if (isActiveAndEnabled() && IsInteractable()) set_isSelected(true);
}

void TabButton::OnEnable() {
  Selectable::OnEnable();
  if (m_Group) {
    m_Group->RegisterTab(*this);
    if (m_IsSelected) m_Group->NotifyTabSelected(*this, false);
  }
  if (graphic) graphic->CrossFadeAlpha(m_IsSelected ? 1.f : 0.f, 0, true);
}

void TabButton::OnDisable() {
  // The tab leaves the group but keeps m_IsSelected, so enabling it again takes the selection back
  // from the others.
  if (m_Group) m_Group->UnregisterTab(*this);
  Selectable::OnDisable();
}

void TabButtonGroup::RegisterTab(TabButton& tab) {
  // Registering twice leaves one entry.
  if (std::find(tabs_.begin(), tabs_.end(), &tab) == tabs_.end()) tabs_.push_back(&tab);
}

void TabButtonGroup::UnregisterTab(TabButton& tab) { std::erase(tabs_, &tab); }

void TabButtonGroup::NotifyTabSelected(TabButton& tab, bool notify) {
  const auto others = tabs_;  // a listener may change the group
  for (TabButton* other : others)
    if (other != &tab) other->apply(false, notify);
}

// Looks at registered tabs alone, so a disabled tab is not found even if it is still marked
// selected.
reflect::Ref<TabButton> TabButtonGroup::GetSelectedTab() const {
  for (TabButton* tab : tabs_)
    if (tab->isSelected()) return reflect::Ref<TabButton>(tab);
  return {};
}

std::vector<reflect::Ref<TabButton>> TabButtonGroup::Tabs() const {
  return std::vector<reflect::Ref<TabButton>>(tabs_.begin(), tabs_.end());
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::TabButtonEvent, reflect::Object) { engine::describe_ui_event(type); }

// The event is a property: a copy of a template gets an event of its own.
VUSK_CLASS(VUSK::UI::TabButton, engine::Selectable) {
  type.field("m_IsSelected", &Self::m_IsSelected);
  type.field("graphic", &Self::graphic);
  type.field("m_Group", &Self::m_Group);
  type.property("onValueChanged", &Self::onValueChanged, &Self::set_onValueChanged);
  type.property("isSelected", &Self::isSelected, &Self::set_isSelected);
  type.property("group", &Self::group, &Self::set_group);
  type.method("SetIsSelectedWithoutNotify", &Self::SetIsSelectedWithoutNotify);
}

VUSK_CLASS(VUSK::UI::TabButtonGroup, engine::Component) {
  type.method("NotifyTabSelected", &Self::s_NotifyTabSelected);
  type.method("GetSelectedTab", &Self::GetSelectedTab);
  type.method("Tabs", &Self::Tabs);
}
