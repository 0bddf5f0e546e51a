// What the input field shows: the part of its text that fits, the placeholder, the caret and the
// selection, and which character a pointer is over.
#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace engine {

namespace {

/// Line geometry of one layout, in generator pixels; positions are UTF-16 indexes into its text.
struct Lines {
  // Both are references, so a Lines must not outlive the generator or the settings, and populating
  // the generator again changes what it reports.
  const TextGenerator& gen;
  const TextGenerationSettings& settings;
  Vector2 box;  // generator pixels

  int32_t count() const { return gen.characterCount(); }
  int32_t lines() const { return gen.lineCount(); }
  // The index isn't checked: line must lie in 0 to lines() - 1.
  int32_t start(int32_t line) const { return gen.lines()[static_cast<size_t>(line)].startCharIdx; }
  // A line runs up to the start of the next, so its break belongs to it. In "ab\ncd" the starts
  // are 0 and 3, and end(0) is 3.
  int32_t end(int32_t line) const { return line + 1 < lines() ? start(line + 1) : count(); }
  float top(int32_t line) const { return gen.lines()[static_cast<size_t>(line)].topY; }
  float bottom(int32_t line) const {
    // Y grows upwards, so the bottom is the smaller value.
    return top(line) - static_cast<float>(gen.lines()[static_cast<size_t>(line)].height);
  }
  /// The line holding `p`; a position between two lines is on the later one.
  int32_t line_of(int32_t p) const {
    for (int32_t i = 0; i + 1 < lines(); ++i)
      if (start(i + 1) > p) return i;
    return lines() - 1;
  }
  /// The x of position `p` on `line`: before its character, or after the line's last one.
  float x_at(int32_t p, int32_t line) const {
    const auto& chars = gen.characters();
    const int32_t s = start(line), e = end(line);
    // The usual case: the caret stands at the left edge of the character that follows it.
    if (p < e && p < count()) return chars[static_cast<size_t>(p)].cursorPos.x;
    // Past the line's last character the x is that character's right edge. One without width has
    // no useful edge, so the one before it is taken.
    int32_t last = e - 1;
    if (last > s && chars[static_cast<size_t>(last)].charWidth == 0 && last - 1 >= s)
      --last;  // a pair's 2nd half
    if (last >= s && last < count())
      return chars[static_cast<size_t>(last)].cursorPos.x + chars[static_cast<size_t>(last)].charWidth;
    // An empty line starts where the alignment puts it.
    const float left = -settings.pivot.x * box.x;
    // The remainder is the column of the anchor: 0 left, 1 middle, 2 right. A box 200 wide with
    // pivot 0.5 starts at -100, so the columns give -100, 0 and 100.
    return std::round(left + box.x * static_cast<float>(static_cast<int>(settings.textAnchor) % 3) / 2);
  }
};

void add_quad(VertexHelper& vh, float x0, float y0, float x1, float y1, Color color) {
  // Indexes start from the vertices already there, so a selection over several lines can add
  // several quads to one mesh.
  const auto base = vh.currentVertCount();
  const Color32 c(color);
  vh.AddVert(Vector3(x0, y0, 0), c, Vector2());
  vh.AddVert(Vector3(x0, y1, 0), c, Vector2());
  vh.AddVert(Vector3(x1, y1, 0), c, Vector2());
  vh.AddVert(Vector3(x1, y0, 0), c, Vector2());
  vh.AddTriangle(base, base + 1, base + 2);
  vh.AddTriangle(base + 2, base + 3, base);
}

}  // namespace

// The caret must not catch pointer events meant for the field it lies in.
InputCaret::InputCaret() { m_RaycastTarget = false; }

void InputCaret::OnPopulateMesh(VertexHelper& vh) {
  // Cleared before the test, so a caret whose field is gone leaves an empty mesh and not its last
  // picture.
  vh.Clear();
  if (field && field->object()) field->PopulateCaret(vh);
}

void InputCaret::on_destroyed() {
  // Lets go of the field first, so nothing later in the teardown can draw through it.
  field = {};
  MaskableGraphic::on_destroyed();
}

Color InputField::caretColor() const {
  // Without a text component there is no colour to borrow, so the stored one serves in that case
  // too.
  return m_CustomCaretColor || !m_TextComponent ? m_CaretColor : m_TextComponent->color();
}

