#pragma once
// The screen's aspect class, as the model views and the scripts pick their layout by it.
#include <cstdint>

namespace VUSK::UI {

/// From the narrowest screen to the widest; the last is the tall phones' class (about 19.5:9).
enum class EnumResolutionType : int32_t {
  eRatio_5_4 = 1,
  eRatio_4_3 = 2,
  eRatio_3_2 = 3,
  eRatio_16_10 = 4,
  eRatio_16_9 = 5,
  eRatio_Iphx = 6,
};

}  // namespace VUSK::UI
