#pragma once
// Codecs: how each C++ type is read from and pushed to a Stack. One set serves scripts, templates,
// copies and calls by name.
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "reflect/callable.h"
#include "reflect/registry.h"
#include "reflect/stack.h"
#include "reflect/table.h"
#include "reflect/value.h"

namespace reflect {

template <class T, class Enable = void>
struct Codec;  // a type without a codec cannot be registered

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

/// Classes copied by value (records, vectors, colours). A class opts in with a member
/// `using IsReflectedValue = void;`, or by a specialisation of this variable beside its declaration.
template <class T>
inline constexpr bool is_value_class = requires {
  typename T::IsReflectedValue;
};

/// Clamps an outside integer into T's range.
template <class T>
T clamp_integer(int64_t value) {
  if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
    return static_cast<T>(value);  // 64-bit values keep their bit pattern
  } else if constexpr (std::is_signed_v<T>) {
    if (value < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    if (value > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
  } else {
    if (value < 0) return 0;
    if (static_cast<uint64_t>(value) > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
  }
}

template <>
struct Codec<bool> {
  static ArgSpec spec() { return {ArgKind::Bool}; }
  static bool get(Stack& s, int i) { return s.to_bool(i); }
  static void push(Stack& s, bool v) { s.push_bool(v); }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static ArgSpec spec() { return {ArgKind::Number}; }
  static T get(Stack& s, int i) { return clamp_integer<T>(s.to_int(i)); }
  static void push(Stack& s, T v) { s.push_int(static_cast<int64_t>(v)); }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static ArgSpec spec() { return {ArgKind::Number}; }
  static T get(Stack& s, int i) { return static_cast<T>(s.to_number(i)); }
  static void push(Stack& s, T v) { s.push_number(static_cast<double>(v)); }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static ArgSpec spec() { return {ArgKind::Enum, &type_of<T>()}; }
  static T get(Stack& s, int i) { return static_cast<T>(s.to_int(i)); }
  static void push(Stack& s, T v) { s.push_int(static_cast<int64_t>(v)); }
};

/// Plain text: nil reads as "".
template <>
struct Codec<std::string> {
  static ArgSpec spec() { return {ArgKind::Text}; }
  static std::string get(Stack& s, int i) {
    auto text = s.to_text(i);
    return text ? std::string(*text) : std::string();
  }
  static void push(Stack& s, const std::string& v) { s.push_text(v); }
};

/// A view of an argument; valid for the duration of the call only.
template <>
struct Codec<std::string_view> {
  static ArgSpec spec() { return {ArgKind::Text}; }
  static std::string_view get(Stack& s, int i) { return s.to_text(i).value_or(std::string_view()); }
  static void push(Stack& s, std::string_view v) { s.push_text(v); }
};

/// Nullable text: nil and "" stay apart.
template <>
struct Codec<std::optional<std::string>> {
  static ArgSpec spec() { return {ArgKind::Text}; }
  static std::optional<std::string> get(Stack& s, int i) {
    auto text = s.to_text(i);
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
  }
  static void push(Stack& s, const std::optional<std::string>& v) {
    if (v) {
      s.push_text(*v);
    } else {
      s.push_nil();
    }
  }
};

template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_base_of_v<Callable, T> &&
                                      !std::is_base_of_v<Table, T>>> {
  static ArgSpec spec() { return {ArgKind::Object, &type_of<T>()}; }
  static Ref<T> get(Stack& s, int i) { return Ref<T>(static_cast<T*>(s.to_object(i, type_of<T>()))); }
  static void push(Stack& s, const Ref<T>& v) { s.push_object(v.get()); }
};

template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static ArgSpec spec() { return {ArgKind::Object, &type_of<std::remove_const_t<T>>()}; }
  static T* get(Stack& s, int i) {
    return static_cast<T*>(s.to_object(i, type_of<std::remove_const_t<T>>()));
  }
  static void push(Stack& s, T* v) { s.push_object(const_cast<std::remove_const_t<T>*>(v)); }
};

template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Callable, T>>> {
  static ArgSpec spec() { return {ArgKind::Function}; }
  static Ref<T> get(Stack& s, int i) { return Ref<T>(static_cast<T*>(s.to_callable(i).get())); }
  static void push(Stack& s, const Ref<T>& v) { s.push_callable(v); }
};

template <>
struct Codec<Ref<Table>> {
  static ArgSpec spec() { return {ArgKind::Table}; }
  static Ref<Table> get(Stack& s, int i) { return s.to_table(i); }
  static void push(Stack& s, const Ref<Table>& v) { s.push_table(v); }
};

/// A value class: any registered class that is not an Object. Copied in and out.
template <class T>
struct Codec<T, std::enable_if_t<is_value_class<T>>> {
  static ArgSpec spec() { return {ArgKind::Value, &type_of<T>()}; }
  static const T& get(Stack& s, int i) { return *static_cast<const T*>(s.to_value(i, type_of<T>())); }
  static void push(Stack& s, const T& v) { s.push_value(type_of<T>(), &v); }
};

/// Sequences become lists; a script gets a table indexed from 1.
template <class T>
struct Codec<std::vector<T>> {
  static ArgSpec spec() { return {ArgKind::Table}; }
  static std::vector<T> get(Stack& s, int i) {
    std::vector<T> out;
    if (s.kind(i) == ValueKind::Nil) return out;
    const int64_t n = s.length(i);
    out.reserve(static_cast<size_t>(std::max<int64_t>(n, 0)));
    for (int64_t k = 0; k < n; ++k) {
      s.push_element(i, k);
      out.push_back(T(Codec<T>::get(s, s.top())));
      s.pop();
    }
    return out;
  }
  static void push(Stack& s, const std::vector<T>& v) {
    s.push_new_list(static_cast<int64_t>(v.size()));
    const int list = s.top();
    for (size_t k = 0; k < v.size(); ++k) {
      if constexpr (std::is_same_v<T, bool>) {
        Codec<bool>::push(s, static_cast<bool>(v[k]));
      } else {
        Codec<T>::push(s, v[k]);
      }
      s.set_element(list, static_cast<int64_t>(k));
    }
  }
};

template <class Map>
struct MapCodec {
  using K = typename Map::key_type;
  using V = typename Map::mapped_type;
  static ArgSpec spec() { return {ArgKind::Table}; }
  static Map get(Stack& s, int i) {
    Map out;
    if (s.kind(i) == ValueKind::Nil) return out;
    s.for_each_pair(
        i,
        [](Stack& st, void* context) {
          auto& map = *static_cast<Map*>(context);
          map.insert_or_assign(K(Codec<K>::get(st, st.top() - 1)), V(Codec<V>::get(st, st.top())));
        },
        &out);
    return out;
  }
  static void push(Stack& s, const Map& v) {
    s.push_new_map();
    const int map = s.top();
    for (const auto& [key, value] : v) {
      Codec<K>::push(s, key);
      Codec<V>::push(s, value);
      s.set_pair(map);
    }
  }
};
template <class K, class V>
struct Codec<std::map<K, V>> : MapCodec<std::map<K, V>> {};
template <class K, class V>
struct Codec<std::unordered_map<K, V>> : MapCodec<std::unordered_map<K, V>> {};

/// Any value at all.
template <>
struct Codec<Value> {
  static ArgSpec spec() { return {ArgKind::Any}; }
  static Value get(Stack& s, int i);
  static void push(Stack& s, const Value& v);
};

template <class T>
ArgSpec spec_of() {
  return Codec<Bare<T>>::spec();
}

}  // namespace reflect
