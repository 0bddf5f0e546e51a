#pragma once
// Class descriptions: what a registered class offers, member by member.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "reflect/object.h"
#include "reflect/value.h"

namespace reflect {

class Stack;
class TypeInfo;
struct HotfixSlot;

/// How an argument takes part in overload resolution.
enum class ArgKind : uint8_t { Any, Bool, Number, Text, Object, Value, Function, Table, Enum };

struct ArgSpec {
  ArgKind kind = ArgKind::Any;
  const TypeInfo* type = nullptr;  ///< for Object, Value and Enum
};

/// A stored pointer to a function or member, read back by the thunk that knows its type.
struct Target {
  alignas(std::max_align_t) unsigned char bytes[2 * sizeof(void*)] = {};

  template <class P>
  static Target of(P pointer) {
    static_assert(sizeof(P) <= sizeof(bytes));
    Target target;
    new (target.bytes) P(pointer);
    return target;
  }
  template <class P>
  const P& as() const {
    return *std::launder(reinterpret_cast<const P*>(bytes));
  }
  bool operator==(const Target& other) const;
};

struct Overload;
/// Reads `argc` arguments from `first`, calls, pushes results; returns how many it pushed.
using CallThunk = int (*)(const Overload&, Stack&, void* self, int first, int argc);
using GetThunk = void (*)(const Target&, Stack&, void* self);
using SetThunk = void (*)(const Target&, Stack&, void* self, int index);

struct Overload {
  CallThunk thunk = nullptr;
  Target target;              ///< what the thunk calls
  Target identity;            ///< the pointer as written, to find the method's hotfix slot
  std::vector<ArgSpec> args;  ///< what the caller passes (out values excluded)
  int required = 0;           ///< arguments before the trailing defaults
  int results = 0;            ///< return value (if any) plus out values
  std::shared_ptr<const void> defaults_holder;
  const ValueList* defaults = nullptr;  ///< the trailing defaults, first default first
  HotfixSlot* slot = nullptr;           ///< linked when the class's body checks a slot
  std::string slot_name;                ///< "__Hotfix0_Name", "_c__Hotfix0_ctor"
  std::type_index signature = typeid(void);
  bool accepts_count(int argc) const { return argc >= required && argc <= static_cast<int>(args.size()); }
};

enum class MemberKind : uint8_t { Field, Property, Method, StaticMethod, StaticField, Constant, Nested };

struct Member {
  std::string name;
  MemberKind kind = MemberKind::Method;
  bool is_private = false;
  const TypeInfo* owner = nullptr;
  std::vector<Overload> overloads;  ///< methods and static methods
  // Fields, properties, static fields and constants:
  GetThunk get = nullptr;
  SetThunk set = nullptr;
  Target target;                         ///< read by `get`
  Target setter;                         ///< written by `set`
  const TypeInfo* value_type = nullptr;  ///< the registered class a field holds, when it holds one
  ArgSpec spec;
  const TypeInfo* nested = nullptr;  ///< for Nested: an enum or class declared inside this one
  bool readable() const { return get != nullptr; }
  bool writable() const { return set != nullptr; }
};

enum class TypeKind : uint8_t { Object, Value, Enum };

struct EnumValue {
  std::string name;
  int64_t value;
};

/// Operations of a value class, which is copied rather than shared.
struct ValueOps {
  size_t size = 0;
  size_t align = alignof(std::max_align_t);
  void (*construct)(void* at) = nullptr;  ///< default; null when the class has none
  void (*copy)(void* at, const void* from) = nullptr;
  void (*destruct)(void* at) = nullptr;
  bool (*equal)(const void*, const void*) = nullptr;
};

class TypeInfo {
 public:
  TypeInfo(std::string cpp_name, std::type_index cpp_type);

  const std::string& name() const { return name_; }       ///< "RPCConnection"
  const std::string& space() const { return space_; }     ///< "VUSK.Engine.RPC"; "" for the global one
  const std::string& full_name() const { return full_; }  ///< "VUSK.Engine.RPC.RPCConnection"
  std::type_index cpp_type() const { return cpp_type_; }
  TypeKind kind() const { return kind_; }
  const TypeInfo* base() const { return base_; }
  bool described() const { return described_; }
  bool is_object() const { return kind_ == TypeKind::Object; }

  /// True when this is `other` or derives from it; constant time.
  bool is_a(const TypeInfo& other) const {
    return other.depth_ <= depth_ && ancestors_[other.depth_] == &other;
  }

  /// Own and inherited members, by name; a derived member hides a base one of the same name.
  const Member* find(std::string_view name) const;
  const std::vector<const Member*>& members() const { return all_; }
  const std::deque<Member>& own_members() const { return own_; }
  const std::vector<Overload>& constructors() const { return constructors_; }
  const std::vector<EnumValue>& enum_values() const { return enum_values_; }
  const ValueOps& value_ops() const { return ops_; }

  /// A default instance for templates; null when the class cannot be made without arguments.
  Ref<Object> create() const { return factory_ ? factory_() : Ref<Object>(); }
  bool creatable() const { return factory_ != nullptr; }
  /// True once a script replaced a method; private members are then open to scripts.
  bool opened() const { return opened_; }
  void open() const { opened_ = true; }

 private:
  friend class Registry;
  template <class>
  friend class TypeBuilder;
  template <class>
  friend class EnumBuilder;
  template <class, class>
  friend struct Registrar;
  template <class>
  friend struct EnumRegistrar;

  std::string name_, space_, full_;
  std::type_index cpp_type_;
  TypeKind kind_ = TypeKind::Object;
  const TypeInfo* base_ = nullptr;
  bool described_ = false;
  mutable bool opened_ = false;
  int depth_ = 0;
  std::vector<const TypeInfo*> ancestors_;  ///< root first, self last
  std::deque<Member> own_;
  std::deque<Value> constants_;     // members keep their addresses while a class is described
  std::vector<const Member*> all_;  ///< sorted by name
  std::vector<Overload> constructors_;
  std::vector<EnumValue> enum_values_;
  ValueOps ops_;
  Ref<Object> (*factory_)() = nullptr;
};

}  // namespace reflect
