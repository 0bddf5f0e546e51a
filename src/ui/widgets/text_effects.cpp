/*
 * Small components that animate or adjust a text, independent of each other. Most look up what
 * they work on in Awake and then act in Update; the space replacement instead runs when its text
 * reports a change. Several save original values in Awake, before they first change them, and
 * later work from those saved values.
 */
#include "ui/widgets/text_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "host/config/global_switch_manager.h"
#include "reflect/builder.h"
#include "ui/widgets/text_fit.h"

namespace {

/// Each effect's colour alpha becomes (1 - (1 - g)^(1 / 2n)) times its stored alpha.
template <class Effect>
void fade(const std::vector<reflect::Ref<Effect>>& effects, const std::vector<float>& raw, float g) {
  if (effects.empty()) return;
  // Stacking 2n layers of opacity 1 - a gives 1 - a^(2n) = g, which is where the exponent comes
  // from. One effect at g = 0.75 gives a = 0.25^0.5 = 0.5, so a stored alpha of 0.8 becomes 0.4. g
  // must not exceed 1, or pow gets a negative base and returns NaN.
  const double a = std::pow(1.0 - g, 1.0 / (2.0 * double(effects.size())));
  for (size_t i = 0; i < effects.size(); ++i) {
    if (!effects[i]) continue;
    engine::Color c = effects[i]->effectColor();
    // Starts from the stored alpha, not the current one, so repeated fades do not add up.
    c.a = float((1 - a) * raw[i]);
    effects[i]->set_effectColor(c);
  }
}

}  // namespace

void SimpleTextTyper::Awake() {
  _text = object()->GetComponent<engine::Text>();
  reset();
}

void SimpleTextTyper::reset() {
  _ticking = false;
  _tickingTime = 0;
  show(std::string());
}

void SimpleTextTyper::show(const std::string& text) const {
  if (_text) _text->set_text(text);
}

void SimpleTextTyper::StartTyperEffect(bool loop, float duration) {
  // Comes first because it also clears _ticking, which is set again below.
  reset();
  _durationCfg = duration;
  _loopCfg = loop;
  _ticking = true;
}

void SimpleTextTyper::Update() {
  if (!_ticking) return;
  _tickingTime += engine::Time::current().delta_time();
  // The step comes from the total time, so a slow frame skips strings instead of falling behind.
  // With a duration of 0.5, 1.2 seconds give step 2. The duration is a divisor and must be above
  // 0.
  const auto step = static_cast<int64_t>(std::floor(_tickingTime / _durationCfg));
  if (_loopCfg) {
    show(s_TextString[size_t(step % c_SIZE)]);
  } else if (_tickingTime >= c_SIZE * _durationCfg) {
    // A run without a loop stops on the last string and leaves it showing. Ending here also keeps
    // the step of the last branch within the strings.
    _ticking = false;
    show(s_TextString[c_SIZE - 1]);
  } else {
    show(s_TextString[size_t(step)]);
  }
}

void TextFontSizeFitter::Awake() {
  VUSK_HOTFIX(&TextFontSizeFitter::Awake);
  _text = object()->GetComponent<engine::Text>();
  if (!_text) return;
  // Saved because fit switches best fit off; the sizes also serve as the limits of its search.
  _bestFitBackup = _text->resizeTextForBestFit();
  _resizeTextMinSizeBackup = _text->resizeTextMinSize();
  _resizeTextMaxSizeBackup = _text->resizeTextMaxSize();
}

void TextFontSizeFitter::Update() {
  VUSK_HOTFIX(&TextFontSizeFitter::Update);
  // Only a new content triggers a fit; a change of the rectangle or the overflow mode waits until
  // the text changes too.
  if (!_text || _text->get_text() == _lastContent) return;
  fit();
  _lastContent = _text->get_text();
}

void TextFontSizeFitter::fit() {
  // Fitting is for text that wraps and is cut off at the bottom. In other modes the settings saved
  // in Awake are put back.
  if (_text->horizontalOverflow() != engine::HorizontalWrapMode::Wrap ||
      _text->verticalOverflow() != engine::VerticalWrapMode::Truncate) {
    _text->set_resizeTextForBestFit(_bestFitBackup);
    _text->set_resizeTextMinSize(_resizeTextMinSizeBackup);
    _text->set_resizeTextMaxSize(_resizeTextMaxSizeBackup);
    return;
  }
  const int32_t size = VUSK::UI::BestFontSizeManager::get_Instance()->GetBestSize(
      _text, _resizeTextMinSizeBackup, _resizeTextMaxSizeBackup, _maxLines);
  // The text keeps its present size, and Update does not try again until the content changes.
  if (size == -1) return;
  _text->set_resizeTextForBestFit(false);
  _text->set_fontSize(size);
}

void TextSizeAnim::Awake() {
  CurText = object()->GetComponent<engine::Text>();
  CurOutline = object()->GetComponent<engine::Outline>();
}

void TextSizeAnim::Update() {
  elapsedTime += engine::Time::current().delta_time();
  if (elapsedTime <= FirstAnimTime) {
    size_step(elapsedTime / FirstAnimTime);
    return;
  }
  // Repeated so that the first phase ends exactly on its final value even when a frame jumps past
  // its end.
  size_step(1);
  scale_step((elapsedTime - FirstAnimTime) / SecondAnimTime);
}

