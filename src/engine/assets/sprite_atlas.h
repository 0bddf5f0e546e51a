#pragma once
// Sprite atlases: sprites packed together and found by name. An atlas that is not included in the
// build is bound late: the sprites it packs show nothing until the application hands the atlas over,
// when the engine asks for it by tag (the atlas's file name without extension). The source format
// (".spriteatlas") is in docs/content.md.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/texture.h"
#include "reflect/delegate.h"
#include "reflect/object.h"

namespace engine {

class SpriteAtlas : public reflect::Object {
 public:
  std::string name;

  int32_t spriteCount() const { return static_cast<int32_t>(sprites_.size()); }
  /// The atlas's sprite of that name, ignoring case, or none.
  reflect::Ref<Sprite> GetSprite(const std::string& name) const;
  /// In name order.
  std::vector<reflect::Ref<Sprite>> GetSprites() const;
  /// Whether the atlas packs a sprite of this sprite's name.
  bool CanBindTo(const reflect::Ref<Sprite>& sprite) const;

  /// A later sprite of the same name replaces the earlier one.
  void add(reflect::Ref<Sprite> sprite);

 private:
  std::map<std::string, reflect::Ref<Sprite>> sprites_;  ///< by lower-cased name
};

/// The binding of late-bound atlases. Main thread only.
class SpriteAtlasManager {
 public:
  using AtlasCallback = reflect::Delegate<void(reflect::Ref<SpriteAtlas>)>;

  /// Raised with a tag and a callback when a sprite that a late-bound atlas of that tag packs is
  /// made and no bound atlas holds it. A handler may answer inside the call, later, or never; every
  /// answer binds the sprites of its tag that wait and the atlas holds, and one that comes after
  /// the tag is bound changes nothing already shown.
  static inline reflect::Multicast<std::string, AtlasCallback> atlasRequested;
  /// Raised once an atlas answers a request.
  static inline reflect::Multicast<reflect::Ref<SpriteAtlas>> atlasRegistered;

  /// The atlas that answered for the tag, or none.
  static reflect::Ref<SpriteAtlas> Bound(const std::string& tag);
  /// Called as a late-bound sprite is made: binds it at once when an atlas of one of its tags was
  /// handed over already, else keeps it waiting and asks for each tag.
  static void Attach(const reflect::Ref<Sprite>& sprite, const std::vector<std::string>& tags);
  /// Sprites made and not bound yet.
  static size_t WaitingCount();

 private:
  static void Answer(const std::string& tag, const reflect::Ref<SpriteAtlas>& atlas);
};

/// The ".spriteatlas" source, which the packer and the bundle reader share.
namespace sprite_atlas_format {

struct Source {
  /// False: the atlas is bound late.
  bool includeInBuild = true;
  /// Asset paths, lower-cased: a picture, or a folder whose pictures (at any depth) are packed.
  std::vector<std::string> packables;
};

/// Throws base::Failure (Parse) naming what is wrong.
Source parse(std::string_view json);
/// The pictures, sorted and once each, that the packables give among `pictures` (lower-case asset
/// paths). Throws base::Failure (NotFound) naming a packable that gives none.
std::vector<std::string> expand(const Source& source, const std::vector<std::string>& pictures);

}  // namespace sprite_atlas_format
}  // namespace engine
