/*
 * Shows text with clickable, underlined links. SetVerticesDirty parses the raw text into
 * m_OutputText and one record per link in m_HrefInfos, with the range of vertices the link will
 * occupy. OnPopulateMesh builds the mesh and turns those ranges into boxes, and a step one frame
 * later lays a row of underscores for each link. OnPointerClick looks the pointer up in the boxes
 * and reports the link's name. It all rests on the parser counting characters just as the
 * generator draws them, four vertices each.
 */
#include "ui/widgets/rich_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

#include "base/failure.h"
#include "base/regex.h"
#include "base/text.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/canvas/vertex_helper.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_generator.h"
#include "host/lua/lua_notify_handler.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "ui/widgets/outline_opt.h"

namespace {

// Texts may be other players' chat: a match that runs out of time counts as none.
constexpr base::RegexOptions kOptions{.dot_all = true, .time_limit = 50};

// With dot_all a dot also matches a line break, so a link's text may run over several lines.
base::Regex pattern(std::u16string_view source) { return base::Regex(source, kOptions); }

// Group 1 is the colour's hex digits and group 2 the link name. Each of the two patterns must
// yield names spelled as its partner below does, because color_links pairs them by comparing
// names.
const base::Regex s_HrefColorRegex = pattern(uR"(<color='#([^>]+)'><a href=([^>\n\s]+)>.*?</a></color>)");
const base::Regex s_HrefColorRegex_Opt = pattern(u"<color='#([^>]+)'><a ([^>]+?)>.*?</a></color>");
/// A style pair and its closing tag, without which the pattern cannot match.
struct StylePattern {
  base::Regex regex;
  std::u16string_view closing;
};
// Applied one after another, so different styles may nest: "<b><i>x</i></b>" becomes "<i>x</i>"
// and then "x". Group 1 is the part that is kept.
const std::array<StylePattern, 4> s_RegexLst_Opt{
    StylePattern{pattern(u"<b[^>]*?>(.+?)</b>"), u"</b>"},
    StylePattern{pattern(u"<i[^>]*?>(.+?)</i>"), u"</i>"},
    StylePattern{pattern(u"<size[^>]*?>(.+?)</size>"), u"</size>"},
    StylePattern{pattern(u"<color[^>]*?>(.+?)</color>"), u"</color>"}};
const base::Regex s_HrefRegex = pattern(uR"(<a href=([^>\n\s]+)>(.*?)(</a>))");
// There is no space after "<a" because this also runs on text stripped of white space, where "<a
// k1>" has become "<ak1>". Both spellings match.
const base::Regex s_HrefRegex_Opt = pattern(u"<a([^>]+?)>(.*?)</a>");

// Shared by all instances, so calls of GetOutputText must not overlap. It is cleared at the start
// of each call.
std::u16string s_TextBuilder;

bool timed_out(const base::Failure& failure) { return failure.kind() == base::FailureKind::Timeout; }

constexpr int32_t kNothing = -1;

/// Every match replaced by one of its groups, or by nothing; the text as it was when matching runs
/// out of time.
std::u16string replaced(const base::Regex& regex, const std::u16string& text, int32_t group) {
  try {
    return regex.replace_all_with(text, [&](const base::RegexHit& hit, std::u16string& out) {
      if (group == kNothing) return;
      const base::RegexSpan span = hit.span(group);
      // A negative start marks a group that took no part in the match; it adds nothing.
      if (span.start >= 0)
        out.append(text, static_cast<size_t>(span.start), static_cast<size_t>(span.length()));
    });
  } catch (const base::Failure& failure) {
    if (!timed_out(failure)) throw;
    return text;
  }
}

/// The groups of every match; none when matching runs out of time.
std::vector<base::RegexMatch> matches(const base::Regex& regex, std::u16string_view text) {
  try {
    return regex.find_all(text);
  } catch (const base::Failure& failure) {
    if (!timed_out(failure)) throw;
    // Links found before the time ran out are dropped too, so a text gets all of its links or
    // none.
    return {};
  }
}

// The result is a view into the given text, which must outlive it. The span must have matched, as
// a negative start would be out of range.
std::u16string_view part(std::u16string_view text, const base::RegexSpan& span) {
  return text.substr(static_cast<size_t>(span.start), static_cast<size_t>(span.length()));
}

std::string utf8(std::u16string_view text, const base::RegexSpan& span) {
  return base::utf16_to_utf8(part(text, span));
}

/// The quads the generator draws for these characters, none being in a tag.
int32_t drawn(std::u16string_view s) {
  int32_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (base::is_high_surrogate(s[i]) && i + 1 < s.size() && base::is_low_surrogate(s[i + 1])) {
      // Two UTF-16 units make one character and so at most one quad. D83D DE00 gives 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (base::is_surrogate(s[i])) {
      // Half a pair on its own is counted as U+FFFD, the replacement character.
      c = 0xFFFD;
    }
    n += engine::draws_glyph(c);
  }
  return n;
}

