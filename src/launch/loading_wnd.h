#pragma once
// The loading window between scenes. Here: the tip it shows next.
#include <string>

class CLoadingWnd {
 public:
  static inline std::string m_strTip;
};
