#pragma once
// A mixer asset: a tree of groups by path ("Master/Music0"), each a bus of the engine's mixer with a
// volume in decibels and an optional compressor, and the parameters it exposes by name.
#include <string>
#include <vector>

#include "reflect/object.h"

namespace engine {

class AudioMixer;

/// What a parameter drives.
struct AudioMixerParameter {
  using IsReflectedValue = void;
  std::string name;
  std::string group;              ///< its group's path
  std::string target = "volume";  ///< "volume" (dB) or "threshold" (the compressor's, dB)
  float value = 0;                ///< at load
};

struct AudioMixerCompressor {
  using IsReflectedValue = void;
  std::string group;
  float threshold = 0;  ///< dB
  float ratio = 4;
  float attack = 10;    ///< ms
  float release = 100;  ///< ms
};

/// One group of a mixer. Lives as long as its mixer holds it; reads its mixer as none after that.
class AudioMixerGroup : public reflect::Object {
 public:
  std::string name;  ///< the last part of the path
  std::string path;
  reflect::Ref<AudioMixer> audioMixer() const;
  /// The engine bus sounds routed here mix into; -1 once the mixer is gone.
  int bus() const { return bus_; }

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;
  int bus_ = -1;
};

/// `{"fields": {"groups": ["Master", "Master/Sound"], "parameters": [{"name": "volume", "group":
/// "Master/Sound"}], "compressors": [{"group": "Master", "threshold": -6}]}}`. A group's parent is the
/// path before its last "/", which must be listed before it; a group without one mixes to the output.
/// The buses are made on first use, so that the fields are read first.
class AudioMixer : public reflect::Object {
 public:
  AudioMixer();
  ~AudioMixer() override;

  std::string name;
  std::vector<std::string> groups;
  std::vector<AudioMixerParameter> parameters;
  std::vector<AudioMixerCompressor> compressors;

  /// False for an unknown or empty name.
  bool SetFloat(const std::string& name, float value);
  bool GetFloat(const std::string& name, float& value);
  /// Groups whose path is `subPath` or ends in "/" + `subPath`; every group for "".
  std::vector<reflect::Ref<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath);
  /// The group at exactly `path`, or none.
  reflect::Ref<AudioMixerGroup> group(const std::string& path);

 protected:
  void on_destroyed() override;

 private:
  void build();
  void drop_buses();
  const AudioMixerParameter* find(const std::string& name) const;
  int bus_of(const std::string& path);

  bool built_ = false;
  std::vector<reflect::Ref<AudioMixerGroup>> made_;
};

}  // namespace engine
