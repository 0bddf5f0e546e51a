#pragma once
// Components that make a template follow the player's language without window code: texts from the
// scripts' design data, localised sprites and materials, fonts routed by language, and right-to-left
// reshaping. Main thread only.
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/text/text.h"
#include "reflect/callable.h"

namespace VUSK::UI {

/// The player's language through the application object; none while there is no such object.
std::optional<std::string> ClientLanguage();

class LocalizeText final : public engine::Component {
 public:
  static inline std::string SubTable_Name = "LanguageText";

  void Awake() override;
  void Start() override { ApplayLanguageSetting(); }
  void OnDestroy() override { m_LastLanguage.clear(); }
  /// Asks the scripts again on every call; a nil answer leaves the text as it is.
  void ApplayLanguageSetting();
  void SetLocalizeKey(const std::string& key) { LocalizeKey = key; }

  std::string LocalizeKey;
  bool UpperFlag = false;
  bool m_Initialized = false;
  reflect::Ref<engine::Text> m_BindText;
  std::string m_LastLanguage;
};

class LocalizeImage final : public engine::Component {
 public:
  static inline std::string SubTable_Name = "LanguageImage";
  static inline reflect::Ref<reflect::Callable> GetLocalizeDesignData;
  static inline reflect::Ref<reflect::Callable> GetWndOwnerIdFunc;
  static inline bool s_StaticInitialized = false;

  void Awake() override;
  void Start() override { ApplayLanguageSetting(); }
  void OnDestroy() override { m_LastLanguage.clear(); }
  /// Once per language.
  void ApplayLanguageSetting();
  const std::string& get_ImgKey() const { return LocalizeKey; }
  void set_ImgKey(const std::string& key) { LocalizeKey = key; }

  std::string LocalizeKey;
  bool IsBindSprite = true;
  std::string WndOwner;
  bool m_Initialized = false;
  reflect::Ref<engine::Image> m_BindImage;
  reflect::Ref<engine::RawImage> m_BindRawImage;
  std::string m_LastLanguage;

 private:
  static void FetchScriptFunctions();
};

/// Holds a reference, with itself as owner, to the font its text shows for the language (and to a
/// forced font), and gives them back when destroyed.
class LocalizeFont final : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  void ApplyFontSetting();
  /// Makes `fontName` the origin font and loads its registered path; nothing for an unknown name.
  void ForceChangeFont(const std::string& fontName);

  bool _isSpecialConvertType = false;
  reflect::Ref<engine::Text> _text;
  std::string _originFontName;
  std::string _currentFontPath;
  std::string _forceFontPath;

 private:
  void BindFontName();
  bool CanChange(std::string* language) const;
  void ChangeFont();
  void ReleaseFonts();
  void LoadOnto(const std::string& path, bool forced);
};

/// Reshapes its text for right-to-left reading whenever the text changes, once per change.
class LocalizeLayoutText final : public engine::Component {
 public:
  void Awake() override;
  void Start() override { OnTextDirty(); }
  void OnDestroy() override;
  void ApplayLanguageSetting() { OnTextDirty(); }
  void OnTextDirty();
  bool CanFix() const;
  void SetAutoRTLFix(bool flag) { AutoRTLFix = flag; }
  void SetForceFix(bool flag) { mForceRTLFix = flag; }

  reflect::Ref<engine::Text> bindingText;
  std::vector<std::string> RTLLanguages{"AR"};
  bool AutoRTLFix = true;
  bool mForceRTLFix = false;
  std::string mLastStr;

 private:
  reflect::Ref<engine::Text> registered_;
};

}  // namespace VUSK::UI
