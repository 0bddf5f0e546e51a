#include "ui/widgets/rich_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

#include "base/text.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/canvas/vertex_helper.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/text/utf16_walk.h"
#include "host/lua/lua_notify_handler.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "ui/widgets/markup_scan.h"
#include "ui/widgets/outline_opt.h"

namespace {

constexpr size_t npos = std::string_view::npos;

/// One match of a link pattern: byte ranges of the whole match, the name and the words.
struct LinkMatch {
  size_t begin = 0, end = 0;
  size_t name_begin = 0, name_end = 0;
  size_t content_begin = 0, content_end = 0;
};

enum class Found : uint8_t { Yes, NotHere, Never };

/// An a tag's opening at a position: `prefix`, then its value up to the first ">". With
/// `href_value` the value has no white space ("([^>\n\s]+)>"), else it is anything ("([^>]+?)>");
/// either way it is not empty.
struct LinkOpening {
  std::string_view prefix;
  bool href_value = false;

  Found at(std::string_view s, size_t i, size_t& value_end) const {
    if (s.compare(i, prefix.size(), prefix) != 0) return Found::NotHere;
    const size_t value = i + prefix.size();
    const size_t close = s.find('>', value);
    if (close == npos) return Found::Never;  // nor at any later position
    if (close == value) return Found::NotHere;
    if (href_value) {
      for (size_t k = value; k < close;) {
        size_t length = 0;
        if (VUSK::UI::markup::is_space(VUSK::UI::markup::decode_at(s, k, length))) return Found::NotHere;
        k += length;
      }
    }
    value_end = close;
    return Found::Yes;
  }
};

/// "<a href=([^>\n\s]+)>(.*?)(</a>)" and "<a([^>]+?)>(.*?)</a>": a link, its name and its words.
struct LinkPattern {
  LinkOpening opening;

  std::optional<LinkMatch> next(std::string_view s, size_t from) const {
    for (size_t p = s.find(opening.prefix, from); p != npos; p = s.find(opening.prefix, p + 1)) {
      size_t value_end = 0;
      const Found found = opening.at(s, p, value_end);
      if (found == Found::Never) return std::nullopt;
      if (found == Found::NotHere) continue;
      const size_t close = s.find("</a>", value_end + 1);
      if (close == npos) return std::nullopt;  // no later opening finds one either
      return LinkMatch{p, close + 4, p + opening.prefix.size(), value_end, value_end + 1, close};
    }
    return std::nullopt;
  }
};

/// "<color='#([^>]+)'>" straight before a link, and "</color>" straight after its "</a>": the
/// colour's digits (as the name range) and the link's name (as the content range).
struct ColorLinkPattern {
  LinkOpening link;

  std::optional<LinkMatch> next(std::string_view s, size_t from) const {
    constexpr std::string_view kOpen = "<color='#", kClose = "</a></color>";
    for (size_t p = s.find(kOpen, from); p != npos; p = s.find(kOpen, p + 1)) {
      const size_t digits = p + kOpen.size();
      const size_t close = s.find('>', digits);
      if (close == npos) return std::nullopt;
      if (close < digits + 2 || s[close - 1] != '\'') continue;
      size_t name_end = 0;
      const Found found = link.at(s, close + 1, name_end);
      if (found == Found::Never) return std::nullopt;
      if (found == Found::NotHere) continue;
      const size_t end = s.find(kClose, name_end + 1);
      if (end == npos) return std::nullopt;
      return LinkMatch{p, end + kClose.size(), digits, close - 1, close + 1 + link.prefix.size(), name_end};
    }
    return std::nullopt;
  }
};

const LinkPattern s_HrefRegex{{"<a href=", true}};
const LinkPattern s_HrefRegex_Opt{{"<a", false}};
const ColorLinkPattern s_HrefColorRegex{{"<a href=", true}};
const ColorLinkPattern s_HrefColorRegex_Opt{{"<a ", false}};

/// "<name[^>]*?>(.+?)</name>": every such pair replaced by its inner text.
struct TagPairPattern {
  std::string_view open, close;

