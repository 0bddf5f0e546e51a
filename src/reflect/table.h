#pragma once
// A script table held by the host: read, written and walked through values.
#include <functional>

#include "reflect/value.h"

namespace reflect {

class Table : public Object {
 public:
  /// The border of the sequence part, as the script's length operator gives it.
  virtual int64_t length() = 0;
  virtual Value get(const Value& key) = 0;
  virtual void set(const Value& key, const Value& value) = 0;
  /// Visits every pair; the table must not gain keys meanwhile.
  virtual void for_each(const std::function<void(const Value& key, const Value& value)>& visit) = 0;
};

}  // namespace reflect
