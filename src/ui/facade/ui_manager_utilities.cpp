// The facade's conversions between screen, world and UI positions, and its text helpers.
#include "ui/facade/ui_manager_utilities.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/canvas/rect_transform_utility.h"
#include "engine/text/text_generator.h"
#include "host/logging/d.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_lookup.h"
#include "ui/facade/ui_manager_styling.h"

namespace VUSK::UI {

namespace {

/// The facade's UI camera, or none.
const engine::Camera* ui_camera() {
  // The pointer is borrowed from the facade and looked up anew for each call, so callers should
  // not keep it. The instance is tested before its camera because either can be absent.
  return UIManager::instance && UIManager::instance->MainCamera ? UIManager::instance->MainCamera.get()
                                                                : nullptr;
}

/// The screen point of a world point through the facade's camera; zero without one.
glm::vec2 on_screen(glm::vec3 world) {
  // A missing camera gives the same (0, 0) as a real point there, so callers cannot tell the two
  // apart.
  const engine::Camera* camera = ui_camera();
  if (!camera) return glm::vec2(0);
  const engine::Vector3 screen = camera->WorldToScreenPoint(engine::Vector3(world));
  // Only x and y go on; the third component of the screen point is dropped.
  return {screen.x, screen.y};
}

/// The rect's centre relative to its pivot.
glm::vec2 centre_offset(const engine::RectTransform& r) {
  // The rect is (x, y, width, height) measured from the pivot. A 100 by 40 rect with its pivot in
  // the lower left corner has x = 0 and y = 0 and gives (50, 20); with a central pivot x = -50 and
  // y = -20, which gives (0, 0).
  const glm::vec4 rect = r.rect();
  return {rect.z * 0.5f + rect.x, rect.w * 0.5f + rect.y};
}

// Returns the digit's value, 0 to 15, or -1, which written_unit takes as the end of a match: '7'
// gives 7 and 'c' gives 2 + 10 = 12.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper-case digits are no digits here
}

/// The unit written at `at` as "u" and four lower-case hexadecimal digits (u[a-f0-9]{4}), or -1.
int32_t written_unit(std::string_view text, size_t at) {
  // The length test comes first, so neither text[at] nor the four digits after it are read past
  // the end. It also covers an `at` equal to the text's size, which happens when the input ends
  // right after a high surrogate.
  if (at + 5 > text.size() || text[at] != 'u') return -1;
  int32_t unit = 0;
  for (size_t k = at + 1; k < at + 5; ++k) {
    const int digit = hex_digit(text[k]);
    if (digit < 0) return -1;
    // Each digit shifts the earlier ones up by four bits: for "u0041" the unit goes 0, 0, 4, then
    // 4 * 16 + 1 = 65. Four digits reach at most 0xFFFF, so -1 stays free to mean no match.
    unit = unit * 16 + digit;
  }
  return unit;
}

}  // namespace

bool UIManagerUtilities::ScreenPosition2LocalPosition(const reflect::Ref<engine::RectTransform>& parent,
                                                      engine::Vector2 screenPos, engine::Vector2& localPos) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::ScreenPosition2LocalPosition, parent, screenPos, localPos);
  // The null test must stay on the left, since the conversion needs the parent. A null parent and
  // a failed conversion both fall through to the one log line below.
  if (parent && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent.get(), screenPos,
                                                                                 ui_camera(), localPos))
    return true;
  D::LogError(fmt::format("Fail to retrive postion: {0}, {1}", parent ? parent->text() : "null",
                          fmt::format("({:.2f}, {:.2f})", screenPos.x, screenPos.y)));
  // Reset on failure, so the caller gets zero and not a value left from before the call or from
  // the failed conversion.
  localPos = {};
  return false;
}

engine::Vector4 UIManagerUtilities::GetUIRectTransformScreenPosition(
    const reflect::Ref<engine::RectTransform>& rectTransform) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::GetUIRectTransformScreenPosition, rectTransform);
  if (!rectTransform) return {};
  // The rect's size is in its own units, so the accumulated scale is applied to bring it to world
  // units before it is combined with the world position.
  const glm::vec3 scale = rectTransform->lossy_scale();
  const glm::vec2 size = rectTransform->size() * glm::vec2(scale.x, scale.y);
  // Half the size is taken off on each side. At position (10, 20) with a scaled size of (4, 2),
  // min is (8, 19) and max is (12, 21).
  const glm::vec2 min = glm::vec2(rectTransform->position()) - size / 2.0f;
  const glm::vec2 max = min + size;
  // Both corners are projected at world z = 0, whatever the depth of the rect itself. Rotation is
  // not considered either, and without a camera all four results are 0.
  const glm::vec2 low = on_screen({min, 0}), high = on_screen({max, 0});
  return {low.x, low.y, high.x, high.y};
}

