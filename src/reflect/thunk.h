/*
 * Instantiates, for each signature, a function that reads arguments off a Stack through the
 * codecs, calls the pointer kept in a Target and pushes the results. A call thunk recovers the
 * typed pointer; call_with then decodes the parameters into a tuple, passes them on, and pushes
 * the return value followed by the out values. Getters and setters skip that path and move a
 * single value. The Target must hold exactly the pointer type the thunk asks for, because as()
 * reinterprets its bytes unchecked.
 */
#pragma once
// Thunks: one per signature, reading arguments through the codecs and calling a stored pointer.
#include <array>
#include <tuple>
#include <utility>

#include "reflect/codec.h"
#include "reflect/value_stack.h"

namespace reflect {

/// A non-const lvalue reference parameter is an out value: the caller passes nothing for it and gets
/// it back as an extra result after the return value.
template <class A>
inline constexpr bool is_out = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

template <class... A>
constexpr int in_count() {
  // The closing 0 gives an empty parameter pack a count of zero.
  return ((is_out<A> ? 0 : 1) + ... + 0);
}

// Maps each parameter to its place among the passed arguments, with -1 for an out value: (int,
// float&, bool) gives 0, -1, 1.
template <class... A>
constexpr std::array<int, sizeof...(A) + 1> in_positions() {
  std::array<int, sizeof...(A) + 1> positions{};
  // The spare false keeps this array non-empty for a signature without parameters.
  const bool out[] = {is_out<A>..., false};
  int next = 0;
  for (size_t k = 0; k < sizeof...(A); ++k) positions[k] = out[k] ? -1 : next++;
  return positions;
}

/// Storage for one parameter while the call runs.
template <class A>
struct Param {
  using Held = std::conditional_t<std::is_same_v<Bare<A>, std::string_view>, std::string_view, Bare<A>>;
  Held value;
};

/// A parameter the caller left out: its trailing default, or nil read through the codec.
template <class A>
[[gnu::noinline]] Param<A> read_missing_param(const Overload& overload, Stack& s, int position) {
  // Defaults cover the tail of the arguments: with required 2, position 3 takes entry 1. A
  // negative index means a required argument is missing, which goes on to the nil read.
  const int index = position - overload.required;
  if (overload.defaults && index >= 0 && index < static_cast<int>(overload.defaults->size())) {
    ValueStack defaults;
    defaults.push((*overload.defaults)[static_cast<size_t>(index)]);
    return Param<A>{typename Param<A>::Held(Codec<Bare<A>>::get(defaults, 1))};
  }
  // The codec decides what nil means for this type. The pop restores the height before the next
  // parameter is read.
  s.push_nil();
  Param<A> p{typename Param<A>::Held(Codec<Bare<A>>::get(s, s.top()))};
  s.pop();
  return p;
}

/// Reads in-parameter `position`: from the stack, or else from the trailing defaults.
template <class A>
inline Param<A> read_param(const Overload& overload, Stack& s, int first, int argc, int position) {
  if constexpr (is_out<A>) {
    return Param<A>{};
  } else {
    if (position < argc) [[likely]]
      return Param<A>{typename Param<A>::Held(Codec<Bare<A>>::get(s, first + position))};
    return read_missing_param<A>(overload, s, position);
  }
}

// Lvalue references bind to the stored value itself, so what the callee writes through an out
// reference is still there for push_out. Other parameters are moved out, as their stored value is
// not read again.
template <class A>
decltype(auto) pass(Param<A>& p) {
  if constexpr (std::is_lvalue_reference_v<A>) {
    // The parentheses make decltype(auto) yield a reference; without them this would return a
    // copy.
    return (p.value);
  } else {
    return std::move(p.value);
  }
}

template <class A>
int push_out(Stack& s, Param<A>& p) {
  if constexpr (is_out<A>) {
    Codec<Bare<A>>::push(s, p.value);
    return 1;
  } else {
    return 0;
  }
}

/// Calls `f` with the decoded parameters, pushes the result and the out values.
template <class R, class... A, class F, size_t... I>
int call_with(const Overload& overload, Stack& s, [[maybe_unused]] int first, [[maybe_unused]] int argc,
              F&& f, std::index_sequence<I...>) {
  [[maybe_unused]] constexpr auto positions = in_positions<A...>();
  // The braces fix the order of the reads as left to right. The tuple lives until the results are
  // pushed, so references into it stay valid through the call.
  std::tuple<Param<A>...> params{read_param<A>(overload, s, first, argc, positions[I])...};
  int pushed = 0;
  if constexpr (std::is_void_v<R>) {
    f(pass<A>(std::get<I>(params))...);
  } else {
    Codec<Bare<R>>::push(s, f(pass<A>(std::get<I>(params))...));
    pushed = 1;
  }
  ((pushed += push_out<A>(s, std::get<I>(params))), ...);  // in parameter order
  return pushed;
}

template <class Host, class R, class... A>
int method_thunk(const Overload& overload, Stack& s, void* self, int first, int argc) {
  // self arrives as void*, so the cast to Host below neither checks nor adjusts it: the caller
  // must pass a pointer to the Host part of the object.
  const auto method = overload.target.as<R (Host::*)(A...)>();
  // The lambda spells out R so that a returned reference stays one; a deduced return type would
  // copy.
  return call_with<R, A...>(
      overload, s, first, argc,
      [&](auto&&... a) -> R { return (static_cast<Host*>(self)->*method)(std::forward<decltype(a)>(a)...); },
      std::index_sequence_for<A...>());
}

template <class Host, class R, class... A>
int const_method_thunk(const Overload& overload, Stack& s, void* self, int first, int argc) {
  const auto method = overload.target.as<R (Host::*)(A...) const>();
  return call_with<R, A...>(
      overload, s, first, argc,
      [&](auto&&... a) -> R {
        return (static_cast<const Host*>(self)->*method)(std::forward<decltype(a)>(a)...);
      },
      std::index_sequence_for<A...>());
}

template <class R, class... A>
int function_thunk(const Overload& overload, Stack& s, void*, int first, int argc) {
  const auto function = overload.target.as<R (*)(A...)>();
  return call_with<R, A...>(
      overload, s, first, argc, [&](auto&&... a) -> R { return function(std::forward<decltype(a)>(a)...); },
      std::index_sequence_for<A...>());
}

// Uses a void result because the lambda pushes the new instance itself.
template <class C, class... A>
int constructor_thunk(const Overload& overload, Stack& s, void*, int first, int argc) {
  call_with<void, A...>(
      overload, s, first, argc,
      [&](auto&&... a) {
        if constexpr (std::is_base_of_v<Object, C>) {
          // The local Ref holds the new object while push_object runs.
          Ref<C> made = make<C>(std::forward<decltype(a)>(a)...);
          s.push_object(made.get());
        } else {
          const C made(std::forward<decltype(a)>(a)...);
          s.push_value(type_of<C>(), &made);
        }
      },
      std::index_sequence_for<A...>());
  return 1;
}

template <class Host, class T>
void field_get(const Target& target, Stack& s, void* self) {
  Codec<Bare<T>>::push(s, static_cast<Host*>(self)->*target.as<T Host::*>());
}
template <class Host, class T>
void field_set(const Target& target, Stack& s, void* self, int index) {
  // The value is decoded before the assignment, so a codec failure leaves the field as it was.
  static_cast<Host*>(self)->*target.as<T Host::*>() = Codec<Bare<T>>::get(s, index);
}

template <class Host, class R>
void property_get(const Target& target, Stack& s, void* self) {
  Codec<Bare<R>>::push(s, (static_cast<const Host*>(self)->*target.as<R (Host::*)() const>())());
}
template <class Host, class V>
void property_set(const Target& target, Stack& s, void* self, int index) {
  (static_cast<Host*>(self)->*target.as<void (Host::*)(V)>())(Codec<Bare<V>>::get(s, index));
}

template <class T>
void static_get(const Target& target, Stack& s, void*) {
  // Here the target is the address of the variable itself, not a member pointer, so no instance is
  // needed.
  Codec<Bare<T>>::push(s, *target.as<T*>());
}
template <class T>
void static_set(const Target& target, Stack& s, void*, int index) {
  *target.as<T*>() = Codec<Bare<T>>::get(s, index);
}
template <class R>
void static_property_get(const Target& target, Stack& s, void*) {
  Codec<Bare<R>>::push(s, target.as<R (*)()>()());
}
template <class V>
void static_property_set(const Target& target, Stack& s, void*, int index) {
  target.as<void (*)(V)>()(Codec<Bare<V>>::get(s, index));
}

}  // namespace reflect
