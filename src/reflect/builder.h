#pragma once
// Describing a class: one line a member, beside the class's code.
//
//   VUSK_CLASS(CLaunchProgressBar, engine::Component) {
//     type.field("m_Slider", &Self::m_Slider);
//     type.method("SetProgress", &Self::SetProgress);
//   }
//
// Registration blocks stand at global scope. A class with private members to export declares
// VUSK_REFLECTED(Class) in its body.
#include <string_view>
#include <type_traits>

#include "reflect/hotfix.h"
#include "reflect/registry.h"
#include "reflect/thunk.h"

namespace reflect {

template <class C>
class TypeBuilder;
template <class E>
class EnumBuilder;

template <class T>
struct Describe {
  using Self = T;
  static void run(TypeBuilder<T>& type);
};

/// Further options of the member just added.
class MemberOptions {
 public:
  explicit MemberOptions(Member* member, Overload* overload) : member_(member), overload_(overload) {}
  /// Values for the trailing parameters a caller may leave out.
  template <class... V>
  MemberOptions& defaults(V&&... values) {
    auto list = std::make_shared<ValueList>(ValueList{Value(std::forward<V>(values))...});
    overload_->required = static_cast<int>(overload_->args.size()) - static_cast<int>(list->size());
    overload_->defaults = list.get();
    overload_->defaults_holder = std::move(list);
    return *this;
  }
  /// Hidden from scripts until a script replaces one of the class's methods.
  MemberOptions& hidden() {
    member_->is_private = true;
    return *this;
  }

 private:
  Member* member_;
  Overload* overload_;
};

template <class C>
class TypeBuilder {
 public:
  using Self = C;
  /// Objects are called through their root so that thunks are shared by every class of a signature.
  using Host = std::conditional_t<std::is_base_of_v<Object, C>, Object, C>;

  explicit TypeBuilder(TypeInfo& type) : type_(type) {}

  template <class T, class B>
  MemberOptions field(std::string_view name, T B::*pointer) {
    static_assert(std::is_base_of_v<B, C> || std::is_same_v<B, C>);
    Member& m = add(name, MemberKind::Field);
    m.target = m.setter = Target::of(static_cast<T Host::*>(static_cast<T C::*>(pointer)));
    m.get = &field_get<Host, T>;
    if constexpr (std::is_copy_assignable_v<T>) m.set = &field_set<Host, T>;
    m.spec = spec_of<T>();
    m.value_type = m.spec.type;
    return MemberOptions(&m, nullptr);
  }

  template <class R, class B, class... A>
  MemberOptions method(std::string_view name, R (B::*pointer)(A...)) {
    using P = R (Host::*)(A...);
    return add_overload<A...>(name, MemberKind::Method,
                              Target::of(static_cast<P>(static_cast<R (C::*)(A...)>(pointer))),
                              &method_thunk<Host, R, A...>, std::is_void_v<R> ? 0 : 1, Target::of(pointer),
                              typeid(decltype(pointer)));
  }
  template <class R, class B, class... A>
  MemberOptions method(std::string_view name, R (B::*pointer)(A...) const) {
    using P = R (Host::*)(A...) const;
    return add_overload<A...>(name, MemberKind::Method,
                              Target::of(static_cast<P>(static_cast<R (C::*)(A...) const>(pointer))),
                              &const_method_thunk<Host, R, A...>, std::is_void_v<R> ? 0 : 1,
                              Target::of(pointer), typeid(decltype(pointer)));
  }
  /// A static function.
  template <class R, class... A>
  MemberOptions method(std::string_view name, R (*pointer)(A...)) {
    return add_overload<A...>(name, MemberKind::StaticMethod, Target::of(pointer), &function_thunk<R, A...>,
                              std::is_void_v<R> ? 0 : 1, Target::of(pointer), typeid(decltype(pointer)));
  }