engine::Vector2 UIManagerUtilities::World2ScreenPosition(const reflect::Ref<engine::Transform>& transform) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::World2ScreenPosition, transform);
  if (!transform) return {};
  return engine::Vector2(on_screen(transform->position()));
}

// Computes a position and moves nothing: the caller has to assign the result to `to`. The pivots
// may differ, because the two rects are matched by their centres.
engine::Vector3 UIManagerUtilities::SwitchToRectTransform(const reflect::Ref<engine::RectTransform>& from,
                                                          const reflect::Ref<engine::RectTransform>& to) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::SwitchToRectTransform, from, to);
  if (!from || !to) {
    D::LogError("SwitchToRectTransform from == null or to == null, please check");
    return {};
  }
  // Both conversions without a camera: the screen-space overlay's pixels.
  const engine::Vector2 screen =
      engine::RectTransformUtility::WorldToScreenPoint(nullptr, engine::Vector3(from->position()));
  // The screen point is that of the pivot, so the offset moves it to the centre of `from`.
  const glm::vec2 point = glm::vec2(screen.x, screen.y) + centre_offset(*from);
  engine::Vector2 local;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(to.get(), engine::Vector2(point), nullptr,
                                                                   local);
  // `local` is measured from the pivot of `to`, so adding the current anchored position gives
  // where the pivot would go, and subtracting the centre offset puts the centre there instead.
  // With an anchored position of (10, 0), local (30, 5) and an offset of (50, 20) the result is
  // (-10, -15).
  const glm::vec2 at = to->anchored_position() + glm::vec2(local.x, local.y) - centre_offset(*to);
  return {at.x, at.y, 0};
}

void UIManagerUtilities::Vello_GetUIPos(const reflect::Value& go, reflect::Value& x, reflect::Value& y) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::Vello_GetUIPos, go, x, y);
  const auto object = facade::scene_object(go);
  // Both early returns leave x and y as the caller passed them.
  if (!object) return D::LogError("GameObject go is null in Vello_GetUIPos");
  // The instance is only a condition here; the position comes from the object's own transform and
  // no camera takes part.
  if (!UIManager::instance) return D::LogError("UIManager.instance is null in Vello_GetUIPos");
  const glm::vec3 at = object->transform().position();
  x = reflect::Value(at.x);
  y = reflect::Value(at.y);
}

// The angle has no sign, so points mirrored left and right give the same value, and z is ignored.
// (0, -1) lies straight below the origin and gives 0, (1, 0) gives 90 and (0, 5) gives 180.
float UIManagerUtilities::GetAngleFromYAxis(engine::Vector3 pos) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::GetAngleFromYAxis, pos);
  const glm::vec2 towards_origin(-pos.x, -pos.y);
  const float length = glm::length(towards_origin);
  // At the origin there is no direction, and the division below would be by zero.
  if (length < 1e-15f) return 0;
  // Rounding can push the quotient slightly past 1, for which acos would return NaN.
  const float cosine = std::clamp(towards_origin.y / length, -1.0f, 1.0f);  // the dot with up, (0, 1)
  return glm::degrees(std::acos(cosine));
}

void UIManagerUtilities::InverseQuaterion(const reflect::Value& inverseGo, const reflect::Value& originGo) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::InverseQuaterion, inverseGo, originGo);
  const auto inverse = facade::scene_object(inverseGo), origin = facade::scene_object(originGo);
  if (!inverse || !origin) return;
  // Local rotations on both sides, so the parents' rotations are not accounted for. It is set once
  // from the current value; a later turn of the origin needs another call.
  inverse->transform().set_local_rotation(glm::inverse(origin->transform().local_rotation()));
}

void UIManagerUtilities::NorimalizeRectTransform(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::NorimalizeRectTransform, go);
  // The rect is looked up on `go` by component type, and nothing happens when none is found. The
  // layout itself is left to UIManagerStyling.
  const auto rect = UIManagerLookup::_Vello_GetKAGUElement<engine::RectTransform>(go, "", true);
  if (rect) UIManagerStyling::NormalizeRectTransform(reflect::Value(rect));
}

void UIManagerUtilities::DestroyChildren(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::DestroyChildren, go);
  // The object serves only as the parent here, and a value that is no scene object is ignored
  // without a log line.
  if (const auto object = facade::scene_object(go)) Extensions::DestroyChildren(&object->transform());
}

int32_t UIManagerUtilities::GetTextContentLength(const base::NullableText& txt) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::GetTextContentLength, txt);
  // Counted in the same units that SetStr4TextByIdx indexes, so the valid indexes run from 0 to
  // this length minus 1. An emoji outside the basic plane counts as 2.
  return txt ? static_cast<int32_t>(base::utf16_length(*txt)) : 0;
}

