/*
 * Reads a skeleton's JSON into flat lists that refer to each other by index, and prepares the
 * timelines for quick sampling. Names are resolved once, while reading, so posing needs no name
 * lookups. Each section may name only what an earlier one has listed, which fixes the order of
 * reading. Lengths and positions are multiplied by the file's scale here, and later code uses them
 * as they are. An animation can be sampled through its index tables only after index_timelines has
 * run.
 */
#include "engine/skeleton/skeleton_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/animation/animator_controller.h"
#include "engine/animation/json_fields.h"
#include "engine/log/log.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// Answers the first match or -1. The reader also finds duplicates with it: an entry just appended
// must find itself at the last place, so if the third bone's name is found at 0, it was used
// before.
template <class List>
int32_t index_of(const List& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

// "RRGGBB" or "RRGGBBAA", as the file writes colours.
Color hex_color(const JsonFields& f, std::string_view name) {
  const std::string text = f.text(name);
  const bool shaped = (text.size() == 6 || text.size() == 8) &&
                      std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(c) != 0; });
  if (!shaped) f.at(name).bad("a colour is written RRGGBB or RRGGBBAA");
  // Two hex digits per channel, with a missing alpha read as opaque: FF8000 gives 1, 128/255, 0
  // and 1. The check above makes sure that stoi gets only hex digits.
  const auto channel = [&](size_t at) {
    return at < text.size() ? static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.f : 1.f;
  };
  return {channel(0), channel(2), channel(4), channel(6)};
}

class Reader {
 public:
  Reader(SkeletonData& d, const AssetResolver& assets) : d_(d), assets_(assets) {}

  // Scale comes before everything it multiplies and the page size before the regions, whose
  // texture coordinates are divided by it. Slots look up bones and regions, and animations look up
  // bones, slots, regions and events.
  void read(const JsonFields& root, std::string_view file) {
    d_.name = root.text("name", std::filesystem::path(file).stem().string());
    d_.scale = root.number("scale", 1);
    glm::vec2 page(0);
    if (root.has("page")) {
      const JsonFields p = root.at("page");
      page = {p.number("width", 0), p.number("height", 0)};
      p.only({"width", "height"});
    }
    if (root.has("material") && assets_)
      d_.material = assets_(root.text("material"), "Material", reflect::type_of<Material>()).as<Material>();
    // A page size given in the file wins; if either side is missing or not positive, the
    // material's texture is measured instead.
    if (page.x <= 0 || page.y <= 0) page = page_of_material();
    root.each("bones", [&](const JsonFields& b) { bone(b); });
    if (d_.bones.empty()) root.at("bones").bad("a skeleton needs a bone");
    root.each("regions", [&](const JsonFields& r) { region(r, page); });
    root.each("slots", [&](const JsonFields& s) { slot(s); });
    root.each("events", [&](const JsonFields& e) { event(e); });
    root.each("animations", [&](const JsonFields& a) { animation(a); });
    root.only({"name", "scale", "page", "material", "bones", "regions", "slots", "events", "animations"});
  }

 private:
  glm::vec2 page_of_material() const {
    if (d_.material)
      if (auto texture = d_.material->GetTexture("_MainTex"))
        return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // Without a picture to measure (the packer's check), regions are read against a unit page.
    if (d_.material)
      Log::write(LogType::Warning,
                 fmt::format("skeleton '{}': the material has no picture and the file no page "
                             "size; regions are read against a page of 1 by 1",
                             d_.name));
    return {1, 1};
  }

