/*
 * Compares, hashes and converts an owner that is nothing, a name or an object. Equality and hash
 * use the same alternative, so equal owners hash alike, and the codec carries the value between
 * scripts and C++.
 */
#include "resource/resource_owner.h"

namespace RoviraDezeri::Engine {

bool ResourceOwner::empty() const {
  if (const auto* n = name()) return n->empty();
  return std::holds_alternative<std::monostate>(value_);
}

reflect::Object* ResourceOwner::object() const {
  const auto* object = std::get_if<reflect::Ref<reflect::Object>>(&value_);
  return object ? object->get() : nullptr;
}

std::string ResourceOwner::text() const {
  if (const auto* n = name()) return *n;
  if (auto* o = object()) return o->text();
  return "null";
}

bool ResourceOwner::operator==(const ResourceOwner& other) const {
  // Testing the index first makes the name dereference below valid on both sides; a name never
  // equals an object with the same text.
  if (value_.index() != other.value_.index()) return false;
  if (const auto* n = name()) return *n == *other.name();
  return object() == other.object();
}

size_t ResourceOwner::hash() const {
  if (const auto* n = name()) return std::hash<std::string>{}(*n);
  return std::hash<const void*>{}(object());
}

}  // namespace RoviraDezeri::Engine

using RoviraDezeri::Engine::ResourceOwner;

ResourceOwner reflect::Codec<ResourceOwner>::get(Stack& s, int i) {
  switch (s.kind(i)) {
    case ValueKind::Text:
      return ResourceOwner(std::string(*s.to_text(i)));
    case ValueKind::Integer:
      // The integer 42 becomes the name "42", the same owner as the text "42", and goes back to
      // scripts as text.
      return ResourceOwner(std::to_string(s.to_int(i)));
    case ValueKind::Nil:
      return {};
    default:
      return ResourceOwner(s.to_object(i, type_of<Object>()));
  }
}

void reflect::Codec<ResourceOwner>::push(Stack& s, const ResourceOwner& owner) {
  if (const auto* n = owner.name()) {
    s.push_text(*n);
  } else {
    s.push_object(owner.object());
  }
}
