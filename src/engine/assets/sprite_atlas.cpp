/*
 * Keeps an atlas's sprites under lower-cased names and ties late-bound sprites to the atlases that
 * pack them. Attach binds a sprite at once or queues it and raises atlasRequested; the callback it
 * passes leads to Answer, which records the atlas under its tag, binds what waits and raises
 * atlasRegistered. The bound atlases and the queue are one process-wide state with no lock. Apart
 * from that, parse reads an atlas source and expand turns its packables into picture paths.
 */
#include "engine/assets/sprite_atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <unordered_map>

#include "base/failure.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/assets/bundle_format.h"
#include "engine/log/log.h"
#include "reflect/builder.h"

namespace engine {

using reflect::Ref;

Ref<Sprite> SpriteAtlas::GetSprite(const std::string& sprite_name) const {
  const auto found = sprites_.find(base::ascii_lower(sprite_name));
  return found == sprites_.end() ? Ref<Sprite>() : found->second;
}

std::vector<Ref<Sprite>> SpriteAtlas::GetSprites() const {
  std::vector<Ref<Sprite>> all;
  all.reserve(sprites_.size());
  for (const auto& [key, sprite] : sprites_) all.push_back(sprite);
  return all;
}

bool SpriteAtlas::CanBindTo(const Ref<Sprite>& sprite) const {
  // The match is by name alone, so a different sprite object of the same name counts too.
  return sprite && sprites_.count(base::ascii_lower(sprite->name)) != 0;
}

void SpriteAtlas::add(Ref<Sprite> sprite) {
  if (!sprite) return;
  // The key is fixed here, before the sprite is moved: renaming the sprite later does not move it
  // in the map.
  std::string key = base::ascii_lower(sprite->name);
  sprites_[std::move(key)] = std::move(sprite);
}

namespace {

struct Waiting {
  Ref<Sprite> sprite;
  std::vector<std::string> tags;
};

struct Bindings {
  std::unordered_map<std::string, Ref<SpriteAtlas>> bound;
  std::vector<Waiting> waiting;
};

Bindings& bindings() {
  static Bindings state;
  return state;
}

// The sprite shows the atlas's picture from here on.
bool bind(Sprite& sprite, const SpriteAtlas& atlas) {
  // Only the texture and the rect are taken over; the border and pixelsPerUnit stay the sprite's
  // own.
  const Ref<Sprite> packed = atlas.GetSprite(sprite.name);
  if (!packed) return false;
  sprite.texture = packed->texture;
  sprite.rect = packed->rect;
  return true;
}

}  // namespace

Ref<SpriteAtlas> SpriteAtlasManager::Bound(const std::string& tag) {
  const auto& bound = bindings().bound;
  const auto found = bound.find(tag);
  return found == bound.end() ? Ref<SpriteAtlas>() : found->second;
}

void SpriteAtlasManager::Attach(const Ref<Sprite>& sprite, const std::vector<std::string>& tags) {
  if (!sprite || tags.empty()) return;
  // Tag order decides: the first tag whose bound atlas holds the sprite's name wins.
  for (const std::string& tag : tags)
    if (const Ref<SpriteAtlas> atlas = Bound(tag); atlas && bind(*sprite, *atlas)) return;
  bindings().waiting.push_back({sprite, tags});
  // A handler may answer inside the request, which binds the sprite just queued.
  for (const std::string& tag : tags) {
    // Looked up afresh for each tag, since a handler for an earlier one may have answered for this
    // one too. A tag whose atlas is bound but lacks the sprite is not asked for again.
    if (Bound(tag)) continue;
    // The tag is captured by copy because the handler may keep the callback and call it long after
    // this returns.
    atlasRequested(tag, AtlasCallback::from([tag](Ref<SpriteAtlas> atlas) { Answer(tag, atlas); }));
  }
}

size_t SpriteAtlasManager::WaitingCount() { return bindings().waiting.size(); }

void SpriteAtlasManager::Answer(const std::string& tag, const Ref<SpriteAtlas>& atlas) {
  // A refused answer changes nothing: the tag stays unbound and its sprites go on waiting.
  if (!atlas || atlas->destroyed()) {
    Log::write(LogType::Warning, "SpriteAtlasManager: the answer for '" + tag + "' holds no atlas");
    return;
  }
  Bindings& state = bindings();
  // emplace keeps an earlier atlas for the tag, so Bound goes on returning the first answer, while
  // the sprites still waiting are tried against the new one.
  state.bound.emplace(tag, atlas);
  std::erase_if(state.waiting, [&](const Waiting& w) {
    if (w.sprite->destroyed()) return true;
    // The tag is compared first because bind writes to the sprite. A sprite waiting for "ui" and
    // "fx" leaves the queue on an answer for "fx" that holds its name, and stays if the atlas
    // lacks it.
    return std::find(w.tags.begin(), w.tags.end(), tag) != w.tags.end() && bind(*w.sprite, *atlas);
  });
  // Raised last, so handlers find the atlas bound and the queue already trimmed.
  atlasRegistered(atlas);
}

namespace sprite_atlas_format {

Source parse(std::string_view json) {
  const base::Json root = base::parse_json(json, true);
  if (!root.is_object()) base::fail(base::FailureKind::Parse, "a sprite atlas is an object");
  Source source;
  // A missing 'packables' or an item that is not a string throws the JSON library's own exception,
  // which is turned into a Parse failure below.
  try {
    source.includeInBuild = root.value("includeInBuild", true);
    const base::Json& packables = root.at("packables");
    if (!packables.is_array()) base::fail(base::FailureKind::Parse, "'packables' is a list of asset paths");
    for (const base::Json& item : packables) {
      // "UI/Icons/" becomes "ui/icons"; a lone "/" becomes empty and is refused.
      std::string path = base::ascii_lower(item.get<std::string>());
      while (path.ends_with('/')) path.pop_back();
      if (path.empty()) base::fail(base::FailureKind::Parse, "an empty packable");
      source.packables.push_back(std::move(path));
    }
  } catch (const nlohmann::json::exception& e) {
    base::fail(base::FailureKind::Parse, "sprite atlas: {}", e.what());
  }
  return source;
}

std::vector<std::string> expand(const Source& source, const std::vector<std::string>& pictures) {
  std::set<std::string> packed;
  for (const std::string& packable : source.packables) {
    bool given = false;
    for (const std::string& picture : pictures) {
      if (bundle_format::kind_for_path(picture) != AssetKind::Texture) continue;
      // The slash test keeps a folder from matching by mere prefix: "ui/icon" takes
      // "ui/icon/a.png" but not "ui/icons/b.png". The size test keeps the index in range.
      if (picture == packable || (picture.size() > packable.size() && picture.starts_with(packable) &&
                                  picture[packable.size()] == '/')) {
        packed.insert(picture);
        // Set even when another packable gave the picture already, so overlapping packables are no
        // error.
        given = true;
      }
    }
    if (!given) base::fail(base::FailureKind::NotFound, "packable '{}' gives no picture", packable);
  }
  return {packed.begin(), packed.end()};
}

}  // namespace sprite_atlas_format
}  // namespace engine

VUSK_CLASS(engine::SpriteAtlas, reflect::Object) {
  type.field("name", &Self::name);
  type.property("spriteCount", &Self::spriteCount);
  type.method("GetSprite", &Self::GetSprite);
  type.method("GetSprites", &Self::GetSprites);
  type.method("CanBindTo", &Self::CanBindTo);
}

VUSK_CLASS(engine::SpriteAtlasManager, void) { type.method("Bound", &engine::SpriteAtlasManager::Bound); }
