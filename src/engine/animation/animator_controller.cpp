/*
 * Finds states and parameters in controller data by text or by hash, where the first match in list
 * order wins and -1 means none.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>

namespace engine {

int32_t animator_hash(std::string_view name) {
  // CRC-32 (the zip polynomial): stable, cheap, and spread well enough for names.
  uint32_t crc = 0xffffffffu;
  for (const char ch : name) {
    crc ^= static_cast<uint8_t>(ch);
    // The mask is all ones when the low bit is set and zero otherwise, which applies the
    // polynomial without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return static_cast<int32_t>(~crc);
}

int AnimatorLayer::find(std::string_view wanted) const {
  for (size_t i = 0; i < states.size(); ++i) {
    const std::string& n = states[i].name;
    // For layer "Base" and state "Run", "Base.Run" has 4 + 1 + 3 characters. The size test comes
    // first and keeps the index of the dot in range.
    const bool full = wanted.size() == name.size() + 1 + n.size() && wanted.substr(0, name.size()) == name &&
                      wanted[name.size()] == '.' && wanted.substr(name.size() + 1) == n;
    if (n == wanted || full) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorLayer::find(int32_t hash) const {
  for (size_t i = 0; i < states.size(); ++i) {
    // Either hash will do, as either form of the name does above.
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
  }
  return -1;
}

std::vector<reflect::Ref<AnimationClip>> RuntimeAnimatorController::animationClips() const {
  std::vector<reflect::Ref<AnimationClip>> out;
  for (const auto& layer : layers) {
    for (const auto& state : layer.states) {
      // Each clip is listed once, in order of first use; states without one are skipped.
      if (state.clip && std::find(out.begin(), out.end(), state.clip) == out.end()) out.push_back(state.clip);
    }
  }
  return out;
}

int RuntimeAnimatorController::parameter(std::string_view wanted) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == wanted) return static_cast<int>(i);
  }
  return -1;
}

int RuntimeAnimatorController::parameter(int32_t hash) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].nameHash == hash) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