void InputField::set_caretColor(Color color) {
  m_CaretColor = color;
  mark_caret_dirty();
}

void InputField::set_selectionColor(Color color) {
  m_SelectionColor = color;
  mark_caret_dirty();
}

void InputField::set_caretWidth(int32_t width) {
  // In the local units of the text; PopulateCaret adds it after dividing by pixels per unit, so it
  // doesn't scale with them.
  m_CaretWidth = width;
  mark_caret_dirty();
}

std::u16string InputField::shown_units() const {
  // One mask character for each UTF-16 unit, not for each visible character. Positions in the
  // masked text and the real one therefore agree: a letter and a surrogate pair make three units
  // and three mask characters.
  if (m_InputType == InputType::Password) return std::u16string(units().size(), m_AsteriskChar);
  return units();
}

void InputField::UpdateLabel() {
  // Without a text component or font nothing is updated, the placeholder included.
  if (!m_TextComponent || !m_TextComponent->font() || updating_label_) return;
  updating_label_ = true;  // the text's own dirty notices come back here
  const std::u16string shown = shown_units();
  const bool empty = shown.empty();
  if (m_Placeholder) m_Placeholder->set_enabled(empty);
  // An unfocused field shows its text from the beginning. Setting the end to the full length keeps
  // fit_draw_range from scrolling towards a caret left at the end.
  if (!focused_) {
    draw_start_ = 0;
    draw_end_ = static_cast<int32_t>(shown.size());
  }
  std::u16string visible;
  if (!empty) {
    fit_draw_range(shown);
    visible = shown.substr(static_cast<size_t>(draw_start_), static_cast<size_t>(draw_end_ - draw_start_));
  }
  // The caret shows again at each change, and blinks from there.
  blink_start_ = Time::current().unscaled_time();
  caret_shown_ = true;
  m_TextComponent->set_text(base::utf16_to_utf8(visible));
  mark_caret_dirty();
  updating_label_ = false;
}

