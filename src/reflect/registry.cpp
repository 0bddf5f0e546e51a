/*
 * Gathers class descriptions and hotfix slots while static initialisers run, then builds the
 * lookup tables from them on the first call to Registry::get(). Construction describes each
 * enlisted type, flattens inherited members into one sorted list per class, and ties slots to the
 * overloads they divert. Later lookups by name, C++ type or slot name only read those results.
 */
#include "reflect/registry.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "reflect/builder.h"
#include "reflect/hotfix.h"

VUSK_CLASS(reflect::Object, void) {}

namespace reflect {

namespace {

struct Pending {
  TypeInfo* type;
  Registry::Describe describe;
};

// Filled during static initialisation, before the registry exists.
std::vector<Pending>& pending() {
  // Built on first call, so an initialiser in any translation unit can enlist, whatever order they
  // run in.
  static std::vector<Pending> list;
  return list;
}
std::vector<HotfixSlot*>& pending_slots() {
  static std::vector<HotfixSlot*> list;
  return list;
}

std::unordered_map<std::type_index, const TypeInfo*>& by_cpp() {
  static std::unordered_map<std::type_index, const TypeInfo*> map;
  return map;
}
std::unordered_map<std::string_view, const TypeInfo*>& by_name() {
  // The keys are views that own no characters, so each name's storage must stay in place while the
  // map is used.
  static std::unordered_map<std::string_view, const TypeInfo*> map;
  return map;
}

}  // namespace

HotfixSlot::HotfixSlot(Target target_, std::type_index signature_) : target(target_), signature(signature_) {
  Registry::enlist_slot(*this);
}

void Registry::enlist(TypeInfo& type, Describe describe) { pending().push_back({&type, describe}); }
void Registry::enlist_slot(HotfixSlot& slot) { pending_slots().push_back(&slot); }

Registry& Registry::get() {
  // A describe function must not call get(): it would re-enter this initialisation, which is
  // undefined.
  static Registry registry;
  return registry;
}

Registry::Registry() {
  describe_all();
  // Needs the types_ and own_ lists that describe_all() fills.
  link_slots();
}

void Registry::describe_all() {
  for (const Pending& p : pending()) {
    p.describe(*p.type);
    p.type->described_ = true;
    types_.push_back(p.type);
    by_cpp()[p.type->cpp_type()] = p.type;
    by_name()[p.type->full_name()] = p.type;
  }
  // Ancestors, then the flattened member lists: a class's own member hides a base member by name.
  auto ancestry = [](TypeInfo* type) {
    std::vector<const TypeInfo*> chain;
    // Inserting at the front puts the root first; a chain of three classes gives depth 2.
    for (const TypeInfo* t = type; t; t = t->base_) chain.insert(chain.begin(), t);
    type->ancestors_ = chain;
    type->depth_ = static_cast<int>(chain.size()) - 1;
  };
  for (const TypeInfo* t : types_) ancestry(const_cast<TypeInfo*>(t));
  // A static member and an instance member may share a name: scripts reach one through the class
  // and the other through its objects.
  const auto is_static = [](const Member& m) {
    return m.kind == MemberKind::StaticMethod || m.kind == MemberKind::StaticField;
  };
  for (const TypeInfo* t : types_) {
    auto* type = const_cast<TypeInfo*>(t);
    std::vector<const Member*> all;
    for (const TypeInfo* a : type->ancestors_) {
      for (const Member& m : a->own_) {
        // Ancestors come root first, so a derived Show takes over the base Show's entry, overloads
        // included. Entries point into own_, whose members must therefore stay in place.
        auto same = std::find_if(all.begin(), all.end(), [&](const Member* o) {
          return o->name == m.name && is_static(*o) == is_static(m);
        });
        if (same != all.end()) {
          *same = &m;
        } else {
          all.push_back(&m);
        }
      }
    }
    std::sort(all.begin(), all.end(), [&](const Member* a, const Member* b) {
      return a->name != b->name ? a->name < b->name : !is_static(*a) && is_static(*b);
    });
    type->all_ = std::move(all);
  }
  std::sort(types_.begin(), types_.end(),
            [](const TypeInfo* a, const TypeInfo* b) { return a->full_name() < b->full_name(); });
}

void Registry::link_slots() {
  for (HotfixSlot* slot : pending_slots()) {
    for (const TypeInfo* t : types_) {
      for (const Member& m : t->own_) {
        for (const Overload& o : m.overloads) {
          // The search doesn't stop at a match: with several, owner and name come from the last
          // type in full-name order. With none, owner stays null.
          if (o.signature == slot->signature && o.identity == slot->target) {
            const_cast<Overload&>(o).slot = slot;
            slot->owner = t;
            slot->name = o.slot_name;
          }
        }
      }
    }
  }
}

const TypeInfo* Registry::find(std::string_view full_name) const {
  auto it = by_name().find(full_name);
  return it == by_name().end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index cpp_type) const {
  auto it = by_cpp().find(cpp_type);
  return it == by_cpp().end() ? nullptr : it->second;
}

const TypeInfo& Registry::dynamic_type(const Object& object) const {
  // The lookup is exact and doesn't climb to base classes.
  if (const TypeInfo* type = find(typeid(object))) return *type;
  return type_of<Object>();
}

HotfixSlot* Registry::slot(const TypeInfo& type, std::string_view slot_name) const {
  for (const Member* m : type.members()) {
    for (const Overload& o : m->overloads) {
      // An overload whose name matches but has no linked slot is passed over.
      if (o.slot && o.slot_name == slot_name) return o.slot;
    }
  }
  return nullptr;
}

}  // namespace reflect
