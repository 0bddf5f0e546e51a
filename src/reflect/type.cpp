/*
 * Derives the names scripts see from a class's C++ name, and finds members by name in a sorted
 * list.
 */
#include "reflect/type.h"

#include <algorithm>
#include <cstring>

namespace reflect {

namespace {

// The layers below the client show their classes to scripts under one namespace each.
std::string script_space(std::string space) {
  static const std::pair<std::string_view, std::string_view> layers[] = {
      {"engine", "Engine"}, {"reflect", "Engine"}, {"script", "Engine"}, {"device", "Device"}};
  for (const auto& [cpp, script] : layers) {
    // The dot is part of the prefix test: "engine.rpc" becomes "Engine.rpc", while "engineer"
    // stays as it is.
    if (space == cpp || space.starts_with(std::string(cpp) + "."))
      return std::string(script) + space.substr(cpp.size());
  }
  return space;
}

}  // namespace

bool Target::operator==(const Target& other) const {
  // Target::of writes the pointer over zeroed bytes, so the unused tail of a shorter pointer does
  // not upset the comparison.
  return std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0;
}

TypeInfo::TypeInfo(std::string cpp_name, std::type_index cpp_type) : cpp_type_(cpp_type) {
  // "VUSK::Engine::RPC::RPCConnection" -> space "VUSK.Engine.RPC", name "RPCConnection".
  std::string qualified = cpp_name.substr(0, cpp_name.find('<'));
  std::string dotted;
  for (size_t i = 0; i < qualified.size(); ++i) {
    if (qualified.compare(i, 2, "::") == 0) {
      dotted += '.';
      // Steps over the second colon of the pair.
      ++i;
    } else {
      dotted += qualified[i];
    }
  }
  const size_t last = dotted.rfind('.');
  name_ = last == std::string::npos ? dotted : dotted.substr(last + 1);
  space_ = last == std::string::npos ? std::string() : script_space(dotted.substr(0, last));
  full_ = space_.empty() ? name_ : space_ + "." + name_;
}

const Member* TypeInfo::find(std::string_view name) const {
  // Relies on all_ being sorted by name. The search yields the first name not below the wanted
  // one, hence the equality test after it.
  auto it = std::lower_bound(all_.begin(), all_.end(), name,
                             [](const Member* m, std::string_view n) { return m->name < n; });
  return it != all_.end() && (*it)->name == name ? *it : nullptr;
}

}  // namespace reflect