// Lays out the whole text in layout_, then moves the drawn range just far enough to keep the caret
// at focus_ inside it. The old draw_start_ and draw_end_ are input as well, so the view stays put
// while the caret moves within it.
void InputField::fit_draw_range(const std::u16string& shown) {
  Text& text = *m_TextComponent;
  const glm::vec4 rect = text.rectTransform().rect();
  const float ppu = text.pixelsPerUnit();
  TextGenerationSettings settings = text.GetGenerationSettings({rect.z, rect.w});
  settings.verticalOverflow = VerticalWrapMode::Overflow;  // every line, to scroll through
  settings.generateOutOfBounds = true;
  // Without wrapping a single-line text stays on one line, and the width can be filled by adding
  // up character widths.
  if (!multiLine()) settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  // line_step reads this layout later, so it has to hold the full text and not the visible part.
  layout_->Populate(base::utf16_to_utf8(shown), settings);
  // Generator pixels are local units times ppu: a width of 100 at ppu 2 is a box of 200.
  const Lines l{*layout_, settings, {rect.z * ppu, rect.w * ppu}};
  // The smaller count bounds both the character array and the string.
  const int32_t count = std::min(l.count(), static_cast<int32_t>(shown.size()));
  // The range may come from a longer text. The start is clamped first, as it is the lower bound
  // for the end.
  draw_start_ = std::clamp(draw_start_, 0, count);
  draw_end_ = std::clamp(draw_end_, draw_start_, count);
  const int32_t caret = std::clamp(focus_, 0, count);
  if (count == 0 || l.lines() == 0) {
    draw_start_ = 0;
    draw_end_ = static_cast<int32_t>(shown.size());
  } else if (multiLine()) {
    // Whole lines that fit the height, keeping the caret's line in them.
    const float height = l.box.y;
    const int32_t caret_line = l.line_of(caret);
    int32_t first = 0;
    if (caret >= draw_end_ && draw_end_ < count) {
      first = caret_line;
      while (first > 0 && l.top(first - 1) - l.bottom(caret_line) <= height) --first;
    } else {
      if (caret < draw_start_) draw_start_ = l.start(caret_line);
      // Otherwise the old top line stays. If the text below it has become too short to fill the
      // height, the second loop pulls earlier lines in.
      first = l.line_of(draw_start_);
      int32_t last = first;
      while (last + 1 < l.lines() && l.top(first) - l.bottom(last + 1) <= height) ++last;
      while (first > 0 && l.top(first - 1) - l.bottom(last) <= height) --first;
    }
    // Filled again from the final first line. That line is kept even when it is taller than the
    // box.
    int32_t last = first;
    while (last + 1 < l.lines() && l.top(first) - l.bottom(last + 1) <= height) ++last;
    draw_start_ = l.start(first);
    draw_end_ = l.end(last);
  } else {
    // Characters that fit the width, from the caret leftwards when it went past the end.
    const auto& chars = layout_->characters();
    const float width = l.box.x;
    float used = 0;
    // The second case is a caret at the end of a scrolled view, as after deleting there; refitting
    // from the right brings earlier characters back.
    if (caret > draw_end_ || (caret == draw_end_ && draw_start_ > 0)) {
      draw_end_ = caret;
      // With widths of 10, a box of 45 and the caret at 9, characters 8 to 5 use 40 and character
      // 4 no longer fits. The loop stops on 4, or on -1 when all fit, and the increment below
      // corrects both.
      for (draw_start_ = draw_end_ - 1; draw_start_ >= 0; --draw_start_) {
        if (used + chars[static_cast<size_t>(draw_start_)].charWidth > width) break;
        used += chars[static_cast<size_t>(draw_start_)].charWidth;
      }
      ++draw_start_;
    } else {
      if (caret < draw_start_) draw_start_ = caret;
      // The end is counted anew from the start, with used still 0.
      draw_end_ = draw_start_;
    }
    // After the leftward fit, used already holds those widths, so this adds characters right of
    // the caret only while room is left.
    for (; draw_end_ < count; ++draw_end_) {
      used += chars[static_cast<size_t>(draw_end_)].charWidth;
      if (used > width) break;
    }
  }
  // Never half a pair at either end.
  const auto len = static_cast<int32_t>(shown.size());
  // A start inside a pair moves right and drops the pair; an end inside one moves right and takes
  // it in.
  if (draw_start_ > 0 && draw_start_ < len && base::is_low_surrogate(shown[draw_start_]) &&
      base::is_high_surrogate(shown[draw_start_ - 1]))
    ++draw_start_;
  if (draw_end_ > 0 && draw_end_ < len && base::is_low_surrogate(shown[draw_end_]) &&
      base::is_high_surrogate(shown[draw_end_ - 1]))
    ++draw_end_;
  // Moving the start may have carried it past the end, and UpdateLabel uses the difference as a
  // length.
  draw_end_ = std::max(draw_end_, draw_start_);
}

bool InputField::caret_on() const {
  // A rate of zero or less means a steady caret, and also keeps the division below from seeing
  // zero.
  if (m_CaretBlinkRate <= 0) return true;
  const float period = 1 / m_CaretBlinkRate;
  // The first half of each period is on. Rate 2 gives a period of 0.5: shown up to 0.25, hidden
  // for the rest. UpdateLabel resets blink_start_, so typing keeps the caret visible.
  return std::fmod(Time::current().unscaled_time() - blink_start_, period) < period / 2;
}

void InputField::LateUpdate() {
  if (!focused_) return;
  const bool on = caret_on();
  // The mesh is rebuilt when the caret flips, not every frame.
  if (on == caret_shown_) return;
  caret_shown_ = on;
  mark_caret_dirty();
}

void InputField::bind_text(bool on) {
  // text_bound_ prevents registering twice. Unbinding acts on the current text component, so it
  // has to happen before that component is replaced.
  if (on == text_bound_ || !m_TextComponent) return;
  text_bound_ = on;
  // Built from the same object and method both times, so that unregistering can find what was
  // registered.
  const Graphic::DirtyCallback callback(this, &InputField::on_text_dirty);
  if (on) {
    m_TextComponent->RegisterDirtyVerticesCallback(callback);
  } else {
    m_TextComponent->UnregisterDirtyVerticesCallback(callback);
  }
}

void InputField::on_text_dirty() {
  if (updating_label_) return;
  UpdateLabel();  // a new font or size: what fits has changed
}