// Calling it with 0, 1, 2 and so on builds the content up unit by unit: index 1 of "abc" appends
// "b". An index past the end changes nothing.
void UIManagerUtilities::SetStr4TextByIdx(const reflect::Ref<engine::Text>& txt, int32_t idx,
                                          const std::string& content) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::SetStr4TextByIdx, txt, idx, content);
  if (!txt || idx < 0) return;
  const std::u16string units = base::utf8_to_utf16(content);
  // The index is widened before 1 is added, so the largest int32_t does not overflow.
  if (units.size() < static_cast<size_t>(idx) + 1) return;
  // Text is UTF-8: half of a surrogate pair on its own arrives as U+FFFD.
  txt->set_text(fmt::format("{0}{1}", txt->get_text(), base::utf16_to_utf8(units.substr(idx, 1))));
}

engine::Vector2 UIManagerUtilities::Vello_GetTextPreferredSize(const reflect::Ref<engine::Text>& obj,
                                                               const std::string& str, float preferredWidth) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::Vello_GetTextPreferredSize, obj, str, preferredWidth);
  if (!obj) {
    D::LogError("Vello_GetTextPreferredSize obj == null");
    return {};
  }
  // The generator counts pixels; the widget's sizes are units.
  auto& generator = *obj->cachedTextGeneratorForLayout();
  // Dividing by it turns the generator's pixels into units: 240 pixels at 2 pixels per unit are
  // 120 units.
  const float ppu = obj->pixelsPerUnit();
  // Exactly 0 asks for a measured width. Any other value is used as given and returned unchanged,
  // even when the text is narrower.
  const float width = preferredWidth == 0
                          ? generator.GetPreferredWidth(str, obj->GetGenerationSettings({0, 0})) / ppu
                          : preferredWidth;
  // The height must come second: it is measured within the width just settled, because that width
  // decides where lines break.
  const float height = generator.GetPreferredHeight(str, obj->GetGenerationSettings({width, 0})) / ppu;
  return {width, height};
}

base::NullableText UIManagerUtilities::ConvertUTF8CodetoString(const base::NullableText& utf8code) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::ConvertUTF8CodetoString, utf8code);
  if (!utf8code) return std::nullopt;
  // One pass over the input: what a replacement writes is never read again, so "u0075" followed by
  // four digits stays a "u" and those digits.
  const std::string_view text = *utf8code;
  std::string out;
  // The result never outgrows the input: five bytes of one written unit become at most three bytes
  // of UTF-8, and the ten bytes of a pair become four.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const int32_t unit = written_unit(text, i);
    if (unit < 0) {
      // Copying byte by byte keeps multi-byte UTF-8 characters whole, because a "u" is ASCII and
      // cannot occur inside one.
      out.push_back(text[i++]);
      continue;
    }
    i += 5;
    const auto u = static_cast<char16_t>(unit);
    if (base::is_high_surrogate(u)) {
      // `i` already stands behind the first unit, so this looks ahead without consuming anything.
      // If no low surrogate follows, the next turn of the loop reads that text again on its own.
      const int32_t next = written_unit(text, i);
      if (next >= 0 && base::is_low_surrogate(static_cast<char16_t>(next))) {
        // Each half carries ten bits. "ud83dude00" gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
        // written as one four-byte character.
        base::append_utf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(next) - 0xDC00));
        i += 5;
        continue;
      }
    }
    // Reached by ordinary units and by surrogates left without a partner, which have no valid
    // UTF-8 form and are replaced.
    base::append_utf8(out, base::is_surrogate(u) ? char32_t{0xFFFD} : char32_t(unit));
  }
  return out;
}

std::string UIManagerUtilities::GetRandomStr() {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::GetRandomStr);
  return Utilities::GetNewGUID();
}

// The functions are registered on UIManager's type, so they are reached as its methods although
// they live in this struct.
void UIManagerUtilities::describe(reflect::TypeBuilder<UIManager>& type) {
  type.method("ScreenPosition2LocalPosition", &ScreenPosition2LocalPosition);
  type.method("GetUIRectTransformScreenPosition", &GetUIRectTransformScreenPosition);
  type.method("World2ScreenPosition", &World2ScreenPosition);
  type.method("SwitchToRectTransform", &SwitchToRectTransform);
  type.method("Vello_GetUIPos", &Vello_GetUIPos);
  type.method("GetAngleFromYAxis", &GetAngleFromYAxis);
  type.method("InverseQuaterion", &InverseQuaterion);
  type.method("NorimalizeRectTransform", &NorimalizeRectTransform);
  type.method("DestroyChildren", &DestroyChildren);
  type.method("GetTextContentLength", &GetTextContentLength);
  type.method("SetStr4TextByIdx", &SetStr4TextByIdx);
  // With the width left out it is 0, which selects the measured width.
  type.method("Vello_GetTextPreferredSize", &Vello_GetTextPreferredSize).defaults(0.0f);
  type.method("ConvertUTF8CodetoString", &ConvertUTF8CodetoString);
  type.method("GetRandomStr", &GetRandomStr);
  describe_device(type);
}

}  // namespace VUSK::UI