  void strip(const std::string& s, std::string& out) const {
    out.clear();
    size_t copied = 0;
    for (size_t from = 0;;) {
      const size_t p = s.find(open, from);
      if (p == npos) break;
      const size_t inner = s.find('>', p + open.size());
      if (inner == npos) break;
      // At least one character inside; a later opening finds no closing either.
      const size_t end = s.find(close, inner + 2);
      if (end == npos) break;
      out.append(s, copied, p - copied);
      out.append(s, inner + 1, end - inner - 1);
      copied = from = end + close.size();
    }
    out.append(s, copied, std::string::npos);
  }
};

const std::array<TagPairPattern, 4> s_RegexLst_Opt{{
    {"<b", "</b>"},
    {"<i", "</i>"},
    {"<size", "</size>"},
    {"<color", "</color>"},
}};

std::string s_TextBuilder;

/// The text without its white space ("\s+").
void strip_spaces(const std::string& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    size_t length = 0;
    if (!VUSK::UI::markup::is_space(VUSK::UI::markup::decode_at(s, i, length))) out.append(s, i, length);
    i += length;
  }
}

/// The quads the generator draws for these characters, none being in a tag.
int32_t drawn(std::string_view s) {
  int32_t n = 0;
  engine::walk_utf16(s, [&n](char32_t c, size_t, size_t, size_t) { n += engine::draws_glyph(c); });
  return n;
}

/// `text` with every link replaced by its words.
std::string without_links(const std::string& text, const LinkPattern& pattern) {
  std::string out;
  size_t copied = 0;
  for (auto m = pattern.next(text, 0); m; m = pattern.next(text, m->end)) {
    out.append(text, copied, m->begin - copied);
    out.append(text, m->content_begin, m->content_end - m->content_begin);
    copied = m->end;
  }
  out.append(text, copied, std::string::npos);
  return out;
}

/// Colours the links whose name a colour tag carries.
void color_links(const std::string& text, const ColorLinkPattern& pattern, std::vector<HrefInfo>& links) {
  for (auto m = pattern.next(text, 0); m; m = pattern.next(text, m->end)) {
    const std::string_view name(text.data() + m->content_begin, m->content_end - m->content_begin);
    const engine::Color color = RichText::ConvertColorHex2Color(
        std::string_view(text.data() + m->name_begin, m->name_end - m->name_begin));
    for (auto& link : links)
      if (link.name == name) link.color = color;
  }
}

}  // namespace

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
    if (value > UINT32_MAX) return {1, 1, 1, 1};
  }
  if (hex.empty()) return {1, 1, 1, 1};
  return engine::Color32(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                         static_cast<uint8_t>(value), 255)
      .color();
}

std::string RichText::GetOutputText_Opt(const std::string& outputText) {
  // What the generator draws, one quad a character: the text without the style tags and white space.
  std::string s = outputText, stripped;
  for (const auto& pattern : s_RegexLst_Opt) {
    pattern.strip(s, stripped);
    s.swap(stripped);
  }
  strip_spaces(s, stripped);
  s.swap(stripped);

  m_HrefInfos.clear();
  int32_t before = 0;
  size_t p = 0;
  for (auto m = s_HrefRegex_Opt.next(s, 0); m; m = s_HrefRegex_Opt.next(s, m->end)) {
    before += drawn(std::string_view(s).substr(p, m->begin - p));
    HrefInfo info;
    info.content = s.substr(m->content_begin, m->content_end - m->content_begin);
    const int32_t length = drawn(info.content);
    info.startIndex = before * 4;
    info.endIndex = (before + length) * 4 - 1;
    info.name = s.substr(m->name_begin, m->name_end - m->name_begin);
    before += length;
    m_HrefInfos.push_back(std::move(info));
    p = m->end;
  }
  color_links(outputText, s_HrefColorRegex_Opt, m_HrefInfos);
  return without_links(outputText, s_HrefRegex_Opt);
}

