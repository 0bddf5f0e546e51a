/*
 * Keeps two independent pieces of UI text state. FontRouteManager maps a language and a font name
 * to a replacement path; registration fills the route tables and also a name-to-path index, with
 * GetFontName deriving and caching the names that serve as keys. FontDisableManager greys texts
 * and puts their colours back: it snapshots an object's colours, overwrites them, and files the
 * snapshot under widget id and object until it is restored or cleaned. UpdateTextState drives this
 * for a whole button from its interactable flag.
 */
#include "ui/widgets/font_route_manager.h"

#include <fmt/format.h>

#include "base/failure.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/text/text.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "ui/widgets/outline_opt.h"

namespace VUSK::UI {

// Created on the first call; the static reference then keeps the one shared instance alive.
reflect::Ref<FontRouteManager> FontRouteManager::get_Instance() {
  static const reflect::Ref<FontRouteManager> instance = reflect::make<FontRouteManager>();
  return instance;
}

void FontRouteManager::add(RouteTable& table, const std::string& fontOrigin, const std::string& language,
                           const std::string& fontChange) {
  const auto name = GetFontName(fontOrigin);
  // The key holds the bare name, not the path: "fonts/main.ttf" for "en" is filed under ("en",
  // "main"). A path that yields no name is filed under "".
  auto key = std::make_pair(language, name.value_or(""));
  // Tested before the route and the path index are touched, so a rejected pair adds to neither.
  if (table.contains(key))
    base::fail(base::FailureKind::Argument, "An item with the same key has already been added: ({}, {})",
               key.first, key.second);
  table.emplace(std::move(key), fontChange);
  // Both the original and the replacement are indexed, so GetFontPath can find either by name.
  TryAddFontPath(fontOrigin);
  TryAddFontPath(fontChange);
}

void FontRouteManager::Initialize(const std::string& fontOrigin, const std::string& language,
                                  const std::string& fontChange) {
  add(_fontRouteDict, fontOrigin, language, fontChange);
}

void FontRouteManager::InitalizeSpecial(const std::string& fontOrigin, const std::string& language,
                                        const std::string& fontChange) {
  // The special routes have their own table, so one (language, name) pair may be registered here
  // and in the ordinary table with different targets.
  add(_specialFontRouteDict, fontOrigin, language, fontChange);
}

std::optional<std::string> FontRouteManager::GetRouteFontPath(const std::string& fontNameOrigin,
                                                              const std::string& language,
                                                              bool isSpecial) const {
  // Only the chosen table is searched; a miss among the special routes does not fall back to the
  // ordinary ones. The caller passes a font name as GetFontName returns it, not a path.
  const RouteTable& table = isSpecial ? _specialFontRouteDict : _fontRouteDict;
  const auto found = table.find({language, fontNameOrigin});
  if (found == table.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> FontRouteManager::GetFontName(const std::string& fontPath) {
  // Failures are cached too, as an empty optional, which is why a bad path is logged only the
  // first time.
  if (const auto known = _fontPathToNameDict.find(fontPath); known != _fontPathToNameDict.end())
    return known->second;
  const size_t slash = fontPath.rfind('/');
  const size_t dot = fontPath.rfind('.');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::optional<std::string> name;
  // "fonts/main.ttf" has its slash at 5 and dot at 10, so start is 6 and the name is substr(6, 4)
  // = "main". In "fonts/v1.2/main" the last dot, at 8, lies before start = 11 and belongs to a
  // folder, so there is no name. Only the last extension goes: "a.b.ttf" gives "a.b".
  if (dot == std::string::npos || dot < start)
    D::LogError("GetFontName invalid fontPath: " + fontPath);
  else
    name = fontPath.substr(start, dot - start);
  _fontPathToNameDict.emplace(fontPath, name);
  return name;
}

std::optional<std::string> FontRouteManager::GetFontPath(const std::string& fontName) const {
  const auto found = _fontPathDict.find(fontName);
  if (found == _fontPathDict.end()) return std::nullopt;
  return found->second;
}

void FontRouteManager::TryAddFontPath(const std::string& fontPath) {
  const auto name = GetFontName(fontPath);
  if (!name) return;
  // The first path registered for a name stays. After "a/x.ttf", adding "b/x.ttf" logs an error
  // and GetFontPath("x") still returns "a/x.ttf"; adding "a/x.ttf" again is silent.
  const auto [at, added] = _fontPathDict.emplace(*name, fontPath);
  if (!added && at->second != fontPath) D::LogError("TryAddFontPath duplicate " + fontPath);
}

// ---- disabled colours ----

std::string ColorItem::ToString() const {
  // The alpha is left out of the text, so two colours differing only in alpha print alike.
  if (!m_bExist) return "(null)";
  return fmt::format("({},{},{})", m_Color.r, m_Color.g, m_Color.b);
}

std::string FontTextColorAttr::ToString() const {
  return fmt::format("TextColor: {}, OutlineColor: {}, ShadowColor: {}, NewOutlineColor: {}",
                     TextColor.ToString(), OutlineColor.ToString(), ShadowColor.ToString(),
                     NewOutlineColor.ToString());
}

namespace {

// The first shadow effect that is not an outline: an outline is a shadow effect too.
reflect::Ref<engine::Shadow> plain_shadow(const reflect::Ref<engine::SceneObject>& object) {
  for (const auto& shadow : object->GetComponents<engine::Shadow>())
    if (!dynamic_cast<engine::Outline*>(shadow.get())) return shadow;
  return {};
}

// The system's own outline, or else its thick variant (a subclass, so one query finds either; the
// plain one is preferred).
reflect::Ref<OutlineOpt> own_outline(const reflect::Ref<engine::SceneObject>& object) {
  reflect::Ref<OutlineOpt> thick;
  for (const auto& outline : object->GetComponents<OutlineOpt>()) {
    if (!dynamic_cast<ThickOutlineOpt*>(outline.get())) return outline;
    if (!thick) thick = outline;
  }
  return thick;
}

}  // namespace

// Each colour is read from the component that RestoreFontTextStateByAttr will look up again, so
// the two methods must keep using the same queries. A component the object lacks leaves its item
// absent.
std::optional<FontTextColorAttr> FontDisableManager::GenFontTextAttr(const ObjectRef& object) {
  if (!object) return std::nullopt;
  FontTextColorAttr attr;
  if (const auto text = object->GetComponent<engine::Text>()) attr.TextColor.Set(text->color());
  if (const auto outline = object->GetComponent<engine::Outline>())
    attr.OutlineColor.Set(outline->effectColor());
  if (const auto shadow = plain_shadow(object)) attr.ShadowColor.Set(shadow->effectColor());
  if (const auto outline = own_outline(object)) attr.NewOutlineColor.Set(outline->get_effectColor());
  return attr;
}

void FontDisableManager::SetTextDisableStateImpl(const ObjectRef& object) {
  if (!object) return;
  if (const auto text = object->GetComponent<engine::Text>()) text->set_color(FONT_DISABLE_COLOR);
  if (const auto outline = object->GetComponent<engine::Outline>())
    outline->set_effectColor(OUTLINE_DISABLE_COLOR);
  // The query returns engine outlines as well; without the cast they would lose the outline grey
  // just set and take the shadow colour.
  for (const auto& shadow : object->GetComponents<engine::Shadow>())
    if (!dynamic_cast<engine::Outline*>(shadow.get())) shadow->set_effectColor(SHADOW_DISABLE_COLOR);
  for (const auto& outline : object->GetComponents<OutlineOpt>())
    outline->set_effectColor(OUTLINE_DISABLE_COLOR);
}

// Only recorded items are written back, so a default ColorItem with its -1 channels never reaches
// a component. A component that has gone since the snapshot is skipped.
void FontDisableManager::RestoreFontTextStateByAttr(const ObjectRef& object, const FontTextColorAttr& attr) {
  if (!object) return;
  if (attr.TextColor.m_bExist)
    if (const auto text = object->GetComponent<engine::Text>()) text->set_color(attr.TextColor.m_Color);
  if (attr.OutlineColor.m_bExist)
    if (const auto outline = object->GetComponent<engine::Outline>())
      outline->set_effectColor(attr.OutlineColor.m_Color);
  if (attr.ShadowColor.m_bExist)
    if (const auto shadow = plain_shadow(object)) shadow->set_effectColor(attr.ShadowColor.m_Color);
  if (attr.NewOutlineColor.m_bExist)
    if (const auto outline = own_outline(object)) outline->set_effectColor(attr.NewOutlineColor.m_Color);
}

void FontDisableManager::SetTextDisableState(int32_t widgetId, const ObjectRef& object) {
  if (!object) return;
  // The snapshot has to come before the greying, or the grey itself would be stored as the colour
  // to restore.
  auto attr = GenFontTextAttr(object);
  SetTextDisableStateImpl(object);
  // The dereference relies on the null test above: GenFontTextAttr returns nothing only for a null
  // object. try_emplace drops the new snapshot if the pair already has one.
  m_FontOrgColorDic[widgetId].try_emplace(object, *attr);
}

void FontDisableManager::RestoreTextDisableState(int32_t widgetId, const ObjectRef& object) {
  const auto widget = m_FontOrgColorDic.find(widgetId);
  // Without a record the object's colours are left as they are, so restoring a text that was not
  // greyed through this widget id changes nothing.
  if (widget == m_FontOrgColorDic.end()) return;
  const auto record = widget->second.find(object);
  if (record == widget->second.end()) return;
  RestoreFontTextStateByAttr(object, record->second);
  // Erased only after the restore, which reads the record by reference. Removing it lets the next
  // greying snapshot the colours current at that time.
  widget->second.erase(record);
  // Drops the widget's entry with its last object, so the dump lists no empty widgets.
  if (widget->second.empty()) m_FontOrgColorDic.erase(widget);
}

void FontDisableManager::SetButtonDisableState(const ObjectRef& object) {
  if (!object) return;
  if (const auto button = object->GetComponent<engine::Button>()) button->set_interactable(false);
}

// Unlike the text colours, no earlier state is recorded for buttons: this simply sets interactable
// to true.
void FontDisableManager::RestoreButtonDisableState(const ObjectRef& object) {
  if (!object) return;
  if (const auto button = object->GetComponent<engine::Button>()) button->set_interactable(true);
}

void FontDisableManager::UpdateTextState(int32_t widgetId, const reflect::Ref<engine::Selectable>& button) {
  if (!button) return;
  const auto root = button->gameObject();
  const auto texts = root->GetComponentsInChildren<engine::Text>(false);
  const auto buttons = root->GetComponentsInChildren<engine::Button>(false);
  // Read once before the loops, because they may change interactable on buttons under the same
  // root. Callers set the flag first and then call this to bring the texts and buttons into line.
  const bool disabled = !button->interactable();
  for (const auto& text : texts) {
    if (disabled)
      SetTextDisableState(widgetId, text->gameObject());
    else
      RestoreTextDisableState(widgetId, text->gameObject());
  }
  for (const auto& each : buttons) {
    if (disabled)
      SetButtonDisableState(each->gameObject());
    else
      RestoreButtonDisableState(each->gameObject());
  }
}

// Forgets the snapshots without restoring any colour; a later RestoreTextDisableState for this id
// finds no record and does nothing.
void FontDisableManager::CleanTextDisableState(int32_t widgetId) { m_FontOrgColorDic.erase(widgetId); }

void FontDisableManager::DumpFontTextDisableDicInfo() {
  // Widgets come out in ascending id order; the objects within one widget have no fixed order.
  for (const auto& [widgetId, objects] : m_FontOrgColorDic) {
    D::Log(fmt::format("WidgetId is ======: {}", widgetId));
    for (const auto& [object, attr] : objects)
      D::Log(
          fmt::format("GameObjectInfo is: {}, {}", object ? object->name() : std::string(), attr.ToString()));
    D::Log("==============\n");
  }
}

}  // namespace VUSK::UI

// Registration helpers such as add and TryAddFontPath are not exposed; scripts reach them through
// Initialize and InitalizeSpecial.
VUSK_CLASS(VUSK::UI::FontRouteManager, reflect::Object) {
  type.static_property("Instance", &Self::get_Instance);
  type.field("Initialized", &Self::Initialized);
  type.method("Initialize", &Self::Initialize);
  type.method("InitalizeSpecial", &Self::InitalizeSpecial);
  type.method("InitializeFinish", &Self::InitializeFinish);
  type.method("GetRouteFontPath", &Self::GetRouteFontPath);
  type.method("GetFontName", &Self::GetFontName);
  type.method("GetFontPath", &Self::GetFontPath);
}

VUSK_CLASS(VUSK::UI::ColorItem, void) {
  type.constructor<>();
  type.constructor<bool, engine::Color>();
  type.property("Exist", &Self::get_Exist, &Self::set_Exist);
  type.property("ColorValue", &Self::get_ColorValue, &Self::set_ColorValue);
  type.field("m_bExist", &Self::m_bExist);
  type.field("m_Color", &Self::m_Color);
  type.method("ToString", &Self::ToString);
}

VUSK_CLASS(VUSK::UI::FontTextColorAttr, void) {
  type.constructor<>();
  type.field("TextColor", &Self::TextColor);
  type.field("OutlineColor", &Self::OutlineColor);
  type.field("ShadowColor", &Self::ShadowColor);
  type.field("NewOutlineColor", &Self::NewOutlineColor);
  type.method("ToString", &Self::ToString);
}

VUSK_CLASS(VUSK::UI::FontDisableManager, void) {
  // The colours are exposed through getters only. The unary plus turns each captureless lambda
  // into a plain function pointer.
  type.static_property(
      "FONT_DISABLE_COLOR", +[] { return Self::FONT_DISABLE_COLOR; });
  type.static_property(
      "OUTLINE_DISABLE_COLOR", +[] { return Self::OUTLINE_DISABLE_COLOR; });
  type.static_property(
      "SHADOW_DISABLE_COLOR", +[] { return Self::SHADOW_DISABLE_COLOR; });
  // Scripts get a record with every item absent for a missing object.
  type.method(
      "GenFontTextAttr", +[](const Self::ObjectRef& object) {
        return Self::GenFontTextAttr(object).value_or(VUSK::UI::FontTextColorAttr{});
      });
  type.method("SetTextDisableStateImpl", &Self::SetTextDisableStateImpl);
  type.method("RestoreFontTextStateByAttr", &Self::RestoreFontTextStateByAttr);
  type.method("SetTextDisableState", &Self::SetTextDisableState);
  type.method("RestoreTextDisableState", &Self::RestoreTextDisableState);
  type.method("SetButtonDisableState", &Self::SetButtonDisableState);
  type.method("RestoreButtonDisableState", &Self::RestoreButtonDisableState);
  type.method("UpdateTextState", &Self::UpdateTextState);
  type.method("CleanTextDisableState", &Self::CleanTextDisableState);
  type.method("DumpFontTextDisableDicInfo", &Self::DumpFontTextDisableDicInfo);
}
