#pragma once
// Replaceable methods. A method body that begins with VUSK_HOTFIX is diverted to a script function
// once a script fills its slot, for native callers as much as for scripts.
#include <optional>
#include <tuple>

#include "reflect/callable.h"
#include "reflect/codec.h"
#include "reflect/type.h"

namespace reflect {

struct HotfixSlot {
  HotfixSlot(Target target, std::type_index signature);

  /// One read decides; everything else happens only when a script filled the slot.
  bool filled() const { return fn.get() != nullptr; }

  Ref<Callable> fn;
  Target target;
  std::type_index signature;
  const TypeInfo* owner = nullptr;  ///< set when the registry links the slot to its method
  std::string name;
};

template <auto Pointer>
inline HotfixSlot hotfix_slot{Target::of(Pointer), typeid(decltype(Pointer))};

template <class P>
struct HotfixTraits;
template <class C, class R, class... A>
struct HotfixTraits<R (C::*)(A...)> {
  using Result = R;
  using Params = std::tuple<A...>;
};
template <class C, class R, class... A>
struct HotfixTraits<R (C::*)(A...) const> : HotfixTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct HotfixTraits<R (*)(A...)> {
  using Result = R;
  using Params = std::tuple<A...>;
};

template <class V>
void push_hotfix_argument(Stack& s, const V& v) {
  if constexpr (std::is_pointer_v<V> &&
                std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<V>>>) {
    s.push_object(const_cast<Object*>(static_cast<const Object*>(v)));
  } else {
    Codec<Bare<V>>::push(s, v);
  }
}

template <class V>
V read_hotfix_result(Stack& s, int index, int end) {
  if (index < end) return V(Codec<V>::get(s, index));
  s.push_nil();  // a function that returned less reads as nil
  V v(Codec<V>::get(s, s.top()));
  s.pop();
  return v;
}

template <class R, class Params, class Self, class... Given>
class HotfixCall final : public CallArgs {
 public:
  HotfixCall(Self* self, Given&... given) : self_(self), in_(given...) {}

  int push(Stack& s) override {
    int count = 0;
    if constexpr (!std::is_void_v<Self>) {
      push_hotfix_argument(s, self_);
      ++count;
    }
    std::apply([&](auto&... a) { ((push_hotfix_argument(s, a), ++count), ...); }, in_);
    return count;
  }
  void read(Stack& s, int first, int count) override {
    int next = first;
    if constexpr (!std::is_void_v<R>) result_.emplace(read_hotfix_result<Bare<R>>(s, next++, first + count));
    read_outs(s, next, first + count, std::index_sequence_for<Given...>());
  }
  R result() {
    if constexpr (!std::is_void_v<R>) return std::move(*result_);
  }

 private:
  template <size_t... I>
  void read_outs(Stack& s, [[maybe_unused]] int& next, [[maybe_unused]] int end, std::index_sequence<I...>) {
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

/// Calls the script function of a slot with the arguments (the object first for a method) and
/// converts its first result to the method's result; further results fill the out values in order.
template <class R, class Params, class Self, class... Given>
R call_hotfix(const HotfixSlot& slot, Self* self, Given&... given) {
  HotfixCall<R, Params, Self, Given...> call(self, given...);
  slot.fn->call(call);
  return call.result();
}

}  // namespace reflect

/// First line of a replaceable method: `VUSK_HOTFIX(&UIManager::Show, id, visible);`
#define VUSK_HOTFIX(pointer, ...)                                                                 \
  if (const auto& vusk_slot_ = ::reflect::hotfix_slot<pointer>; vusk_slot_.filled()) [[unlikely]] \
  return ::reflect::call_hotfix<typename ::reflect::HotfixTraits<decltype(pointer)>::Result,      \
                                typename ::reflect::HotfixTraits<decltype(pointer)>::Params>(     \
      vusk_slot_, this __VA_OPT__(, ) __VA_ARGS__)

/// First line of a replaceable static function: `VUSK_HOTFIX_STATIC(&Utilities::GetSystemLanguage);`
#define VUSK_HOTFIX_STATIC(pointer, ...)                                                          \
  if (const auto& vusk_slot_ = ::reflect::hotfix_slot<pointer>; vusk_slot_.filled()) [[unlikely]] \
  return ::reflect::call_hotfix<typename ::reflect::HotfixTraits<decltype(pointer)>::Result,      \
                                typename ::reflect::HotfixTraits<decltype(pointer)>::Params>(     \
      vusk_slot_, static_cast<void*>(nullptr) __VA_OPT__(, ) __VA_ARGS__)
