#pragma once
// The qualified C++ name of a type, at compile time.
#include <string_view>

namespace reflect {

template <class T>
constexpr std::string_view cpp_name() {
  constexpr std::string_view pretty = __PRETTY_FUNCTION__;
  constexpr std::string_view marker = "T = ";
  constexpr size_t start = pretty.find(marker) + marker.size();
  constexpr size_t end = pretty.find_first_of(";]", start);
  return pretty.substr(start, end - start);
}

}  // namespace reflect
