// The ".anim" file: a clip's settings, its curves by binding and its events.
#include <nlohmann/json.hpp>

#include <filesystem>

#include "base/json.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/json_fields.h"
#include "engine/scene/json_stack.h"
#include "reflect/registry.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// Builds one curve from its JSON by pushing the keys on a JsonStack and converting them. The
// resolver handed to the stack does nothing but refuse, so a curve can't stand for another asset.
reflect::Ref<AnimationCurve> read_curve(const Json& keys, const JsonFields& at) {
  JsonStack stack([&](const Json&, const reflect::TypeInfo&) -> reflect::Object* {
    at.bad("a curve is written in place, not referred to");
  });
  // The pushed value becomes index 1, the one to_object reads below.
  stack.push(keys);
  try {
    reflect::Ref<AnimationCurve> curve(
        static_cast<AnimationCurve*>(stack.to_object(1, reflect::type_of<AnimationCurve>())));
    if (!curve) at.bad("a curve is needed");
    return curve;
  } catch (const base::Failure& e) {
    // Raises the failure again under this view, so that the message carries the file and a place
    // such as "curves[2].keys".
    at.bad(e.what());
  }
}

}  // namespace

reflect::Ref<AnimationClip> load_animation_clip(const Json& json, std::string_view file) {
  reflect::Registry::get();  // enumerations and classes are described from here on
  const JsonFields root(json, file);
  auto clip = reflect::make<AnimationClip>();
  // Without a "name" the clip takes the file's stem: "anims/walk.anim" gives "walk".
  clip->name = root.text("name", std::filesystem::path(file).stem().string());
  clip->set_length(root.number("length", 0));
  clip->frameRate = root.number("frameRate", 60);
  clip->wrapMode = root.enumerated("wrapMode", WrapMode::Default);
  clip->legacy = root.flag("legacy", false);
  root.each("curves", [&](const JsonFields& c) {
    const std::string property = c.text("property");
    if (property.empty()) c.bad("property is needed");
    // field() throws when "keys" is missing, while at() only builds the view that errors inside
    // the curve are reported on.
    clip->SetCurve(c.text("path", ""), c.text("type"), property, read_curve(c.field("keys"), c.at("keys")));
  });
  root.each("events", [&](const JsonFields& e) {
    auto event = reflect::make<AnimationEvent>();
    event->time = e.number("time", 0);
    event->functionName = e.text("functionName");
    event->stringParameter = e.text("stringParameter", "");
    event->floatParameter = e.number("floatParameter", 0);
    event->intParameter = static_cast<int32_t>(e.integer("intParameter", 0));
    clip->AddEvent(event);
  });
  // A setting read above must also be listed here, or files that use it are refused.
  root.only({"name", "length", "frameRate", "wrapMode", "legacy", "curves", "events"});
  return clip;
}

reflect::Ref<AnimationClip> load_animation_clip(std::string_view text, std::string_view file) {
  return load_animation_clip(parse_asset_json(text, file), file);
}

}  // namespace engine
