#pragma once
// A number of seconds as two-digit hours, minutes and seconds in three texts.
#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/component.h"
#include "engine/text/text.h"

namespace VUSK::UI {

class SimpleCountdownTime : public engine::Component {
 public:
  /// Counts below 0 are not expected; they show as 0.
  void SetTextSeconds(int32_t seconds);
  /// The number in decimal, at least two digits; each text is made once and kept.
  static const std::string& GetString(int32_t number);

  /// "00" to "59" from the first use on, other numbers once shown.
  static std::map<int32_t, std::string>& _intStringCache();

  reflect::Ref<engine::Text> _txtHour;
  reflect::Ref<engine::Text> _txtMinute;
  reflect::Ref<engine::Text> _txtSecond;
};

}  // namespace VUSK::UI
