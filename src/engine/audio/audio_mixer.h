#pragma once
// A mixer asset: the names of its groups, read from a ".mixer" file. Nothing mixes with it.
#include <string>
#include <vector>

#include "reflect/object.h"

namespace engine {

/// `{"fields": {"groups": ["Master", "Master/Music"]}}`, named after its file unless `name` is given.
class AudioMixer : public reflect::Object {
 public:
  std::string name;
  std::vector<std::string> groups;
};

}  // namespace engine