  /// A property with a getter and an optional setter.
  template <class R, class B>
  MemberOptions property(std::string_view name, R (B::*getter)() const) {
    // The accessor is also a hidden method, so that a replaceable getter has a slot of its own.
    method("get_" + std::string(name), getter).hidden();
    Member& m = add(name, MemberKind::Property);
    m.target = Target::of(static_cast<R (Host::*)() const>(static_cast<R (C::*)() const>(getter)));
    m.get = &property_get<Host, R>;
    m.spec = spec_of<R>();
    m.value_type = m.spec.type;
    return MemberOptions(&m, nullptr);
  }
  template <class R, class B, class V, class B2>
  MemberOptions property(std::string_view name, R (B::*getter)() const, void (B2::*setter)(V)) {
    MemberOptions options = property(name, getter);
    method("set_" + std::string(name), setter).hidden();
    Member& m = *find_own(name, MemberKind::Property);
    m.setter = Target::of(static_cast<void (Host::*)(V)>(static_cast<void (C::*)(V)>(setter)));
    m.set = &property_set<Host, V>;
    return options;
  }

  template <class T>
  MemberOptions static_field(std::string_view name, T* pointer) {
    Member& m = add(name, MemberKind::StaticField);
    m.target = m.setter = Target::of(pointer);
    m.get = &static_get<T>;
    if constexpr (!std::is_const_v<T>) m.set = &static_set<T>;
    m.spec = spec_of<T>();
    m.value_type = m.spec.type;
    return MemberOptions(&m, nullptr);
  }
  template <class R>
  MemberOptions static_property(std::string_view name, R (*getter)()) {
    Member& m = add(name, MemberKind::StaticField);
    m.target = Target::of(getter);
    m.get = &static_property_get<R>;
    m.spec = spec_of<R>();
    return MemberOptions(&m, nullptr);
  }
  template <class R, class V>
  MemberOptions static_property(std::string_view name, R (*getter)(), void (*setter)(V)) {
    MemberOptions options = static_property(name, getter);
    Member& m = type_.own_.back();
    m.setter = Target::of(setter);
    m.set = &static_property_set<V>;
    return options;
  }

  /// A named constant, read-only to scripts.
  MemberOptions constant(std::string_view name, Value value) {
    Member& m = add(name, MemberKind::StaticField);
    const Value& kept = type_.constants_.emplace_back(std::move(value));
    m.target = Target::of(&kept);
    m.get = [](const Target& target, Stack& s, void*) { Codec<Value>::push(s, *target.as<const Value*>()); };
    m.spec = {ArgKind::Any};
    return MemberOptions(&m, nullptr);
  }

  template <class... A>
  MemberOptions constructor() {
    return add_constructor(make_overload<A...>(&constructor_thunk<C, A...>, 1));
  }
  /// A constructor for scripts that makes the object through a function, for classes whose plain
  /// construction leaves the object outside its owner (a scene object outside the world).
  template <class R, class... A>
  MemberOptions constructor(R (*make)(A...)) {
    Overload o = make_overload<A...>(&function_thunk<R, A...>, 1);
    o.target = Target::of(make);
    return add_constructor(std::move(o));
  }

 private:
  MemberOptions add_constructor(Overload o) {
    o.slot_name = "_c__Hotfix" + std::to_string(type_.constructors_.size()) + "_ctor";
    type_.constructors_.push_back(std::move(o));
    return MemberOptions(&ctor_member_, &type_.constructors_.back());
  }

  Member* find_own(std::string_view name, MemberKind kind) {
    for (auto& m : type_.own_) {
      if (m.name == name && m.kind == kind) return &m;
    }
    return nullptr;
  }

  Member& add(std::string_view name, MemberKind kind) {
    Member& m = type_.own_.emplace_back();
    m.name = std::string(name);
    m.kind = kind;
    m.owner = &type_;
    return m;
  }

  template <class... A>
  static Overload make_overload(CallThunk thunk, int returns) {
    Overload o;
    o.thunk = thunk;
    (
        [&] {
          if constexpr (!is_out<A>) o.args.push_back(spec_of<A>());
        }(),
        ...);
    o.required = static_cast<int>(o.args.size());
    o.results = returns + ((is_out<A> ? 1 : 0) + ... + 0);
    return o;
  }