  void bone(const JsonFields& b) {
    BoneData& bone = d_.bones.emplace_back();
    bone.name = b.text("name");
    if (index_of(d_.bones, bone.name) != static_cast<int32_t>(d_.bones.size()) - 1)
      b.at("name").bad("named twice");
    if (b.has("parent")) {
      // The new bone is already in the list, so one naming itself as parent is found at the last
      // place and refused like an unknown name. This keeps parents ahead of their children, which
      // the single pass of Skeleton::UpdateWorldTransform needs.
      bone.parent = index_of(d_.bones, b.text("parent"));
      if (bone.parent < 0 || bone.parent == static_cast<int32_t>(d_.bones.size()) - 1)
        b.at("parent").bad("no bone '" + b.text("parent") + "' listed before this one");
    }
    // Only the offset is a length; rotation and scale factors carry no unit and stay as written.
    bone.x = b.number("x", 0) * d_.scale;
    bone.y = b.number("y", 0) * d_.scale;
    bone.rotation = b.number("rotation", 0);
    bone.scaleX = b.number("scaleX", 1);
    bone.scaleY = b.number("scaleY", 1);
    b.only({"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
  }

  void region(const JsonFields& r, glm::vec2 page) {
    RegionAttachment& region = d_.regions.emplace_back();
    region.name = r.text("name");
    if (index_of(d_.regions, region.name) != static_cast<int32_t>(d_.regions.size()) - 1)
      r.at("name").bad("named twice");
    const auto& rect = r.field("rect");
    if (!rect.is_array() || rect.size() != 4 ||
        !std::all_of(rect.begin(), rect.end(), [](const auto& v) { return v.is_number(); }))
      r.at("rect").bad("[x, y, width, height] in page pixels is expected");
    // Holds x, y, width and height in pixels. On a page of 256 by 128, the rect [64, 32, 64, 32]
    // gives u from 0.25 to 0.5 and v from 0.5 to 0.75, stored as left, bottom, right, top.
    const glm::vec4 px(rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(),
                       rect[3].get<float>());
    // Pages are read top row first; texture coordinates count from the bottom.
    region.uv = {px.x / page.x, 1 - (px.y + px.w) / page.y, (px.x + px.z) / page.x, 1 - px.y / page.y};
    region.x = r.number("x", 0) * d_.scale;
    region.y = r.number("y", 0) * d_.scale;
    region.rotation = r.number("rotation", 0);
    // Without a size of its own, a region is as large as its pixels, times the scale.
    region.width = r.number("width", px.z) * d_.scale;
    region.height = r.number("height", px.w) * d_.scale;
    // Works out the corners from the fields set above, so it has to come after them.
    region.place();
    r.only({"name", "rect", "x", "y", "rotation", "width", "height"});
  }

  int32_t region_named(const JsonFields& f, std::string_view field) const {
    if (!f.has(field)) return -1;  // null (or left out): nothing shown
    const int32_t found = d_.FindRegion(f.text(field));
    if (found < 0) f.at(field).bad("no region '" + f.text(field) + "'");
    return found;
  }

  void slot(const JsonFields& s) {
    SlotData& slot = d_.slots.emplace_back();
    slot.name = s.text("name");
    if (index_of(d_.slots, slot.name) != static_cast<int32_t>(d_.slots.size()) - 1)
      s.at("name").bad("named twice");
    slot.bone = d_.FindBone(s.text("bone"));
    if (slot.bone < 0) s.at("bone").bad("no bone '" + s.text("bone") + "'");
    if (s.has("attachment")) slot.attachment = region_named(s, "attachment");
    if (s.has("color")) slot.color = hex_color(s, "color");
    s.only({"name", "bone", "attachment", "color"});
  }

  void event(const JsonFields& e) {
    EventData& event = d_.events.emplace_back();
    event.name = e.text("name");
    if (index_of(d_.events, event.name) != static_cast<int32_t>(d_.events.size()) - 1)
      e.at("name").bad("named twice");
    event.intValue = static_cast<int32_t>(e.integer("int", 0));
    event.floatValue = e.number("float", 0);
    event.stringValue = e.text("string", "");
    e.only({"name", "int", "float", "string"});
  }

  // Keys of one timeline, in time order; `value` reads one key's values. Answers the last key's time.
  template <class Value>
  float keys(const JsonFields& owner, std::string_view list, Timeline& t, const Value& value) {
    // Below any allowed time, so a first key at 0 passes. Two keys may share a time: 0, 0.5, 0.5
    // is accepted, but 0.5 followed by 0.2 is refused.
    float last = -1;
    owner.each(list, [&](const JsonFields& k) {
      const float time = k.number("time", 0);
      if (time < 0 || time < last) k.at("time").bad("keys go forward in time from 0");
      last = time;
      // For attachments this call also appends the region index, just before add_key appends the
      // time, so both lists keep the same numbering.
      const glm::vec4 values = value(k);
      const std::string curve = k.text("curve", "linear");
      if (curve != "linear" && curve != "stepped") k.at("curve").bad("\"linear\" or \"stepped\" is expected");
      t.add_key(time, values, curve == "stepped" ? CurveKind::Stepped : CurveKind::Linear);
    });
    if (t.size() == 0) owner.at(list).bad("a timeline needs a key");
    return last;
  }

  void animation(const JsonFields& a) {
    SkeletonAnimationData& anim = d_.animations.emplace_back();
    anim.name = a.text("name");
    if (index_of(d_.animations, anim.name) != static_cast<int32_t>(d_.animations.size()) - 1)
      a.at("name").bad("named twice");
    // SkeletonAnimator compares this with the hash of the animator's current state.
    anim.nameHash = animator_hash(anim.name);
    // The latest time of any key or event, used as the duration when the file gives none.
    float end = 0;
    a.each("bones", [&](const JsonFields& b) {
      const int32_t bone = d_.FindBone(b.text("bone"));
      if (bone < 0) b.at("bone").bad("no bone '" + b.text("bone") + "'");
      // Adds a timeline only for a list that is there. `fx` and `fy` stand in for an axis a key
      // leaves out: 0 for a translation, 1 for a scale. `scale` converts translations to the
      // data's units and is 1 for the other kinds.
      const auto add = [&](std::string_view list, Timeline::Kind kind, float fx, float fy, float scale) {
        if (!b.has(list)) return;
        Timeline& t = anim.timelines.emplace_back();
        // The kind has to be set before the first key, because add_key takes the number of values
        // per key from it.
        t.kind = kind;
        t.target = bone;
        end = std::max(end, keys(b, list, t, [&](const JsonFields& k) {
                         if (kind == Timeline::Kind::Rotate) {
                           const glm::vec4 angle(k.number("angle", 0), 0, 0, 0);
                           k.only({"time", "curve", "angle"});
                           return angle;
                         }
                         const glm::vec4 at(k.number("x", fx) * scale, k.number("y", fy) * scale, 0, 0);
                         k.only({"time", "curve", "x", "y"});
                         return at;
                       }));
      };
      add("rotate", Timeline::Kind::Rotate, 0, 0, 1);
      add("translate", Timeline::Kind::Translate, 0, 0, d_.scale);
      add("scale", Timeline::Kind::Scale, 1, 1, 1);
      b.only({"bone", "rotate", "translate", "scale"});
    });
    a.each("slots", [&](const JsonFields& s) {
      const int32_t slot = d_.FindSlot(s.text("slot"));
      if (slot < 0) s.at("slot").bad("no slot '" + s.text("slot") + "'");
      if (s.has("attachment")) {
        Timeline& t = anim.timelines.emplace_back();
        t.kind = Timeline::Kind::Attachment;
        t.target = slot;
        end = std::max(end, keys(s, "attachment", t, [&](const JsonFields& k) {
                         // A key without a region stores -1, which empties the slot from that time
                         // on.
                         t.attachments.push_back(region_named(k, "name"));
                         k.only({"time", "curve", "name"});
                         return glm::vec4(0);
                       }));
      }
      if (s.has("color")) {
        Timeline& t = anim.timelines.emplace_back();
        t.kind = Timeline::Kind::Color;
        t.target = slot;
        end = std::max(end, keys(s, "color", t, [&](const JsonFields& k) {
                         const glm::vec4 colour = hex_color(k, "color").glm();
                         k.only({"time", "curve", "color"});
                         return colour;
                       }));
      }
      s.only({"slot", "attachment", "color"});
    });
    a.each("events", [&](const JsonFields& e) {
      EventKey& key = anim.events.emplace_back();
      key.time = e.number("time", 0);
      if (key.time < 0) e.at("time").bad("an event's time is not negative");
      key.event = index_of(d_.events, e.text("name"));
      if (key.event < 0) e.at("name").bad("no event '" + e.text("name") + "'");
      // The event's own values are the defaults, and a key overrides just those it writes.
      const EventData& data = d_.events[static_cast<size_t>(key.event)];
      key.intValue = static_cast<int32_t>(e.integer("int", data.intValue));
      key.floatValue = e.number("float", data.floatValue);
      key.stringValue = e.text("string", data.stringValue);
      end = std::max(end, key.time);
      e.only({"time", "name", "int", "float", "string"});
    });
    // The file may list events in any order; those at the same time keep the order they were
    // written in.
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
    // Sorts the timelines and records their positions, so it must follow the last one added.
    anim.index_timelines();
    // A written duration wins, even when it is shorter than the last key.
    anim.duration = a.number("duration", end);
    if (anim.duration < 0) a.at("duration").bad("a duration is not negative");
    a.only({"name", "duration", "bones", "slots", "events"});
  }

  SkeletonData& d_;
  const AssetResolver& assets_;
};

}  // namespace

// Half the width along the region's turned x axis and half the height along its y axis give the
// corners, counter-clockwise from the lower left. At the origin, unturned and 4 by 2, they are
// (-2, -1), (2, -1), (2, 1) and (-2, 1). SkeletonQuads::build assigns texture coordinates in the
// same order.
void RegionAttachment::place() {
  const float r = rotation * 3.14159265358979f / 180.f;
  const glm::vec2 along(std::cos(r) * width * 0.5f, std::sin(r) * width * 0.5f);
  const glm::vec2 across(-std::sin(r) * height * 0.5f, std::cos(r) * height * 0.5f);
  const glm::vec2 centre(x, y);
  corners = {centre - along - across, centre + along - across, centre + along + across,
             centre - along + across};
}

// Each key takes 1 + 2n floats in steps_: the time to the next key, its n values, and the change
// of each value up to the next key. With two values, (1, 2) at 0 and (4, 6) at 0.5 are stored as
// 0.5, 1, 2, 3, 4 and 0, 4, 6, 0, 0. Keys have to arrive in time order.
void Timeline::add_key(float time, glm::vec4 value, CurveKind curve) {
  const auto n = static_cast<size_t>(width(kind));
  if (!times_.empty()) {
    // The previous key learns where it goes.
    float* previous = steps_.data() + steps_.size() - (1 + 2 * n);
    previous[0] = time - times_.back();
    // The curve belongs to the key it was given with and shapes the stretch after it. A stepped
    // key keeps its changes at 0, so its values hold until the next key.
    if (last_curve_ == CurveKind::Linear)
      for (size_t i = 0; i < n; ++i) {
        const float by = value[static_cast<glm::length_t>(i)] - previous[1 + i];
        previous[1 + n + i] = kind == Kind::Rotate ? wrap_degrees(by) : by;  // the short way round
      }
  }
  // The newest key has no successor yet, so its time step and changes start at 0; the next call
  // fills them in.
  times_.push_back(time);
  steps_.push_back(0);
  for (size_t i = 0; i < n; ++i) steps_.push_back(value[static_cast<glm::length_t>(i)]);
  steps_.insert(steps_.end(), n, 0.f);
  last_curve_ = curve;
}

// Finds the same key as key_at, but starts from the one found last time, which is cheap while time
// moves forward in small steps. A start that is out of range or later than `time`, or a jump of
// more than three keys, falls back to the search. With keys at 0, 1, 2 and 3, time 2.5 from key 0
// moves on to key 2.
int32_t Timeline::walk(float time, int32_t from) const {
  const int32_t n = size();
  if (from < -1 || from >= n || (from >= 0 && !(this->time(from) <= time))) return key_at(time);
  for (int step = 0; step < 4; ++step, ++from)
    if (from + 1 == n || time < this->time(from + 1)) return from;
  return key_at(time);
}

// The last key at or before `time`, or -1 ahead of the first. Of keys sharing a time the last one
// wins: for 0, 1, 1, 2 at time 1 the answer is 2.
int32_t Timeline::key_at(float time) const {
  return static_cast<int32_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) - 1;
}