std::string RichText::GetOutputText(const std::string& outputText) {
  m_HrefInfos.clear();
  s_TextBuilder.clear();
  size_t p = 0;
  for (auto m = s_HrefRegex.next(outputText, 0); m; m = s_HrefRegex.next(outputText, m->end)) {
    s_TextBuilder.append(outputText, p, m->begin - p);
    HrefInfo info;
    info.content = outputText.substr(m->content_begin, m->content_end - m->content_begin);
    const auto before = static_cast<int32_t>(base::utf16_length(s_TextBuilder));
    info.startIndex = before * 4;
    info.endIndex = (before + static_cast<int32_t>(base::utf16_length(info.content))) * 4 - 1;
    info.name = outputText.substr(m->name_begin, m->name_end - m->name_begin);
    s_TextBuilder += info.content;
    m_HrefInfos.push_back(std::move(info));
    p = m->end;
  }
  s_TextBuilder.append(outputText, p, std::string::npos);
  color_links(outputText, s_HrefColorRegex, m_HrefInfos);
  return s_TextBuilder;
}

void RichText::SetVerticesDirty() {
  engine::Text::SetVerticesDirty();
  m_OutputText = GetOutputText_Opt(get_text());
}

void RichText::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  if (!PopulateForMesh(m_OutputText)) return;
  const auto& verts = cachedTextGenerator()->verts();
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
    if (link.startIndex >= count) continue;
    glm::vec2 lo(mesh[static_cast<size_t>(link.startIndex)].position), hi = lo;
    for (int32_t i = link.startIndex; i < link.endIndex && i < count; ++i) {
      const glm::vec2 at(mesh[static_cast<size_t>(i)].position);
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
  stop_underline_step();
  m_Corou = StartCoroutine(DelayCreateUnderLine());
}

engine::Step RichText::DelayCreateUnderLine() {
  co_await engine::NextFrame{};
  m_Corou = nullptr;
  CreateUnderline();
}

void RichText::CreateUnderline() {
  // One destroyed from outside is made again.
  std::erase_if(m_UnderlineTextLst, [](const reflect::Ref<engine::Text>& underline) { return !underline; });
  for (const auto& underline : m_UnderlineTextLst) underline->object()->SetActive(false);
  for (size_t k = 0; k < m_HrefInfos.size(); ++k) {
    if (k == m_UnderlineTextLst.size()) {
      auto made = engine::SceneObject::Create("underline");
      made->transform().upgrade();
      auto text = made->AddComponent<engine::Text>();
      made->AddComponent<OutlineOpt>();
      auto fitter = made->AddComponent<engine::ContentSizeFitter>();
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
    rect.set_local_position({centre.x, centre.y - 2, 0});
  }
  underline.set_font(font());
  underline.set_fontSize(fontSize());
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
  const auto n = static_cast<size_t>(std::clamp(bars, 1.0, static_cast<double>(INT32_MAX)));
  underline.set_text(std::string(n, '_'));
}

void RichText::OnPointerClick(engine::PointerEventData& data) {
  engine::Vector2 local;
  const auto camera = data.pressEventCamera();
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(&rectTransform(), data.position,
                                                                        camera.get(), local))
    return;
  for (const auto& link : m_HrefInfos) {
    for (const auto& box : link.boxes) {
      if (!box.Contains(local)) continue;
      const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
      if (notify && notify->RichText_OnRichTextHrefClick) notify->RichText_OnRichTextHrefClick(link.name);
      return;
    }
  }
}

void RichText::stop_underline_step() {
  if (m_Corou) StopCoroutine(m_Corou);
  m_Corou = nullptr;
}

void RichText::OnDisable() {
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
  type.method("GetOutputText_Opt", &Self::GetOutputText_Opt);
  type.method("GetOutputText", &Self::GetOutputText);
  type.method("ConvertColorHex2Color", &Self::ConvertColorHex2Color);
  type.method("CreateUnderline", &Self::CreateUnderline);
}