  template <class... A>
  MemberOptions add_overload(std::string_view name, MemberKind kind, Target call_target, CallThunk thunk,
                             int returns, Target identity, std::type_index signature) {
    Member* m = nullptr;
    for (auto& existing : type_.own_) {
      if (existing.name == name && existing.kind == kind) m = &existing;
    }
    if (!m) m = &add(name, kind);
    Overload o = make_overload<A...>(thunk, returns);
    o.target = call_target;
    o.signature = signature;
    o.identity = identity;
    o.slot_name = "__Hotfix" + std::to_string(m->overloads.size()) + "_" + std::string(name);
    m->overloads.push_back(std::move(o));
    return MemberOptions(m, &m->overloads.back());
  }

  TypeInfo& type_;
  Member ctor_member_;
};

template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(TypeInfo& type) : type_(type) {}
  void value(std::string_view name, E value) {
    type_.enum_values_.push_back({std::string(name), static_cast<int64_t>(value)});
  }

 private:
  TypeInfo& type_;
};

template <class E>
struct DescribeEnum {
  static void run(EnumBuilder<E>& type);
};

/// Puts a class on the registry's list at static initialisation; it is described later, on first use.
template <class C, class Base>
struct Registrar {
  Registrar() {
    TypeInfo& type = type_of<C>();
    Registry::enlist(type, [](TypeInfo& info) {
      info.kind_ = std::is_base_of_v<Object, C> ? TypeKind::Object : TypeKind::Value;
      if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, C>);
        info.base_ = &type_of<Base>();
      }
      if constexpr (std::is_base_of_v<Object, C>) {
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
          info.factory_ = [] { return Ref<Object>(make<C>()); };
        }
      } else {
        info.ops_.size = sizeof(C);
        info.ops_.align = alignof(C);
        if constexpr (std::is_default_constructible_v<C>)
          info.ops_.construct = [](void* at) { new (at) C(); };
        if constexpr (std::is_copy_constructible_v<C>)  // a class of statics only need not copy
          info.ops_.copy = [](void* at, const void* from) { new (at) C(*static_cast<const C*>(from)); };
        info.ops_.destruct = [](void* at) { static_cast<C*>(at)->~C(); };
        if constexpr (std::equality_comparable<C>) {
          info.ops_.equal = [](const void* a, const void* b) {
            return *static_cast<const C*>(a) == *static_cast<const C*>(b);
          };
        }
      }
      TypeBuilder<C> builder(info);
      Describe<C>::run(builder);
    });
  }
};

template <class E>
struct EnumRegistrar {
  EnumRegistrar() {
    Registry::enlist(type_of<E>(), [](TypeInfo& info) {
      info.kind_ = TypeKind::Enum;
      EnumBuilder<E> builder(info);
      DescribeEnum<E>::run(builder);
    });
  }
};

}  // namespace reflect

#define VUSK_CAT_(a, b) a##b
#define VUSK_CAT(a, b) VUSK_CAT_(a, b)

/// Registers an Object class (Base is its registered parent, or reflect::Object) or a value class
/// (Base is void), followed by the block that describes its members through `type`.
#define VUSK_CLASS(C, Base)                                                            \
  template <>                                                                          \
  void ::reflect::Describe<C>::run(::reflect::TypeBuilder<C>& type);                   \
  static const ::reflect::Registrar<C, Base> VUSK_CAT(vusk_registrar_, __COUNTER__){}; \
  template <>                                                                          \
  void ::reflect::Describe<C>::run([[maybe_unused]] ::reflect::TypeBuilder<C>& type)

/// Registers an enumeration; the block lists its values through `type.value(name, value)`.
#define VUSK_ENUM(E)                                                                      \
  template <>                                                                             \
  void ::reflect::DescribeEnum<E>::run(::reflect::EnumBuilder<E>& type);                  \
  static const ::reflect::EnumRegistrar<E> VUSK_CAT(vusk_enum_registrar_, __COUNTER__){}; \
  template <>                                                                             \
  void ::reflect::DescribeEnum<E>::run([[maybe_unused]] ::reflect::EnumBuilder<E>& type)

/// Lets the registration block of a class reach its private members.
#define VUSK_REFLECTED(C) friend struct ::reflect::Describe<C>
