#pragma once
// A read-only Stack over JSON, so that templates set fields through the same codecs as scripts.
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "reflect/stack.h"
#include "reflect/value.h"

namespace reflect {
struct Member;
}

namespace engine {

/// Numbers, strings, booleans and null read as themselves; arrays as lists; an object holding "ref"
/// or "asset" as a reference, handed to `resolve`; any other object as a map, or as a record when a
/// value class is asked for (fields by name, or an array of fields in registration order). A curve
/// is made in place from its list of keys or an object of its fields.
/// The JSON must outlive the stack. Pushing values is not supported.
class JsonStack final : public reflect::Stack {
 public:
  using Resolve =
      std::function<reflect::Object*(const nlohmann::ordered_json& ref, const reflect::TypeInfo& type)>;
  explicit JsonStack(Resolve resolve);

  /// Objects of the class that `type` returns are written in place as an object of their fields, as
  /// curves are: each field owns its own (gradients of particle colours, say). `make` builds an empty one.
  static void write_in_place(reflect::TypeInfo& (*type)(), reflect::Ref<reflect::Object> (*make)());
  ~JsonStack() override;

  void push(const nlohmann::ordered_json& value) { slots_.push_back(&value); }

  int top() const override { return static_cast<int>(slots_.size()); }
  reflect::ValueKind kind(int index) const override;
  const reflect::TypeInfo* type_at(int) const override { return nullptr; }
  bool to_bool(int index) override;
  int64_t to_int(int index) override;
  double to_number(int index) override;
  std::optional<std::string_view> to_text(int index) override;
  reflect::Object* to_object(int index, const reflect::TypeInfo& type) override;
  void* to_value(int index, const reflect::TypeInfo& type) override;
  reflect::Ref<reflect::Callable> to_callable(int index) override;
  reflect::Ref<reflect::Table> to_table(int index) override;
  int64_t length(int index) override;
  void push_element(int index, int64_t i) override;
  void for_each_pair(int index, void (*visit)(Stack&, void*), void* context) override;
  void pop(int count) override;
  void push_nil() override;
  void push_bool(bool) override { read_only(); }
  void push_int(int64_t) override { read_only(); }
  void push_number(double) override { read_only(); }
  void push_text(std::string_view) override { read_only(); }
  void push_object(reflect::Object*) override { read_only(); }
  void push_value(const reflect::TypeInfo&, const void*) override { read_only(); }
  void push_callable(const reflect::Ref<reflect::Callable>&) override { read_only(); }
  void push_table(const reflect::Ref<reflect::Table>&) override { read_only(); }
  void push_new_list(int64_t) override { read_only(); }
  void set_element(int, int64_t) override { read_only(); }
  void push_new_map() override { read_only(); }
  void set_pair(int) override { read_only(); }

 private:
  [[noreturn]] static void read_only();
  const nlohmann::ordered_json& at(int index) const;
  void write(const reflect::TypeInfo& type, const reflect::Member& member, void* record,
             const nlohmann::ordered_json& value);
  void write_named(const reflect::TypeInfo& type, void* record, const nlohmann::ordered_json& fields);
  /// A curve written inline: its list of keys, or an object of its fields.
  reflect::Object* curve(const nlohmann::ordered_json& j);
  Resolve resolve_;
  std::vector<const nlohmann::ordered_json*> slots_;
  std::deque<nlohmann::ordered_json> keys_;               // map keys pushed as values
  std::vector<std::unique_ptr<reflect::Boxed>> records_;  // records built for to_value
  std::vector<reflect::Ref<reflect::Object>> made_;       // objects built in place
};

}  // namespace engine
