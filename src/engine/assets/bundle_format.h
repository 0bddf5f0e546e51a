#pragma once
// The bundle file: a zip of assets under their lower-cased paths plus an index of their kinds and
// references (docs/content.md). Decoding is pure, so it may run on any thread.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace engine {

enum class AssetKind {
  Text,
  Template,
  Material,
  Data,
  Texture,
  Manifest,
  Scene,
  SpriteAtlas,
  Model,
  AnimationClip,
  AnimatorController,
  AudioClip,
  AudioMixer,
  PhysicMaterial,
  VideoClip,
  Font,
  Skeleton,
  Timeline
};

namespace bundle_format {

inline constexpr std::string_view kIndexEntry = "bundle-index.json";
inline constexpr int kVersion = 1;
/// The manifest's asset name inside the manifest bundle.
inline constexpr std::string_view kManifestAsset = "assetbundlemanifest";

/// By file name: .prefab, .mat, .asset, .png/.jpg, .vello, .spriteatlas, .gltf/.glb, .anim, .controller,
/// .wav/.ogg/.opus, .mixer, .skeleton, .playable, .physicmaterial, .mp4, .ttf/.otf/.ttc, the manifest;
/// anything else is text or bytes.
AssetKind kind_for_path(std::string_view lower_path);
std::string_view kind_name(AssetKind kind);
std::optional<AssetKind> kind_from_name(std::string_view name);

struct Entry {
  AssetKind kind = AssetKind::Text;
  std::vector<std::string> dependencies;  ///< asset paths it refers to, lower case
  base::Bytes bytes;
  std::vector<std::string> atlases;  ///< the late-bound atlases that pack a picture, by tag
};

struct Contents {
  std::string name;
  std::map<std::string, Entry> assets;  ///< by lower-cased path
};

/// Reads the whole archive and checks every entry against its CRC, so that a damaged bundle fails
/// here rather than at a later load. Throws base::Failure (Parse) naming what is wrong.
Contents decode(base::ByteView bytes);
/// The archive for `contents`, byte for byte the same for the same contents.
base::Bytes encode(const Contents& contents);

}  // namespace bundle_format
}  // namespace engine
