#pragma once
// The screen's aspect class, from the narrowest common ratio to the widest.
#include <cstdint>

namespace VUSK::UI {

enum class EnumResolutionType : int32_t {
  eRatio_5_4 = 1,
  eRatio_4_3 = 2,
  eRatio_3_2 = 3,
  eRatio_16_10 = 4,
  eRatio_16_9 = 5,
  eRatio_Iphx = 6,
};

}  // namespace VUSK::UI
