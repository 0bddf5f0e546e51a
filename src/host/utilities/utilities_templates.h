#pragma once
// The generic members of Utilities.
#include <optional>
#include <type_traits>
#include <utility>

#include "device/gateway.h"
#include "engine/random/random.h"

template <class T>
void Utilities::Shuffle(std::vector<T>& list) {
  const auto n = static_cast<int32_t>(list.size());
  for (int32_t i = 0; i + 1 < n; ++i) {
    const int32_t j = engine::Random::current().Range(i, n);
    std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
}

template <class T>
T Utilities::GetStatic(const std::string& className, const std::string& method,
                       const std::vector<reflect::Value>& args) {
  if constexpr (std::is_same_v<T, reflect::Value>) {
    return device::Gateway::current().call(className, method, args);
  } else {
    return device::Gateway::current().call_as<T>(className, method, args);
  }
}

namespace utilities_detail {
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<reflect::Ref<T>> : std::true_type {};
}  // namespace utilities_detail

template <class T>
bool Utilities::IsNullOrDefault(const T& argument) {
  if constexpr (std::is_same_v<T, reflect::Value>) {
    return IsNullOrDefault(argument);
  } else if constexpr (utilities_detail::is_optional<T>::value) {
    return !argument.has_value();  // a value that is present is never the nullable's default
  } else if constexpr (utilities_detail::is_ref<T>::value || std::is_pointer_v<T>) {
    return argument == nullptr;
  } else {
    return argument == T{};
  }
}