/// Colours the links whose name a colour tag carries.
void color_links(std::u16string_view text, const base::Regex& regex, std::vector<HrefInfo>& links) {
  // Needs the raw text, since the colour tags are gone from the stripped one. Links that share a
  // name all get the colour, and the last match wins; the others keep the colour they had.
  for (const auto& m : matches(regex, text)) {
    const std::string name = utf8(text, m.groups[2]);
    const engine::Color color = RichText::ConvertColorHex2Color(utf8(text, m.groups[1]));
    for (auto& link : links)
      if (link.name == name) link.color = color;
  }
}

}  // namespace

// Reads the low 24 bits as red, green and blue and makes the colour opaque. "ff8000" gives 255,
// 128, 0, and "80ff8000" gives the same, its top byte being ignored. Empty, non-hex or too large
// input gives white.
engine::Color RichText::ConvertColorHex2Color(std::string_view hex) {
  const auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!hex.empty() && white(hex.front())) hex.remove_prefix(1);
  while (!hex.empty() && white(hex.back())) hex.remove_suffix(1);
  uint64_t value = 0;
  for (char c : hex) {
    c = base::ascii_lower(c);
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return {1, 1, 1, 1};
    value = value * 16 + static_cast<uint64_t>(digit);
    // Tested after each digit, so the value is below 2^32 before every multiplication and cannot
    // overflow 64 bits.
    if (value > UINT32_MAX) return {1, 1, 1, 1};
  }
  if (hex.empty()) return {1, 1, 1, 1};
  return engine::Color32(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                         static_cast<uint8_t>(value), 255)
      .color();
}

// Works on two copies: the stripped one serves to count quads, while the returned text keeps its
// style tags and white space and loses just the link tags. Each call rebuilds m_HrefInfos.
std::string RichText::GetOutputText_Opt(const std::string& outputText) {
  const std::u16string text = base::utf8_to_utf16(outputText);
  // What the generator draws, one quad a character: the text without the style tags and white space.
  std::u16string s = text;
  for (const auto& style : s_RegexLst_Opt)
    if (s.find(style.closing) != std::u16string::npos) s = replaced(style.regex, s, 1);
  s = base::without_unicode_space(s);  // what "\\s+" takes out

  m_HrefInfos.clear();
  // before counts the quads ahead of the current link, and p is where the previous match ended in
  // the stripped text.
  int32_t before = 0, p = 0;
  for (const auto& m : matches(s_HrefRegex_Opt, s)) {
    before += drawn(part(s, {p, m.span().start}));
    const std::u16string_view content = part(s, m.groups[2]);
    const int32_t length = drawn(content);
    HrefInfo info;
    info.startIndex = before * 4;
    // The index of the link's last vertex, not one past it. In "ab<a k1>cd</a>", two quads come
    // before and two belong to the link, giving 8 to 15.
    info.endIndex = (before + length) * 4 - 1;
    info.name = utf8(s, m.groups[1]);
    info.content = base::utf16_to_utf8(content);
    before += length;
    m_HrefInfos.push_back(std::move(info));
    p = m.span().end;
  }
  color_links(text, s_HrefColorRegex_Opt, m_HrefInfos);
  return base::utf16_to_utf8(replaced(s_HrefRegex_Opt, text, 2));
}

// Unlike the _Opt form, this takes links written with "href=" and counts every UTF-16 unit of the
// output as a quad, white space and style tags included. It rebuilds m_HrefInfos as well.
std::string RichText::GetOutputText(const std::string& outputText) {
  const std::u16string text = base::utf8_to_utf16(outputText);
  m_HrefInfos.clear();
  s_TextBuilder.clear();
  int32_t p = 0;
  for (const auto& m : matches(s_HrefRegex, text)) {
    s_TextBuilder += part(text, {p, m.span().start});
    const std::u16string_view content = part(text, m.groups[2]);
    const auto before = static_cast<int32_t>(s_TextBuilder.size());
    HrefInfo info;
    info.startIndex = before * 4;
    info.endIndex = (before + static_cast<int32_t>(content.size())) * 4 - 1;
    info.name = utf8(text, m.groups[1]);
    info.content = base::utf16_to_utf8(content);
    s_TextBuilder += content;
    m_HrefInfos.push_back(std::move(info));
    p = m.span().end;
  }
  // The tail after the last link, or the whole text when no link was found and p is still 0.
  s_TextBuilder += std::u16string_view(text).substr(static_cast<size_t>(p));
  color_links(text, s_HrefColorRegex, m_HrefInfos);
  return base::utf16_to_utf8(s_TextBuilder);
}

