#pragma once
// The address of one login server.
#include <cstdint>
#include <optional>
#include <string>

#include "reflect/object.h"

class IPPort final : public reflect::Object {
 public:
  std::optional<std::string> ip;
  int32_t port = 0;
};
