/*
 * Turns a mixer's listed groups into buses of the audio engine, and sets and reads their volumes
 * and compressor thresholds by parameter name. The work is put off: SetFloat, GetFloat,
 * FindMatchingGroups and group first run build, which makes the buses, then applies compressors,
 * then the parameters' start values. made_ holds the groups made, and bus_of turns a path into a
 * bus number. When the mixer goes, its buses return to the engine.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/audio/audio_engine.h"
#include "engine/log/log.h"
#include "reflect/builder.h"

namespace engine {

reflect::Ref<AudioMixer> AudioMixerGroup::audioMixer() const { return reflect::Ref<AudioMixer>(mixer_); }

// The engine is made first so that it outlives every mixer, one held by a static too: a mixer gives
// its buses back when it goes.
AudioMixer::AudioMixer() { AudioEngine::instance(); }

AudioMixer::~AudioMixer() { drop_buses(); }

void AudioMixer::on_destroyed() {
  drop_buses();
  reflect::Object::on_destroyed();
}

// Runs from on_destroyed and again from the destructor, where made_ is then empty. Other
// references may keep a group alive longer than the mixer, so its raw mixer_ pointer is cleared
// here.
void AudioMixer::drop_buses() {
  for (const auto& group : made_) {
    if (group->bus_ >= 0) AudioEngine::instance().remove_bus(group->bus_);
    group->bus_ = -1;
    group->mixer_ = nullptr;
  }
  made_.clear();
}

void AudioMixer::build() {
  if (built_) return;
  // Set before the work, because group and SetFloat below call build again and would otherwise
  // recurse without end.
  built_ = true;
  AudioEngine& engine = AudioEngine::instance();
  for (const std::string& path : groups) {
    // Skips a path listed twice, which would take a second bus.
    if (path.empty() || group(path)) continue;
    // "Master/Music/Drums" mixes into the bus of "Master/Music" and is named "Drums". A parent not
    // made yet reads as the output.
    const size_t slash = path.rfind('/');
    const int parent = slash == std::string::npos ? AudioEngine::kOutput : bus_of(path.substr(0, slash));
    auto made = reflect::make<AudioMixerGroup>();
    made->path = path;
    made->name = slash == std::string::npos ? path : path.substr(slash + 1);
    made->mixer_ = this;
    made->bus_ = engine.add_bus(parent);
    if (made->bus_ < 0) Log::write(LogType::Warning, "mixer " + name + ": no bus left for " + path);
    // A group that got no bus is kept too: it can be found, but SetFloat and GetFloat return false
    // for its parameters.
    made_.push_back(made);
  }
  for (const AudioMixerCompressor& c : compressors) {
    const int bus = bus_of(c.group);
    if (bus >= 0) engine.set_compressor(bus, {c.threshold, c.ratio, c.attack, c.release});
  }
  // Comes after the compressors, so that a "threshold" parameter replaces the value given with the
  // compressor.
  for (const AudioMixerParameter& p : parameters) SetFloat(p.name, p.value);
}

int AudioMixer::bus_of(const std::string& path) {
  for (const auto& g : made_)
    if (g->path == path) return g->bus_;
  return AudioEngine::kOutput;
}

const AudioMixerParameter* AudioMixer::find(const std::string& wanted) const {
  if (wanted.empty()) return nullptr;
  for (const AudioMixerParameter& p : parameters)
    if (p.name == wanted) return &p;
  return nullptr;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
  build();
  const AudioMixerParameter* p = find(parameter);
  if (!p) return false;
  const int bus = bus_of(p->group);
  if (bus < 0) return false;
  // Any target other than "threshold" counts as volume, here and in GetFloat.
  if (p->target == "threshold")
    AudioEngine::instance().set_compressor_threshold(bus, value);
  else
    AudioEngine::instance().set_bus_volume(bus, value);
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) {
  build();
  const AudioMixerParameter* p = find(parameter);
  const int bus = p ? bus_of(p->group) : -1;
  if (bus < 0) return false;
  value = p->target == "threshold" ? AudioEngine::instance().compressor_threshold(bus)
                                   : AudioEngine::instance().bus_volume(bus);
  return true;
}

std::vector<reflect::Ref<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath) {
  build();
  std::vector<reflect::Ref<AudioMixerGroup>> found;
  for (const auto& g : made_) {
    const std::string& path = g->path;
    // "Sound" finds "Master/Sound" but not "Master/MySound", as a slash must stand before the
    // match. The size test comes first because the index below would wrap for an equal or shorter
    // path.
    if (subPath.empty() || path == subPath ||
        (path.size() > subPath.size() && path.ends_with(subPath) &&
         path[path.size() - subPath.size() - 1] == '/'))
      found.push_back(g);
  }
  return found;
}

reflect::Ref<AudioMixerGroup> AudioMixer::group(const std::string& path) {
  if (!built_) build();
  for (const auto& g : made_)
    if (g->path == path) return g;
  return {};
}

}  // namespace engine

VUSK_CLASS(engine::AudioMixerParameter, void) {
  type.constructor<>();
  type.field("name", &Self::name);
  type.field("group", &Self::group);
  type.field("target", &Self::target);
  type.field("value", &Self::value);
}

VUSK_CLASS(engine::AudioMixerCompressor, void) {
  type.constructor<>();
  type.field("group", &Self::group);
  type.field("threshold", &Self::threshold);
  type.field("ratio", &Self::ratio);
  type.field("attack", &Self::attack);
  type.field("release", &Self::release);
}

// No constructor is registered here: build makes the groups and gives them their path and bus.
VUSK_CLASS(engine::AudioMixerGroup, reflect::Object) {
  type.field("name", &Self::name);
  type.field("path", &Self::path);
  type.property("audioMixer", &Self::audioMixer);
}

VUSK_CLASS(engine::AudioMixer, reflect::Object) {
  type.constructor<>();
  type.field("name", &Self::name);
  type.field("groups", &Self::groups);
  type.field("parameters", &Self::parameters);
  type.field("compressors", &Self::compressors);
  type.method("SetFloat", &Self::SetFloat);
  type.method("GetFloat", &Self::GetFloat);
  type.method("FindMatchingGroups", &Self::FindMatchingGroups);
}