void RichText::SetVerticesDirty() {
  engine::Text::SetVerticesDirty();
  // The raw text with its tags stays in get_text, so parsing again is always possible. The new
  // link records have no boxes until OnPopulateMesh has run.
  m_OutputText = GetOutputText_Opt(get_text());
}

void RichText::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  if (!PopulateForMesh(m_OutputText)) return;
  const auto& verts = cachedTextGenerator()->verts();
  // The generator's positions are in pixels and the mesh wants canvas units.
  const float units_per_pixel = 1 / pixelsPerUnit();
  // Our generator draws no trailing quad after the text, so every quad is kept whichever way
  // RICH_TEXT_FIX is set.
  for (size_t i = 0; i + 3 < verts.size(); i += 4) {
    for (size_t k = 0; k < 4; ++k) {
      m_TempVerts[k] = verts[i + k];
      m_TempVerts[k].position *= units_per_pixel;
    }
    vh.AddUIVertexQuad(m_TempVerts);
  }

  // One box a line: a vertex left of the box's left edge starts the next line.
  const auto& mesh = vh.vertices();
  const auto count = static_cast<int32_t>(mesh.size());
  for (auto& link : m_HrefInfos) {
    link.boxes.clear();
    // A link whose characters did not make it into the mesh gets no box and cannot be clicked.
    if (link.startIndex >= count) continue;
    glm::vec2 lo(mesh[static_cast<size_t>(link.startIndex)].position), hi = lo;
    // Leaves out the link's last vertex: three corners of an upright quad already give its extent.
    for (int32_t i = link.startIndex; i < link.endIndex && i < count; ++i) {
      const glm::vec2 at(mesh[static_cast<size_t>(i)].position);
      // The small margin keeps rounding noise from splitting a line. A link running from x 50 to
      // 90 that wraps to x 0 stores the box 50 to 90 and starts a new one at 0.
      if (at.x + 0.0001f < lo.x) {
        link.boxes.emplace_back(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
        lo = hi = at;
      } else {
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
      }
    }
    link.boxes.emplace_back(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }

  if (_DisableUnderline) return;
  // Several rebuilds before the next frame thus end in a single CreateUnderline.
  stop_underline_step();
  m_Corou = StartCoroutine(DelayCreateUnderLine());
}

engine::Step RichText::DelayCreateUnderLine() {
  // Puts the creation and activation of objects off until the mesh rebuild that started this step
  // is over.
  co_await engine::NextFrame{};
  // Cleared first, so that stop_underline_step does not try to stop a step that is already running
  // its last part.
  m_Corou = nullptr;
  CreateUnderline();
}

// Underline k serves link k, and objects are reused from one text to the next. When three links
// shrink to one, the second and third underlines stay hidden for later use.
void RichText::CreateUnderline() {
  // One destroyed from outside is made again.
  std::erase_if(m_UnderlineTextLst, [](const reflect::Ref<engine::Text>& underline) { return !underline; });
  for (const auto& underline : m_UnderlineTextLst) underline->object()->SetActive(false);
  for (size_t k = 0; k < m_HrefInfos.size(); ++k) {
    // The list grows by one at a time, so k can reach its size but not pass it.
    if (k == m_UnderlineTextLst.size()) {
      auto made = engine::SceneObject::Create("underline");
      made->transform().upgrade();
      auto text = made->AddComponent<engine::Text>();
      made->AddComponent<OutlineOpt>();
      auto fitter = made->AddComponent<engine::ContentSizeFitter>();
      // The object takes its size from the underscores, which keeps the row centred on the point
      // UpdateUnderline sets.
      fitter->set_horizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
      fitter->set_verticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
      made->transform().SetParent(&transform(), true);
      made->transform().set_position({0, 0, 0});
      made->transform().set_rotation(glm::quat(1, 0, 0, 0));
      made->transform().set_local_scale({1, 1, 1});
      m_UnderlineTextLst.push_back(text);
    }
    const auto& underline = m_UnderlineTextLst[k];
    underline->object()->SetActive(true);
    const auto outline = underline->object()->GetComponent<OutlineOpt>();
    UpdateUnderline(*underline, outline.get(), m_HrefInfos[k]);
  }
}

void RichText::UpdateUnderline(engine::Text& underline, OutlineOpt* outline, const HrefInfo& info) {
  engine::RectTransform& rect = underline.rectTransform();
  rect.set_anchor_min({0.5f, 0.5f});
  rect.set_anchor_max({0.5f, 0.5f});
  rect.set_anchored_position({0, 0});
  if (!info.boxes.empty()) {
    const engine::Vector2 centre = info.boxes.front().center();
    // The position comes from the link's first box, two units below its centre.
    rect.set_local_position({centre.x, centre.y - 2, 0});
  }
  // Font and size must be set before the measuring below, which takes its settings from this text.
  underline.set_font(font());
  underline.set_fontSize(fontSize());
  // Lets clicks pass through to the link text, which handles them.
  underline.set_raycastTarget(false);
  underline.set_alignment(engine::TextAnchor::MiddleCenter);
  if (outline) {
    if (const auto own = object()->GetComponent<OutlineOpt>()) {
      outline->set_effectColor(own->get_effectColor());
      outline->set_effectWidth(own->get_effectWidth());
    }
  }
  underline.set_color(info.color);
  const engine::TextGenerationSettings settings = underline.GetGenerationSettings({0, 0});
  const auto measure = underline.cachedTextGeneratorForLayout();
  const float words = measure->GetPreferredWidth(info.content, settings);
  const float bar = measure->GetPreferredWidth("_", settings);
  // Halves go to the even neighbour; a font without a width for "_" still gets one.
  const double bars = bar > 0 ? std::nearbyint(static_cast<double>(words) / bar) : 1.0;
  // At least one underscore is drawn. A text 100 wide and an underscore 8 wide give 12.5, which
  // rounds to 12.
  const auto n = static_cast<size_t>(std::clamp(bars, 1.0, static_cast<double>(INT32_MAX)));
  underline.set_text(std::string(n, '_'));
}

void RichText::OnPointerClick(engine::PointerEventData& data) {
  engine::Vector2 local;
  const auto camera = data.pressEventCamera();
  // The boxes are in this rectangle's local units, so the screen position has to be converted
  // before the lookup.
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(&rectTransform(), data.position,
                                                                        camera.get(), local))
    return;
  for (const auto& link : m_HrefInfos) {
    for (const auto& box : link.boxes) {
      if (!box.Contains(local)) continue;
      const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
      if (notify && notify->RichText_OnRichTextHrefClick) notify->RichText_OnRichTextHrefClick(link.name);
      // The first box hit ends the search, even when no callback is set, so one click reports at
      // most one link.
      return;
    }
  }
}