// Finds or makes the caret as a sibling of the text, then gives it the text's frame. It can be
// called repeatedly: with a live caret just the frame is copied.
void InputField::ensure_caret() {
  if (!m_TextComponent || !m_TextComponent->object()) return;
  SceneObject& text_object = *m_TextComponent->object();
  Transform* parent = text_object.transform().parent();
  if (!parent) return;
  if (!caret_ || caret_->destroyed()) {
    caret_ = {};
    // A copy of the field finds the caret its original made, now without a field.
    for (const auto& child : parent->children()) {
      auto found = child->GetComponent<InputCaret>();
      // A caret that names another field is passed over, so fields under one parent don't take
      // each other's.
      if (found && (!found->field || found->field.get() == this)) {
        caret_ = found;
        break;
      }
    }
    if (!caret_) {
      auto o = reflect::make<SceneObject>(object()->name() + " Input Caret");
      o->transform().upgrade().SetParent(parent, false);
      caret_ = o->AddComponent<InputCaret>();
    }
    caret_->field = reflect::Ref<InputField>(this);
    Transform& caret = caret_->object()->transform();
    const int text_index = text_object.transform().GetSiblingIndex();
    if (caret.GetSiblingIndex() > text_index) caret.SetSiblingIndex(text_index);  // drawn under the text
  }
  // Copied at every call, since PopulateCaret computes its corners in the text's coordinates and
  // both rectangles must match.
  if (const RectTransform* from = text_object.transform().as_rect())
    if (RectTransform* to = caret_->object()->transform().as_rect()) to->copy_frame(*from);
}

void InputField::mark_caret_dirty() {
  // A redraw request doesn't create a caret; ensure_caret below then serves to refresh its frame.
  if (!caret_ || caret_->destroyed()) return;
  ensure_caret();
  caret_->SetVerticesDirty();
}

void InputField::PopulateCaret(VertexHelper& vh) {
  if (!focused_ || !m_TextComponent || !m_TextComponent->font()) return;
  Text& text = *m_TextComponent;
  const glm::vec4 rect = text.rectTransform().rect();
  const float ppu = text.pixelsPerUnit();
  const TextGenerationSettings settings = text.GetGenerationSettings({rect.z, rect.w});
  // The text's own generator holds just the visible part, so positions in it count from
  // draw_start_.
  TextGenerator& gen = *text.cachedTextGenerator();
  gen.Populate(text.get_text(), settings);  // the text may not have rebuilt yet this frame
  const Lines l{gen, settings, {rect.z * ppu, rect.w * ppu}};
  if (l.lines() == 0) return;
  const float right = rect.x + rect.z;
  // With draw_start_ 5, position 8 becomes 3. Positions outside the visible part land on its
  // nearest end.
  const auto shown = [&](int32_t p) { return std::clamp(p - draw_start_, 0, l.count()); };
  if (anchor_ == focus_) {
    if (!caret_shown_) return;
    const int32_t p = shown(focus_), line = l.line_of(p);
    // Back to local units. Text may overflow the box, and the limit keeps the caret from starting
    // beyond the right edge.
    const float x = std::min(l.x_at(p, line) / ppu, right);
    add_quad(vh, x, l.bottom(line) / ppu, x + static_cast<float>(m_CaretWidth), l.top(line) / ppu,
             caretColor());
    return;
  }
  // The anchor lies after the focus when the selection was made backwards, so the two are sorted.
  const int32_t from = shown(std::min(anchor_, focus_)), to = shown(std::max(anchor_, focus_));
  // One quad per line touched. A line that starts exactly at the end of the selection is left out.
  for (int32_t line = l.line_of(from); line < l.lines() && l.start(line) < to; ++line) {
    const int32_t s = std::max(from, l.start(line)), e = std::min(to, l.end(line));
    if (s >= e) continue;
    const float x0 = std::min(l.x_at(s, line) / ppu, right), x1 = std::min(l.x_at(e, line) / ppu, right);
    add_quad(vh, x0, l.bottom(line) / ppu, x1, l.top(line) / ppu, m_SelectionColor);
  }
}

