#pragma once
// One call of a script function from C++ with a declared signature: the arguments go out (an object
// first, for a method), the first result comes back as the result, further results fill the
// signature's out values (non-const references) in order.
#include <optional>
#include <tuple>
#include <utility>

#include "reflect/callable.h"
#include "reflect/codec.h"

namespace reflect {

template <class V>
void push_callback_argument(Stack& s, const V& v) {
  if constexpr (std::is_pointer_v<V> &&
                std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<V>>>) {
    s.push_object(const_cast<Object*>(static_cast<const Object*>(v)));
  } else {
    Codec<Bare<V>>::push(s, v);
  }
}

template <class V>
V read_callback_result(Stack& s, int index, int end) {
  if (index < end) return V(Codec<V>::get(s, index));
  s.push_nil();  // a function that returned less reads as nil
  V v(Codec<V>::get(s, s.top()));
  s.pop();
  return v;
}

template <class R, class Params, class Self, class... Given>
class CallbackCall final : public CallArgs {
 public:
  CallbackCall(Self* self, Given&... given) : self_(self), in_(given...) {}

  int push(Stack& s) override {
    int count = 0;
    if constexpr (!std::is_void_v<Self>) {
      push_callback_argument(s, self_);
      ++count;
    }
    std::apply([&](auto&... a) { ((push_callback_argument(s, a), ++count), ...); }, in_);
    return count;
  }
  void read(Stack& s, int first, int count) override {
    int next = first;
    if constexpr (!std::is_void_v<R>)
      result_.emplace(read_callback_result<Bare<R>>(s, next++, first + count));
    read_outs(s, next, first + count, std::index_sequence_for<Given...>());
  }
  R result() {
    if constexpr (!std::is_void_v<R>) return std::move(*result_);
  }

 private:
  template <size_t... I>
  void read_outs([[maybe_unused]] Stack& s, [[maybe_unused]] int& next, [[maybe_unused]] int end,
                 std::index_sequence<I...>) {
    (
        [&] {
          using Declared = std::tuple_element_t<I, Params>;
          if constexpr (std::is_lvalue_reference_v<Declared> &&
                        !std::is_const_v<std::remove_reference_t<Declared>>) {
            if (next < end) std::get<I>(in_) = Codec<Bare<Declared>>::get(s, next);
            ++next;
          }
        }(),
        ...);
  }

  Self* self_;
  std::tuple<Given&...> in_;
  std::conditional_t<std::is_void_v<R>, char, std::optional<Bare<R>>> result_{};
};

}  // namespace reflect