void TextSizeAnim::size_step(float r) const {
  const float a = FirstCurve ? FirstCurve->Evaluate(r) : 0;
  // Unclamped, so a curve above 1 overshoots: sizes 20 to 40 at 1.2 give 44. The cast drops any
  // fraction.
  if (CurText)
    CurText->set_fontSize(static_cast<int32_t>(engine::lerp_unclamped(SizeBetween.x, SizeBetween.y, a)));
  const auto k =
      float(static_cast<int32_t>(engine::lerp_unclamped(OutlineSizeBetween.x, OutlineSizeBetween.y, a)));
  if (CurOutline) CurOutline->set_effectDistance({k, k});
}

void TextSizeAnim::scale_step(float r) const {
  // The ratio keeps growing past 1 after the second phase; the clamp holds the scale between 0 and
  // 1 whatever the curve returns.
  const float s = std::clamp(SecondCurve ? SecondCurve->Evaluate(r) : 0.0f, 0.0f, 1.0f);
  if (CurText) CurText->transform().set_local_scale({s, s, s});
}

void TextSpaceReplacementUtil::Awake() {
  if (!GlobalSwitchManager::TURN_ON_UI_TEXTSPACEREPLACEMENT_SWITCHER) return;
  text = object()->GetComponent<engine::Text>();
  if (text) text->RegisterDirtyVerticesCallback({this, &TextSpaceReplacementUtil::replace});
}

void TextSpaceReplacementUtil::OnDestroy() {
  if (GlobalSwitchManager::TURN_ON_UI_TEXTSPACEREPLACEMENT_SWITCHER && text)
    text->UnregisterDirtyVerticesCallback({this, &TextSpaceReplacementUtil::replace});
}

void TextSpaceReplacementUtil::replace() {
  if (!text) return;
  std::string s = text->get_text();
  // Also ends the recursion: set_text below can raise this callback again, and by then no plain
  // space is left, provided the replacement contains none.
  if (s.find(' ') == std::string::npos) return;
  std::string out;
  out.reserve(s.size() * 2);
  for (char c : s) c == ' ' ? out += no_breaking_space : out += c;
  text->set_text(out);
}

void KAGUTextSizeAnimation::Awake() {
  if (!TextCom) TextCom = object()->GetComponent<engine::Text>();
  // Overwrites any TextSize set before, so the first Update leaves the font as it was.
  if (TextCom) TextSize = TextCom->fontSize();
}

void KAGUTextSizeAnimation::Update() {
  // Written every frame, so a change of TextSize shows without a call, and a font size set
  // elsewhere is replaced.
  if (TextCom) TextCom->set_fontSize(TextSize);
}

void KAGUAnimatorHelper4Text::Awake() {
  for (const auto& outline : object()->GetComponents<engine::Outline>()) {
    m_OutlineList.push_back(outline);
    // Pushed together with the effect, because fade pairs the two lists by index.
    m_OutlineRawAlphaList.push_back(outline->effectColor().a);
  }
  for (const auto& shadow : object()->GetComponents<engine::Shadow>()) {
    m_ShadowList.push_back(shadow);
    m_ShadowRawAlphaList.push_back(shadow->effectColor().a);
  }
}

void KAGUAnimatorHelper4Text::Update() {
  if (!ParentCanvasGroup || (m_OutlineList.empty() && m_ShadowList.empty())) return;
  const float g = ParentCanvasGroup->alpha();
  // Effects are recoloured only when the group's alpha changes, so an effect colour set elsewhere
  // stays until then.
  if (g == m_LastCanvasAlpha) return;
  m_LastCanvasAlpha = g;
  fade(m_OutlineList, m_OutlineRawAlphaList, g);
  fade(m_ShadowList, m_ShadowRawAlphaList, g);
}

void KAGUAnimatorHelper4Text::OnDestroy() {
  ParentCanvasGroup = nullptr;
  m_OutlineList.clear();
  m_OutlineRawAlphaList.clear();
  m_ShadowList.clear();
  m_ShadowRawAlphaList.clear();
}

VUSK_CLASS(SimpleTextTyper, engine::Component) {
  type.constant("c_SIZE", reflect::Value(Self::c_SIZE));
  type.field("_loopCfg", &Self::_loopCfg);
  type.field("_durationCfg", &Self::_durationCfg);
  type.method("StartTyperEffect", &Self::StartTyperEffect);
}

VUSK_CLASS(TextFontSizeFitter, engine::Component) {
  type.field("_maxLines", &Self::_maxLines);
  type.method("Awake", &Self::Awake).hidden();
  type.method("Update", &Self::Update).hidden();
}

VUSK_CLASS(TextSizeAnim, engine::Component) {
  type.field("CurText", &Self::CurText);
  type.field("CurOutline", &Self::CurOutline);
  type.field("FirstCurve", &Self::FirstCurve);
  type.field("SecondCurve", &Self::SecondCurve);
  type.field("FirstAnimTime", &Self::FirstAnimTime);
  type.field("SecondAnimTime", &Self::SecondAnimTime);
  type.field("SizeBetween", &Self::SizeBetween);
  type.field("OutlineSizeBetween", &Self::OutlineSizeBetween);
}

VUSK_CLASS(TextSpaceReplacementUtil, engine::Component) {}

VUSK_CLASS(KAGUTextSizeAnimation, engine::Component) {
  type.field("TextCom", &Self::TextCom);
  type.field("TextSize", &Self::TextSize);
}

VUSK_CLASS(KAGUAnimatorHelper4Text, engine::Component) {
  type.field("ParentCanvasGroup", &Self::ParentCanvasGroup);
}
