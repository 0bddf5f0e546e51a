#pragma once
// A web request as its callers see it once it has ended: the error text, null when it succeeded.
#include <optional>
#include <string>

#include "reflect/object.h"

namespace engine {

class WebRequest final : public reflect::Object {
 public:
  std::optional<std::string> error;
};

}  // namespace engine