// Can be called at any time, as it does nothing to a step that is not pending.
void RichText::stop_underline_step() {
  if (m_Corou) StopCoroutine(m_Corou);
  m_Corou = nullptr;
}

void RichText::OnDisable() {
  // Stopped before the base class is disabled, so no underlines are made for a hidden text.
  stop_underline_step();
  engine::Text::OnDisable();
}

void RichText::OnDestroy() {
  stop_underline_step();
  engine::Text::OnDestroy();
}

VUSK_CLASS(HrefInfo, void) {
  type.field("startIndex", &Self::startIndex);
  type.field("endIndex", &Self::endIndex);
  type.field("name", &Self::name);
  type.field("color", &Self::color);
  type.field("content", &Self::content);
  type.field("boxes", &Self::boxes);
}

VUSK_CLASS(RichText, engine::Text) {
  type.field("m_OutputText", &Self::m_OutputText);
  type.field("m_UnderlineTextLst", &Self::m_UnderlineTextLst);
  type.field("_DisableUnderline", &Self::_DisableUnderline);
  type.field("m_HrefInfos", &Self::m_HrefInfos);
  // Calling either parser from a script also replaces the link records that clicks and underlines
  // use, leaving them without boxes until the next mesh build.
  type.method("GetOutputText_Opt", &Self::GetOutputText_Opt);
  type.method("GetOutputText", &Self::GetOutputText);
  type.method("ConvertColorHex2Color", &Self::ConvertColorHex2Color);
  type.method("CreateUnderline", &Self::CreateUnderline);
}