void SkeletonAnimationData::index_timelines() {
  std::stable_sort(timelines.begin(), timelines.end(),
                   [](const Timeline& x, const Timeline& y) { return x.kind < y.kind; });
  // kinds_ comes to hold where each kind begins in the sorted list, with one more entry for the
  // end, so kind k runs from kinds_[k] up to kinds_[k + 1].
  kinds_.fill(timelines.size());
  // Going backwards leaves the lowest index of each kind in place.
  for (size_t i = timelines.size(); i-- > 0;) kinds_[static_cast<size_t>(timelines[i].kind)] = i;
  // A kind without timelines takes the start of the next one, which makes its range empty. If the
  // sorted kinds are 0, 0, 2, the starts are 0, 2, 2.
  for (size_t k = Timeline::kKinds; k-- > 0;) kinds_[k] = std::min(kinds_[k], kinds_[k + 1]);
  int32_t targets = 0;
  for (const Timeline& t : timelines) targets = std::max(targets, t.target + 1);
  // One row per target and one column per kind, with -1 where nothing is keyed. Bones and slots
  // share the rows, since the kind tells which of them a target means. The table ends at the
  // highest target used, so a larger index has no row.
  keyed_.assign(static_cast<size_t>(targets) * Timeline::kKinds, -1);
  for (size_t i = 0; i < timelines.size(); ++i)
    keyed_[static_cast<size_t>(timelines[i].target) * Timeline::kKinds +
           static_cast<size_t>(timelines[i].kind)] = static_cast<int32_t>(i);
}

