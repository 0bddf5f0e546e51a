#include "reflect/object.h"

#include "reflect/registry.h"

namespace reflect {

namespace {
std::atomic<uint64_t> next_instance_id{1};
}

Object::Object() : id_(next_instance_id.fetch_add(1, std::memory_order_relaxed)) {}
Object::Object(const Object&) : Object() {}
Object::~Object() = default;

void Object::destroy() {
  if (destroyed_.exchange(true)) return;
  // Keep the husk alive while it drops its references, even when one of them was the last handle.
  const bool counted = ref_count() > 0;
  if (counted) retain();
  on_destroyed();
  if (counted) release();
}

std::string Object::text() const { return type_info().full_name(); }

const TypeInfo& Object::type_info() const {
  const TypeInfo* type = type_.load(std::memory_order_acquire);
  if (!type) {
    type = &Registry::get().dynamic_type(*this);
    type_.store(type, std::memory_order_release);
  }
  return *type;
}

}  // namespace reflect
