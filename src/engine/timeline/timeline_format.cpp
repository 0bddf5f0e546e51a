// The ".playable" file: a duration and tracks of clips (docs/content.md).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/animation/json_fields.h"
#include "engine/log/log.h"
#include "engine/timeline/playable.h"
#include "reflect/registry.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

/// `{"exposed": "name"}` becomes the reference's own fields, so that the object loader sets it.
Json with_exposed_references(const Json& j) {
  // Walks the whole value and returns a changed copy. Only an object whose single member is a
  // string "exposed" is rewritten: {"target": {"exposed": "Door"}} becomes {"target":
  // {"exposedName": "Door"}}. With a second member beside it, or a value that is no string, the
  // object is copied member by member like others.
  if (j.is_object()) {
    if (j.size() == 1 && j.contains("exposed") && j.at("exposed").is_string())
      return Json{{"exposedName", j.at("exposed")}};
    Json out = Json::object();
    for (const auto& [key, value] : j.items()) out[key] = with_exposed_references(value);
    return out;
  }
  if (j.is_array()) {
    Json out = Json::array();
    for (const auto& item : j) out.push_back(with_exposed_references(item));
    return out;
  }
  return j;
}

/// Seconds as the file writes them: a clip that ends at the timeline's end must end there exactly.
double seconds(const JsonFields& c, std::string_view name, double fallback) {
  // An absent field takes the fallback, while a present one of the wrong kind is reported. The
  // value is read straight as a double, since a detour through float would move 0.1 to about
  // 0.1000000015 and a clip could then end just past its timeline.
  if (!c.has(name)) return fallback;
  const Json& value = c.field(name);
  if (!value.is_number()) c.at(name).bad("a number is expected");
  return value.get<double>();
}

// Reads the timing shared by clips of each type, then the part its track type calls for. Every
// case ends with its own list of accepted fields, so a new field must be added to the lists of the
// types that take it.
reflect::Ref<TimelineClip> read_clip(const JsonFields& c, TrackType type, std::string_view file,
                                     const AssetResolver& assets) {
  auto clip = reflect::make<TimelineClip>();
  clip->start = seconds(c, "start", 0);
  clip->duration = seconds(c, "duration", 0);
  clip->clipIn = seconds(c, "clipIn", 0);
  clip->timeScale = seconds(c, "timeScale", 1);
  // Zero passes both checks: a clip may start at 0 and may have no length.
  if (clip->start < 0) c.at("start").bad("a clip cannot start before 0");
  if (clip->duration < 0) c.at("duration").bad("a duration cannot be negative");
  switch (type) {
    case TrackType::Animation: {
      const std::string path = c.text("clip");
      // Without a resolver the clip is left unset and nothing is logged. With one, a missing
      // animation costs a warning and the timeline still loads.
      if (assets)
        clip->animationClip =
            assets(path, "AnimationClip", reflect::type_of<AnimationClip>()).as<AnimationClip>();
      if (!clip->animationClip && assets)
        Log::write(LogType::Warning, fmt::format("timeline '{}': misses animation clip '{}'", file, path));
      // The file's name wins, then the animation's own, then the path, so that a clip whose
      // animation is missing can still be recognised.
      clip->displayName = c.text("name", clip->animationClip ? clip->animationClip->name : path);
      c.only({"name", "start", "duration", "clipIn", "timeScale", "clip"});
      break;
    }
    case TrackType::Activation:
      clip->displayName = c.text("name", "Active");
      c.only({"name", "start", "duration", "clipIn", "timeScale"});
      break;
    case TrackType::Playable: {
      const Json& asset = c.field("asset");
      // Checked before loading, as the display name below falls back to the class name in "type".
      if (!asset.is_object() || !asset.contains("type"))
        c.at("asset").bad("a clip asset is {\"type\": class, \"fields\": {...}}");
      try {
        // Exposed references are rewritten before the object loader sees the fields. What it
        // throws is reported again at "asset", which tells the reader which clip failed.
        clip->asset = load_parsed_object(with_exposed_references(asset), reflect::type_of<PlayableAsset>(),
                                         file, assets)
                          .as<PlayableAsset>();
      } catch (const std::exception& e) {
        c.at("asset").bad(e.what());
      }
      clip->displayName = c.text("name", asset.at("type").get<std::string>());
      c.only({"name", "start", "duration", "clipIn", "timeScale", "asset"});
      break;
    }
  }
  return clip;
}

}  // namespace

reflect::Ref<TimelineAsset> load_timeline_asset(const Json& json, std::string_view file,
                                                const AssetResolver& assets) {
  reflect::Registry::get();
  const JsonFields root(json, file);
  auto timeline = reflect::make<TimelineAsset>();
  // Without a name, "cutscenes/intro.playable" is called "intro".
  timeline->name = root.text("name", std::filesystem::path(file).stem().string());
  double end = 0;
  root.each("tracks", [&](const JsonFields& t) {
    auto track = reflect::make<TrackAsset>();
    track->name = t.text("name");
    // Must be read before the clips, because read_clip() chooses its fields by it. A track without
    // a type is a Playable track.
    track->type = t.enumerated("type", TrackType::Playable);
    t.each("clips", [&](const JsonFields& c) {
      track->clips.push_back(read_clip(c, track->type, file, assets));
      end = std::max(end, track->clips.back()->end());
    });
    t.only({"name", "type", "clips"});
    timeline->tracks.push_back(track);
  });
  // Clips ending at 2.5 and 4 give a duration of 4 unless the file states one; a timeline without
  // clips gets 0.
  timeline->duration = seconds(root, "duration", end);
  root.only({"name", "duration", "tracks"});
  return timeline;
}

reflect::Ref<TimelineAsset> load_timeline_asset(std::string_view text, std::string_view file,
                                                const AssetResolver& assets) {
  return load_timeline_asset(parse_asset_json(text, file), file, assets);
}

}  // namespace engine
