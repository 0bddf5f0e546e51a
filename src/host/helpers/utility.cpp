/*
 * Packs text into integers, lower-cases names, compares vectors and bounds within a tolerance,
 * finds extremes along an axis and switches components on or off, as static functions. Comparing
 * bounds builds on comparing Vector3, and the two extreme searches share one axis picker. The
 * state that outlives a call is the map of lower-cased names, which GetLower grows without taking
 * a lock.
 */
#include "host/helpers/utility.h"

#include <cmath>
#include <limits>

#include "base/failure.h"
#include "base/text.h"
#include "host/timing/time_watcher.h"
#include "reflect/builder.h"

namespace VUSK::Engine {
namespace {

// The axis is checked once per element, so a wrong axis with an empty array throws nothing and the
// search returns its starting value.
float component(const engine::Vector3& v, int32_t axis) {
  switch (axis) {
    case 0:
      return v.x;
    case 1:
      return v.y;
    case 2:
      return v.z;
    default:
      base::fail(base::FailureKind::IndexOutOfRange, "component index {} is not 0, 1 or 2", axis);
  }
}

}  // namespace

int32_t Utility::INTSTRING(const std::string& s) {
  const std::u16string units = base::utf8_to_utf16(s);
  if (units.size() < 4) base::fail(base::FailureKind::Argument, "'{}' has fewer than four characters", s);
  const auto c = [&](int i) { return static_cast<uint32_t>(units[static_cast<size_t>(i)]); };
  // "ABCD" gives 0x41424344. Units above 0xFF spill into their neighbour's byte, and the first one
  // loses its high byte; units after the fourth are ignored. The shifts work on unsigned values,
  // so a large first unit does not overflow a signed integer.
  return static_cast<int32_t>((c(0) << 24) | (c(1) << 16) | (c(2) << 8) | c(3));
}

engine::Vector2 Utility::RadianToVector2(float radian) { return {std::cos(radian), std::sin(radian)}; }

std::optional<std::string> Utility::GetLower(const std::optional<std::string>& str) {
  if (!str) return std::nullopt;
  auto it = LowerResNames.find(*str);
  if (it == LowerResNames.end()) it = LowerResNames.emplace(*str, base::ascii_lower(*str)).first;
  return it->second;
}

bool Utility::Equals(const engine::Vector2& f, const engine::Vector2& s) {
  // The tolerance is absolute: from 16 upwards neighbouring floats lie further apart than 1e-6, so
  // there only identical values match. A NaN makes the result false.
  return std::abs(f.x - s.x) <= Float_Epsilon && std::abs(f.y - s.y) <= Float_Epsilon;
}

bool Utility::Equals(const engine::Vector3& f, const engine::Vector3& s) {
  return std::abs(f.x - s.x) <= Float_Epsilon && std::abs(f.y - s.y) <= Float_Epsilon &&
         std::abs(f.z - s.z) <= Float_Epsilon;
}

bool Utility::Equals(const engine::Bounds& f, const engine::Bounds& s) {
  return Equals(f.center, s.center) && Equals(f.min(), s.min()) && Equals(f.max(), s.max()) &&
         Equals(f.size(), s.size()) && Equals(f.extents, s.extents);
}

float Utility::GetMinValue(const std::vector<engine::Vector3>& arr, int32_t asix) {
  float best = std::numeric_limits<float>::max();
  for (const auto& v : arr) best = std::min(best, component(v, asix));
  return best;
}

float Utility::GetMaxValue(const std::vector<engine::Vector3>& arr, int32_t asix) {
  // lowest() rather than min(), which for floats is the smallest positive value and would beat an
  // array of negative numbers. NaN elements lose the comparison and are passed over.
  float best = std::numeric_limits<float>::lowest();
  for (const auto& v : arr) best = std::max(best, component(v, asix));
  return best;
}

int64_t Utility::TotalSeconds(const base::DateTime& dateTime) {
  // One and a half seconds before 1970 gives -1, not -2.
  const int64_t ticks = dateTime.ticks() - base::kUnixEpochTicks;
  return ticks / base::kTicksPerSecond;  // toward zero, as the fraction is cut off
}

void Utility::SetComponentEnable(const reflect::Ref<engine::Component>& goCom, bool isEnable) {
  if (goCom) goCom->set_enabled(isEnable);
}

reflect::Ref<TimeWatcher> Utility::CreateTimeWatcher() { return TimeWatcher::ConstructWatcher(); }

void Utility::BeginProfileSample(const std::string&) {}

void Utility::EndProfileSample() {}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::Utility, void) {
  type.static_field("Float_Epsilon", &Self::Float_Epsilon);
  type.method("INTSTRING", &Self::INTSTRING);
  type.method("RadianToVector2", &Self::RadianToVector2);
  type.method("GetLower", &Self::GetLower);
  // Equals is overloaded, so each cast picks the function whose address is taken.
  type.method("Equals", static_cast<bool (*)(const engine::Vector3&, const engine::Vector3&)>(&Self::Equals));
  type.method("Equals", static_cast<bool (*)(const engine::Vector2&, const engine::Vector2&)>(&Self::Equals));
  type.method("Equals", static_cast<bool (*)(const engine::Bounds&, const engine::Bounds&)>(&Self::Equals));
  type.method("GetMinValue", &Self::GetMinValue);
  type.method("GetMaxValue", &Self::GetMaxValue);
  type.method("SetComponentEnable", &Self::SetComponentEnable);
  type.method("CreateTimeWatcher", &Self::CreateTimeWatcher);
  type.method("BeginProfileSample", &Self::BeginProfileSample);
  type.method("EndProfileSample", &Self::EndProfileSample);
}
