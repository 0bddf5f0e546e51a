#pragma once
// A text or binary file loaded as an asset; its bytes are taken as they are.
#include <string>

#include "base/bytes.h"
#include "reflect/object.h"

namespace engine {

class TextAsset : public reflect::Object {
 public:
  TextAsset() = default;
  explicit TextAsset(base::Bytes content) : bytes(std::move(content)) {}

  base::Bytes bytes;
  std::string get_text() const { return std::string(base::as_text(bytes)); }
};

}  // namespace engine
