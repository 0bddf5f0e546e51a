#pragma once
// Replaceable methods. A method body that begins with VUSK_HOTFIX is diverted to a script function
// once a script fills its slot, for native callers as much as for scripts.
#include <optional>
#include <tuple>

#include "reflect/callable.h"
#include "reflect/callback_call.h"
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

/// Calls the script function of a slot with the arguments (the object first for a method) and
/// converts its first result to the method's result; further results fill the out values in order.
template <class R, class Params, class Self, class... Given>
R call_hotfix(const HotfixSlot& slot, Self* self, Given&... given) {
  CallbackCall<R, Params, Self, Given...> call(self, given...);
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
