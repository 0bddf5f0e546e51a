/*
 * Dispatches on the entry's kind and fills a finished object, a parsed JSON tree or a failure
 * text. The picture, sound, movie and font decoders answer with an empty reference for bytes they
 * cannot use, which becomes a fixed message here. Exceptions from any case end in the same
 * `failure` string, so the caller has one place to look for both sorts of error.
 */
#include "engine/assets/prepared_asset.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "base/json.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/model.h"
#include "engine/text/font.h"
#include "engine/video/video_clip.h"

namespace engine {

PreparedAsset prepare_asset(std::string_view path, const bundle_format::Entry& entry) {
  PreparedAsset prepared;
  try {
    const std::string_view text = base::as_text(entry.bytes);
    switch (entry.kind) {
      case AssetKind::Text:
        prepared.object = reflect::make<TextAsset>(entry.bytes);
        break;
      case AssetKind::Template:
      case AssetKind::Material:
      case AssetKind::Data:
      case AssetKind::AnimationClip:
      case AssetKind::AnimatorController:
      case AssetKind::Skeleton:
      case AssetKind::Timeline:
      case AssetKind::AudioMixer:
      case AssetKind::PhysicMaterial:
        // Only the parsing happens here; whatever the parser throws on malformed text lands in the
        // catch below.
        prepared.json = std::make_shared<const base::Json>(base::parse_json(text));
        break;
      case AssetKind::Texture: {
        auto texture = Texture2D::decode(base::ByteView(entry.bytes));
        // Tested before the name is set, which would dereference an empty reference.
        if (!texture) {
          prepared.failure = "not a PNG or JPEG picture";
          break;
        }
        // Only the last extension goes: "ui/star.big.png" is named "star.big".
        texture->name = std::filesystem::path(path).stem().string();
        prepared.object = texture;
        break;
      }
      case AssetKind::AudioClip:
        prepared.object =
            AudioClip::parse(base::ByteView(entry.bytes), std::filesystem::path(path).stem().string());
        if (!prepared.object) prepared.failure = "not a WAV, Ogg Vorbis or Ogg Opus sound";
        break;
      case AssetKind::VideoClip:
        prepared.object =
            VideoClip::parse(base::ByteView(entry.bytes), std::filesystem::path(path).stem().string());
        if (!prepared.object) prepared.failure = "not an MP4 movie with a video track";
        break;
      case AssetKind::Font:
        // A collection (.ttc) gives its first face, as a font file opened by path does.
        prepared.object = Font::from_bytes(entry.bytes, std::filesystem::path(path).stem().string());
        if (!prepared.object) prepared.failure = "not a TrueType or OpenType font";
        break;
      case AssetKind::Model:
        prepared.object =
            Model::parse(base::ByteView(entry.bytes), std::filesystem::path(path).stem().string());
        break;
      case AssetKind::Manifest:
        prepared.object = AssetBundleManifest::parse(text);
        break;
      // Object, json and failure all stay empty for these two kinds, so an empty result is not an
      // error in itself.
      case AssetKind::Scene:        // not an object
      case AssetKind::SpriteAtlas:  // a short list: its pictures are the heavy part, prepared on their own
        break;
    }
  } catch (const std::exception& e) {
    // A throw comes before the assignment to `object` or `json` completes, so the result carries
    // the message alone.
    prepared.failure = e.what();
  }
  return prepared;
}

}  // namespace engine
