/*
 * Carries the player's language into texts, images and fonts, and reshapes right-to-left text.
 * ClientLanguage supplies the language; without one, the text, image and font paths return early
 * and leave what is shown alone. Texts and images ask script functions for the entry of their key,
 * while fonts get a path from FontRouteManager and load it with the component as resource owner,
 * so a path taken must be given back under that owner. LocalizeLayoutText instead listens for
 * changes of its text and rewrites it in place. For texts and images, Awake must come before
 * applying, since it finds the component they write to.
 */
#include "ui/widgets/localize_components.h"

#include "base/text.h"
#include "engine/text/text_case.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "reflect/delegate.h"
#include "reflect/hotfix.h"
#include "reflect/table.h"
#include "resource/resource_manager.h"
#include "ui/facade/ui_helper.h"
#include "ui/facade/ui_manager_assets.h"
#include "ui/widgets/font_route_manager.h"
#include "ui/widgets/kagu_rich_text_parser.h"

namespace VUSK::UI {

using RoviraDezeri::Engine::ResourceManager;
using RoviraDezeri::Engine::ResourceOwner;

std::optional<std::string> ClientLanguage() {
  const auto* client = VUSK::Engine::CAppClient::Inst;
  if (!client || !client->GetLocalData()) return std::nullopt;
  return client->GetLocalData()->get_Language();
}

// ---- LocalizeText ----

void LocalizeText::Awake() {
  if (m_Initialized) return;
  try {
    m_BindText = gameObject()->GetComponent<engine::Text>();
    // Set after the lookup has returned, so a lookup that throws leaves it false and
    // ApplayLanguageSetting does nothing.
    m_Initialized = true;
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

// m_LastLanguage is recorded but not compared, unlike in LocalizeImage, so a key changed through
// SetLocalizeKey shows at the next call even in the same language.
void LocalizeText::ApplayLanguageSetting() {
  if (!m_Initialized || !m_BindText || LocalizeKey.empty()) return;
  const auto language = ClientLanguage();
  if (!language) return;
  const auto notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (!notify || notify->LocalizeText_GetLocalizeDesignData.empty()) return;
  // The trimmed key is written back to the field, so " title " becomes "title" for this lookup and
  // for whoever reads LocalizeKey later.
  LocalizeKey = std::string(base::trim_unicode(LocalizeKey));
  const auto answer = notify->LocalizeText_GetLocalizeDesignData(SubTable_Name, *language, LocalizeKey);
  if (!answer) return;
  m_LastLanguage = *language;
  m_BindText->set_text(UpperFlag ? engine::to_upper_invariant(*answer) : *answer);
}

// ---- LocalizeImage ----

void LocalizeImage::FetchScriptFunctions() {
  const auto environment = VUSK::Engine::Common::LumoManager::GetLuaEnv();
  if (!environment) return;
  auto fetch = [&](const char* name) {
    const reflect::Value value = environment->state().global(name);
    // A global that is missing or not callable gives a null reference, which callers take as "not
    // fetched yet" and try again.
    return value.kind() == reflect::Value::Kind::Callable ? value.as_callable()
                                                          : reflect::Ref<reflect::Callable>();
  };
  GetLocalizeDesignData = fetch("g_GetLocalizeDesignData");
  GetWndOwnerIdFunc = fetch("g_GetWndOwnerIdFunc");
  // Set once the environment was there, even if a function was not found; the methods here
  // therefore test the two references and not this flag.
  s_StaticInitialized = true;
}

void LocalizeImage::Awake() {
  // Fetched again while either global is missing: an image made before the scripts defined them
  // must not switch every later image off.
  if (!GetLocalizeDesignData || !GetWndOwnerIdFunc) FetchScriptFunctions();
  if (m_Initialized) return;
  m_BindImage = gameObject()->GetComponent<engine::Image>();
  m_BindRawImage = gameObject()->GetComponent<engine::RawImage>();
  m_Initialized = true;
}

// Looks the key up in the scripts, takes the first value of the answer as the asset name and loads
// it for the window owner the scripts name.
void LocalizeImage::ApplayLanguageSetting() {
  if (!GetLocalizeDesignData || !GetWndOwnerIdFunc) FetchScriptFunctions();
  if (!m_Initialized || (!m_BindImage && !m_BindRawImage)) return;
  if (!GetLocalizeDesignData || !GetWndOwnerIdFunc || LocalizeKey.empty()) return;
  const auto language = ClientLanguage();
  if (!language || *language == m_LastLanguage) return;
  const reflect::Delegate<reflect::Value(std::string, std::string, std::string)> lookUp(
      GetLocalizeDesignData);
  const reflect::Value results = lookUp(SubTable_Name, *language, LocalizeKey);
  reflect::Value first;
  // The answer may be a script table, a list of values or a bare text; an empty table or list and
  // other kinds end the call with nothing changed.
  if (results.kind() == reflect::Value::Kind::Table) {
    const auto table = results.as_table();
    if (!table || table->length() == 0) return;
    // Script tables count from 1, so this is the same element that front() gives for a list.
    first = table->get(reflect::Value(int64_t{1}));
  } else if (results.kind() == reflect::Value::Kind::List) {
    if (results.as_list().empty()) return;
    first = results.as_list().front();
  } else if (results.kind() == reflect::Value::Kind::Text) {
    first = results;
  } else {
    return;
  }
  // Recorded only after a usable answer: an empty table for "AR" leaves the old language here, so
  // the next call for "AR" asks again instead of returning early.
  m_LastLanguage = *language;
  const reflect::Delegate<std::string(std::string)> ownerOf(GetWndOwnerIdFunc);
  const std::string owner = ownerOf(WndOwner);
  const std::string name = first.kind() == reflect::Value::Kind::Text ? first.as_text() : std::string();
  // An Image takes precedence over a RawImage when the object has both, and IsBindSprite matters
  // only for the Image.
  if (m_BindImage) {
    if (IsBindSprite)
      UIManagerAssets::Vello_KAGUImageLoadSpriteNew(reflect::Value(m_BindImage), name, owner, {});
    else
      UIManagerAssets::Vello_KAGUImageLoadUIMaterial(reflect::Value(m_BindImage), name, owner);
  } else {
    UIManagerAssets::Vello_KAGURawImageLoadUIMaterial(reflect::Value(m_BindRawImage), name, owner);
  }
}

// ---- LocalizeFont ----

void LocalizeFont::Awake() {
  BindFontName();
  ChangeFont();
}

void LocalizeFont::ApplyFontSetting() {
  VUSK_HOTFIX(&LocalizeFont::ApplyFontSetting);
  BindFontName();
  ChangeFont();
}

// Reads the origin name once, before this component has put another font on the text; read later,
// it could be the name of a routed font. A text without a font leaves the name empty, and
// CanChange then refuses until ForceChangeFont supplies one.
void LocalizeFont::BindFontName() {
  if (_text) return;
  _text = gameObject()->GetComponent<engine::Text>();
  if (_text && _text->font()) _originFontName = _text->font()->name;
}

bool LocalizeFont::CanChange(std::string* language) const {
  if (!_text || _originFontName.empty()) return false;
  const auto current = ClientLanguage();
  if (!current || !FontRouteManager::get_Instance()->Initialized) return false;
  if (language) *language = *current;
  return true;
}

// Prefers the route for the origin font and language, and falls back to the origin font's own
// path. Without either path, or with the path already current, it keeps the present font.
void LocalizeFont::ChangeFont() {
  std::string language;
  if (!CanChange(&language)) return;
  auto& routes = *FontRouteManager::get_Instance();
  std::optional<std::string> path = routes.GetRouteFontPath(_originFontName, language, _isSpecialConvertType);
  if (!path) path = routes.GetFontPath(_originFontName);
  if (!path || *path == _currentFontPath) return;
  const auto name = routes.GetFontName(*path);
  // The chosen path is the origin font itself. If nothing was loaded in its place, or the current
  // path also carries that name, no load is needed: origin "A" with path "fonts/a" and an empty
  // _currentFontPath returns here. After a routed font "B" it goes on and loads "fonts/a" to bring
  // "A" back.
  if (name && *name == _originFontName) {
    const auto held = _currentFontPath.empty() ? std::nullopt : routes.GetFontName(_currentFontPath);
    if (_currentFontPath.empty() || (held && *held == _originFontName)) return;
  }
  // Must come before the assignment, because it clears _currentFontPath. It also gives back a
  // forced font, which the routed one replaces.
  ReleaseFonts();
  _currentFontPath = *path;
  LoadOnto(*path, false);
}

void LocalizeFont::LoadOnto(const std::string& path, bool forced) {
  const reflect::Ref<engine::Text> text = _text;
  ResourceManager::Instance()
      .GetAsset<engine::Font>(path, ResourceOwner(this))
      ->Then([text](const reflect::Ref<engine::Font>& font) {
        if (text && font) text->set_font(font);
      })
      ->Catch([forced](PromiseFailure failure) {
        if (!forced) return ResourceManager::LogException(failure);
        // ForceChangeFont can cancel its own load at once, when ApplyFontSetting routes the new
        // origin to another path, so a cancelled forced load is not reported.
        if (RoviraDezeri::Engine::IsResourceCancel(failure)) return;
        std::string message;
        try {
          std::rethrow_exception(failure);
        } catch (const std::exception& e) {
          message = e.what();
        } catch (...) {
        }
        D::LogWarning("ForceChangeFont ex: " + message);
      });
}

// Gives back both paths under the owner LoadOnto used. Clearing each one keeps a second call from
// releasing it twice.
void LocalizeFont::ReleaseFonts() {
  const ResourceOwner owner(this);
  for (std::string* path : {&_forceFontPath, &_currentFontPath}) {
    if (path->empty()) continue;
    ResourceManager::Instance().DestroyOrCancelAsset(*path, owner);
    path->clear();
  }
}

void LocalizeFont::OnDestroy() {
  // Always: a language that cannot change fonts any more must not keep the references alive.
  ReleaseFonts();
}

void LocalizeFont::ForceChangeFont(const std::string& fontName) {
  VUSK_HOTFIX(&LocalizeFont::ForceChangeFont, fontName);
  BindFontName();
  const auto path = FontRouteManager::get_Instance()->GetFontPath(fontName);
  if (!path || *path == _forceFontPath) return;
  // Set before ApplyFontSetting below, so that the route is chosen from the forced font and not
  // from the former origin.
  _originFontName = fontName;
  // The former forced path is released before the field is overwritten, since nothing else here
  // remembers it.
  if (!_forceFontPath.empty())
    ResourceManager::Instance().DestroyOrCancelAsset(_forceFontPath, ResourceOwner(this));
  _forceFontPath = *path;
  LoadOnto(*path, true);
  ApplyFontSetting();
}

// ---- LocalizeLayoutText ----

void LocalizeLayoutText::Awake() {
  if (!bindingText) bindingText = gameObject()->GetComponent<engine::Text>();
  if (!bindingText) return;
  // Remembers the text that got the callbacks. bindingText can be replaced from outside, and
  // OnDestroy must unregister from the text that was registered.
  registered_ = bindingText;
  registered_->RegisterDirtyLayoutCallback({this, &LocalizeLayoutText::OnTextDirty});
  registered_->RegisterDirtyVerticesCallback({this, &LocalizeLayoutText::OnTextDirty});
}

void LocalizeLayoutText::OnDestroy() {
  if (!registered_) return;
  registered_->UnregisterDirtyLayoutCallback({this, &LocalizeLayoutText::OnTextDirty});
  registered_->UnregisterDirtyVerticesCallback({this, &LocalizeLayoutText::OnTextDirty});
  registered_ = {};
}

// The forced flag wins without looking at the language; otherwise the automatic flag must be on
// and the helper must accept RTLLanguages.
bool LocalizeLayoutText::CanFix() const {
  return mForceRTLFix || (AutoRTLFix && UIHelper::IsLocalizeMirror(RTLLanguages));
}

void LocalizeLayoutText::OnTextDirty() {
  if (!bindingText || !bindingText->isActiveAndEnabled()) return;
  if (!CanFix()) {
    // Forgetting the last result lets the text be reshaped again once fixing is switched back on,
    // even if it still equals that result.
    mLastStr.clear();
    return;
  }
  const std::string& current = bindingText->get_text();
  if (current == mLastStr) return;
  // Stored before set_text, which may raise the dirty callbacks again: that inner call finds the
  // text equal to mLastStr and returns. In the other order it would reshape text that is already
  // reshaped.
  mLastStr = KAGURichTextParser::ConvertToArabicRichString(current);
  bindingText->set_text(mLastStr);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::LocalizeText, engine::Component) {
  type.static_field("SubTable_Name", &Self::SubTable_Name);
  type.field("LocalizeKey", &Self::LocalizeKey);
  type.field("UpperFlag", &Self::UpperFlag);
  type.field("m_Initialized", &Self::m_Initialized);
  type.field("m_BindText", &Self::m_BindText);
  type.field("m_LastLanguage", &Self::m_LastLanguage);
  type.method("ApplayLanguageSetting", &Self::ApplayLanguageSetting);
  type.method("SetLocalizeKey", &Self::SetLocalizeKey);
}

VUSK_CLASS(VUSK::UI::LocalizeImage, engine::Component) {
  type.static_field("SubTable_Name", &Self::SubTable_Name);
  type.static_field("GetLocalizeDesignData", &Self::GetLocalizeDesignData);
  type.static_field("GetWndOwnerIdFunc", &Self::GetWndOwnerIdFunc);
  type.static_field("s_StaticInitialized", &Self::s_StaticInitialized);
  type.field("LocalizeKey", &Self::LocalizeKey);
  // ImgKey is a second name for LocalizeKey; writing either one changes the same string.
  type.property("ImgKey", &Self::get_ImgKey, &Self::set_ImgKey);
  type.field("IsBindSprite", &Self::IsBindSprite);
  type.field("WndOwner", &Self::WndOwner);
  type.field("m_Initialized", &Self::m_Initialized);
  type.field("m_BindImage", &Self::m_BindImage);
  type.field("m_BindRawImage", &Self::m_BindRawImage);
  type.field("m_LastLanguage", &Self::m_LastLanguage);
  type.method("ApplayLanguageSetting", &Self::ApplayLanguageSetting);
}

VUSK_CLASS(VUSK::UI::LocalizeFont, engine::Component) {
  type.field("_isSpecialConvertType", &Self::_isSpecialConvertType);
  type.field("_text", &Self::_text);
  type.field("_originFontName", &Self::_originFontName);
  type.field("_currentFontPath", &Self::_currentFontPath);
  type.field("_forceFontPath", &Self::_forceFontPath);
  type.method("ApplyFontSetting", &Self::ApplyFontSetting);
  type.method("ForceChangeFont", &Self::ForceChangeFont);
}

VUSK_CLASS(VUSK::UI::LocalizeLayoutText, engine::Component) {
  type.field("bindingText", &Self::bindingText);
  type.field("RTLLanguages", &Self::RTLLanguages);
  type.field("AutoRTLFix", &Self::AutoRTLFix);
  type.field("mForceRTLFix", &Self::mForceRTLFix);
  type.field("mLastStr", &Self::mLastStr);
  type.method("ApplayLanguageSetting", &Self::ApplayLanguageSetting);
  type.method("OnTextDirty", &Self::OnTextDirty);
  type.method("CanFix", &Self::CanFix);
  type.method("SetAutoRTLFix", &Self::SetAutoRTLFix);
  type.method("SetForceFix", &Self::SetForceFix);
}