// The pointer leads into `animations` and holds only as long as that list is not changed.
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view animation) const {
  const int32_t i = index_of(animations, animation);
  return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

const EventData* SkeletonData::FindEvent(std::string_view event) const {
  const int32_t i = index_of(events, event);
  return i < 0 ? nullptr : &events[static_cast<size_t>(i)];
}

int32_t SkeletonData::FindBone(std::string_view bone) const { return index_of(bones, bone); }
int32_t SkeletonData::FindSlot(std::string_view slot) const { return index_of(slots, slot); }
int32_t SkeletonData::FindRegion(std::string_view region) const { return index_of(regions, region); }

// A single shared animation without keys, built on first use.
const SkeletonAnimationData& SkeletonData::Empty() {
  static const SkeletonAnimationData empty = [] {
    SkeletonAnimationData a;
    a.name = "<empty>";
    a.nameHash = animator_hash(a.name);
    return a;
  }();
  return empty;
}

// An unknown name answers 0, the same as an animation without length.
float SkeletonData::GetDuration(const std::string& animation) const {
  const SkeletonAnimationData* found = FindAnimation(animation);
  return found ? found->duration : 0;
}

std::vector<std::string> SkeletonData::GetAnimationNames() const {
  std::vector<std::string> names;
  for (const auto& a : animations) names.push_back(a.name);
  return names;
}

reflect::Ref<SkeletonData> load_skeleton_data(const nlohmann::ordered_json& json, std::string_view file,
                                              const AssetResolver& assets) {
  const JsonFields root(json, file);
  auto data = reflect::make<SkeletonData>();
  Reader(*data, assets).read(root, file);
  return data;
}

reflect::Ref<SkeletonData> load_skeleton_data(std::string_view text, std::string_view file,
                                              const AssetResolver& assets) {
  return load_skeleton_data(parse_asset_json(text, file), file, assets);
}

}  // namespace engine

VUSK_CLASS(engine::SkeletonData, reflect::Object) {
  // The bones, slots, regions and animations themselves are not registered; through reflection,
  // animations are reached by name with the two methods.
  type.field("name", &Self::name);
  type.field("material", &Self::material);
  type.field("scale", &Self::scale);
  type.method("GetDuration", &Self::GetDuration);
  type.method("GetAnimationNames", &Self::GetAnimationNames);
}
