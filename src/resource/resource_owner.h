#pragma once
// Who holds a resource reference: a name, or an object by identity.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "reflect/codec.h"
#include "reflect/object.h"

namespace RoviraDezeri::Engine {

/// Two names with the same characters are one owner; an object is one owner for its whole life and
/// after, since identities are never reused. Holding an owner keeps the object's husk, not its life.
class ResourceOwner {
 public:
  ResourceOwner() = default;
  ResourceOwner(std::string name) : value_(std::move(name)) {}
  ResourceOwner(const char* name) : value_(std::string(name)) {}
  ResourceOwner(const reflect::Object* object) {
    if (object) value_ = reflect::Ref<reflect::Object>(const_cast<reflect::Object*>(object));
  }
  template <class T>
  ResourceOwner(const reflect::Ref<T>& object)
      : ResourceOwner(static_cast<const reflect::Object*>(object.get())) {}

  /// No owner at all; an empty name counts as none too.
  bool empty() const;
  /// The name, or the object's text form.
  std::string text() const;
  const std::string* name() const { return std::get_if<std::string>(&value_); }
  reflect::Object* object() const;

  bool operator==(const ResourceOwner& other) const;
  size_t hash() const;

 private:
  std::variant<std::monostate, std::string, reflect::Ref<reflect::Object>> value_;
};

}  // namespace RoviraDezeri::Engine

template <>
struct std::hash<RoviraDezeri::Engine::ResourceOwner> {
  size_t operator()(const RoviraDezeri::Engine::ResourceOwner& owner) const { return owner.hash(); }
};

/// Scripts pass a string or an object.
template <>
struct reflect::Codec<RoviraDezeri::Engine::ResourceOwner> {
  static ArgSpec spec() { return {ArgKind::Any}; }
  static RoviraDezeri::Engine::ResourceOwner get(Stack& s, int i);
  static void push(Stack& s, const RoviraDezeri::Engine::ResourceOwner& owner);
};
