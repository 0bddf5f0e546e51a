#pragma once
// Every registered class, found by C++ type or by name.
#include <string_view>
#include <typeindex>
#include <vector>

#include "reflect/type.h"
#include "reflect/type_name.h"

namespace reflect {

struct HotfixSlot;

class Registry {
 public:
  /// Describes every registered class the first time; later calls return at once.
  static Registry& get();

  const TypeInfo* find(std::string_view full_name) const;  ///< "VUSK.Engine.RPC.RPCConnection"
  const TypeInfo* find(std::type_index cpp_type) const;
  const std::vector<const TypeInfo*>& types() const { return types_; }
  /// The class of an object's dynamic type; the root Object class when that type is not registered.
  const TypeInfo& dynamic_type(const Object& object) const;

  /// The slot of a method by its class and slot name ("__Hotfix0_Awake"), or null.
  HotfixSlot* slot(const TypeInfo& type, std::string_view slot_name) const;

  // Used by the registration helpers, before get() is first called.
  using Describe = void (*)(TypeInfo&);
  static void enlist(TypeInfo& type, Describe describe);
  static void enlist_slot(HotfixSlot& slot);

 private:
  Registry();
  void describe_all();
  void link_slots();

  std::vector<const TypeInfo*> types_;
};

/// The one description of T, filled when the registry is first used.
template <class T>
TypeInfo& type_of() {
  static TypeInfo info(std::string(cpp_name<T>()), typeid(T));
  return info;
}

}  // namespace reflect