// Returns a position in the full text. Needs m_TextComponent to be set, and keeps the present
// focus when the point can't be mapped to the rectangle.
int32_t InputField::index_at(Vector2 screen, const Camera* camera) {
  Text& text = *m_TextComponent;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(&text.rectTransform(), screen, camera, local))
    return focus_;
  const glm::vec4 rect = text.rectTransform().rect();
  const float ppu = text.pixelsPerUnit();
  const TextGenerationSettings settings = text.GetGenerationSettings({rect.z, rect.w});
  TextGenerator& gen = *text.cachedTextGenerator();
  gen.Populate(text.get_text(), settings);
  const Lines l{gen, settings, {rect.z * ppu, rect.w * ppu}};
  if (l.lines() == 0) return draw_start_;
  // The line under the point, the nearest one above or below the text.
  const float y = local.y * ppu, x = local.x * ppu;
  int32_t line = 0;
  while (line + 1 < l.lines() && y <= l.bottom(line)) ++line;
  const auto& chars = gen.characters();
  int32_t p = l.end(line);
  if (line + 1 < l.lines()) --p;  // before the break, not after it
  for (int32_t i = l.start(line); i < l.end(line) && i < l.count(); ++i) {
    const UICharInfo& c = chars[static_cast<size_t>(i)];
    // True left of the character's middle. For one at 10 with width 8, x 13 compares 3 with 5 and
    // lands before it; x 15 compares 5 with 3 and goes on.
    if (x - c.cursorPos.x < c.cursorPos.x + c.charWidth - x) {
      p = i;
      break;
    }
  }
  // From the visible part back to the full text.
  p = std::clamp(p + draw_start_, 0, static_cast<int32_t>(units().size()));
  const std::u16string& t = units();
  if (p > 0 && p < static_cast<int32_t>(t.size()) && base::is_low_surrogate(t[p]) &&
      base::is_high_surrogate(t[p - 1]))
    --p;
  return p;
}

int32_t InputField::line_step(int32_t position, int32_t direction) const {
  const auto len = static_cast<int32_t>(units().size());
  // Uses the full layout left by the last label update, so the caret can step to lines out of
  // view. Without one, up goes to the start and down to the end.
  if (!m_TextComponent || layout_->lineCount() == 0) return direction < 0 ? 0 : len;
  const TextGenerationSettings settings = m_TextComponent->GetGenerationSettings({});
  // The box matters just for empty lines in x_at, which come out at 0 here.
  const Lines l{*layout_, settings, {}};
  const int32_t p = std::clamp(position, 0, l.count());
  const int32_t line = l.line_of(p), target = line + direction;
  if (target < 0) return 0;
  if (target >= l.lines()) return len;
  const float x = l.x_at(p, line);
  const auto& chars = layout_->characters();
  // Takes the first character at or right of x: with x 25 and characters at 0, 10, 20 and 30, the
  // one at 30.
  for (int32_t i = l.start(target); i < l.end(target) && i < l.count(); ++i) {
    if (chars[static_cast<size_t>(i)].cursorPos.x >= x) {
      const std::u16string& t = units();
      return i > 0 && i < len && base::is_low_surrogate(t[i]) ? i - 1 : i;
    }
  }
  // The target line is shorter than x: stop before its break, or at the end of the text on the
  // last line.
  int32_t end = target + 1 < l.lines() ? l.end(target) - 1 : len;
  const std::u16string& t = units();
  if (end > 0 && end < len && base::is_low_surrogate(t[end])) --end;
  return end;
}

// Pointer

void InputField::OnPointerDown(PointerEventData& data) {
  const bool may =
      isActiveAndEnabled() && IsInteractable() && data.button == PointerButton::Left && m_TextComponent;
  if (!may) {
    Selectable::OnPointerDown(data);
    return;
  }
  // Read before the base call, which may focus the field. A press that brings the focus doesn't
  // place the caret; a press on a field already focused does.
  const bool had_focus = focused_;
  Selectable::OnPointerDown(data);  // selecting starts the editing
  if (!focused_) ActivateInputField();
  if (had_focus && focused_) {
    // Both ends move together, which drops the selection.
    anchor_ = focus_ = index_at(data.position, data.pressEventCamera().get());
    UpdateLabel();
  }
  data.Use();
}

void InputField::OnBeginDrag(PointerEventData& data) {
  dragging_ = focused_ && data.button == PointerButton::Left && m_TextComponent && IsInteractable();
}

void InputField::OnDrag(PointerEventData& data) {
  if (!dragging_ || !focused_) return;
  // The anchor stays where the press put it, so the selection grows from there; the label update
  // scrolls the view after the focus.
  focus_ = index_at(data.position, data.pressEventCamera().get());
  UpdateLabel();
  data.Use();
}

void InputField::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace engine
