/*
 * Converts bundle contents to and from a zip archive in memory: a JSON index with the format, the
 * bundle's name and its assets, plus one entry per asset under its path. Decoding checks the index
 * against the archive and throws at the first mismatch, so a caller gets whole contents or none.
 * It keeps its state in locals, which lets the asynchronous open run it on a background thread.
 * Both directions share one table of kind names; choosing a kind from a file extension is a
 * separate step that neither uses.
 */
#include "engine/assets/bundle_format.h"

#include <nlohmann/json.hpp>

#include <memory>

#include "base/failure.h"
#include "base/json.h"
#include "base/text.h"
#include "base/zip.h"

namespace engine::bundle_format {

namespace {

// These names are stored in bundles, so renaming one makes decode reject bundles that already use
// it. A kind left out of the table would be written as "text" and read back as Text.
constexpr std::pair<AssetKind, std::string_view> kKindNames[] = {
    {AssetKind::Text, "text"},
    {AssetKind::Template, "template"},
    {AssetKind::Material, "material"},
    {AssetKind::Data, "data"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Manifest, "manifest"},
    {AssetKind::Scene, "scene"},
    {AssetKind::SpriteAtlas, "spriteatlas"},
    {AssetKind::Model, "model"},
    {AssetKind::AnimationClip, "anim"},
    {AssetKind::AnimatorController, "controller"},
    {AssetKind::AudioClip, "audio"},
    {AssetKind::AudioMixer, "mixer"},
    {AssetKind::PhysicMaterial, "physicmaterial"},
    {AssetKind::VideoClip, "video"},
    {AssetKind::Font, "font"},
    {AssetKind::Skeleton, "skeleton"},
    {AssetKind::Timeline, "timeline"},
};

// The size test must come first: for "a" and ".mat" the subtraction would wrap around and substr
// would throw.
bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Zip dates are kept to two seconds from 1980 on; a fixed one makes packing repeatable.
const base::DateTime kEntryDate = base::DateTime::from_unix_milliseconds(946684800000);  // 2000-01-01

}  // namespace

// Matching is exact, so the path must already be lower case: "a.png" is a Texture, but "a.PNG"
// falls through to Text.
AssetKind kind_for_path(std::string_view path) {
  if (ends_with(path, ".prefab")) return AssetKind::Template;
  if (ends_with(path, ".mat")) return AssetKind::Material;
  if (ends_with(path, ".asset")) return AssetKind::Data;
  if (ends_with(path, ".vello")) return AssetKind::Scene;
  if (ends_with(path, ".png") || ends_with(path, ".jpg") || ends_with(path, ".jpeg"))
    return AssetKind::Texture;
  if (ends_with(path, ".spriteatlas")) return AssetKind::SpriteAtlas;
  if (ends_with(path, ".gltf") || ends_with(path, ".glb")) return AssetKind::Model;
  if (ends_with(path, ".anim")) return AssetKind::AnimationClip;
  if (ends_with(path, ".controller")) return AssetKind::AnimatorController;
  if (ends_with(path, ".wav") || ends_with(path, ".ogg") || ends_with(path, ".opus"))
    return AssetKind::AudioClip;
  if (ends_with(path, ".mixer")) return AssetKind::AudioMixer;
  if (ends_with(path, ".skeleton")) return AssetKind::Skeleton;
  if (ends_with(path, ".playable")) return AssetKind::Timeline;
  if (ends_with(path, ".physicmaterial")) return AssetKind::PhysicMaterial;
  if (ends_with(path, ".mp4")) return AssetKind::VideoClip;
  if (ends_with(path, ".ttf") || ends_with(path, ".otf") || ends_with(path, ".ttc")) return AssetKind::Font;
  // Compared with the whole path, not its ending, so a file of the same name in a folder does not
  // match.
  if (path == kManifestAsset) return AssetKind::Manifest;
  return AssetKind::Text;
}

std::string_view kind_name(AssetKind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "text";
}

// An unknown name gives nothing rather than Text, so that decode can refuse the bundle instead of
// loading an asset as the wrong kind.
std::optional<AssetKind> kind_from_name(std::string_view name) {
  for (const auto& [k, n] : kKindNames)
    if (n == name) return k;
  return std::nullopt;
}

// The bytes are copied into a shared buffer for the reader, so the caller's view need only last
// for this call.
Contents decode(base::ByteView bytes) {
  auto shared = std::make_shared<const base::Bytes>(bytes.begin(), bytes.end());
  base::ZipReader zip = base::ZipReader::open_memory(shared);
  if (!zip.find(kIndexEntry)) base::fail(base::FailureKind::Parse, "bundle: no {}", kIndexEntry);
  const base::Json index = base::parse_json(base::as_text(zip.read(kIndexEntry)));
  Contents contents;
  try {
    // A missing format counts as 0 here and shows as null in the message. An index that is not an
    // object, or a format that is not a number, throws from the JSON library and is turned into a
    // Parse failure below.
    if (index.value("format", 0) != kVersion)
      base::fail(base::FailureKind::Parse, "bundle: unknown format {}",
                 index.value("format", base::Json()).dump());
    contents.name = base::ascii_lower(index.at("name").get<std::string>());
    if (contents.name.empty()) base::fail(base::FailureKind::Parse, "bundle: no name");
    for (const base::Json& item : index.at("assets")) {
      // The lowered path is both the key in the contents and the name looked up in the archive.
      const std::string path = base::ascii_lower(item.at("path").get<std::string>());
      const auto kind = kind_from_name(item.at("kind").get<std::string>());
      if (!kind)
        base::fail(base::FailureKind::Parse, "bundle {}: asset '{}' of unknown kind", contents.name, path);
      // The bytes stay empty until the archive is known to hold the entry. Absent lists become
      // empty ones, and the names in them are kept as spelled, unlike the path.
      Entry entry{*kind,
                  item.value("dependencies", std::vector<std::string>()),
                  {},
                  item.value("atlases", std::vector<std::string>())};
      if (!zip.find(path))
        base::fail(base::FailureKind::Parse, "bundle {}: no entry '{}'", contents.name, path);
      entry.bytes = zip.read(path);
      // Paths that differ only in ASCII case collide here, such as "UI/a.png" and "ui/a.png".
      if (!contents.assets.emplace(path, std::move(entry)).second)
        base::fail(base::FailureKind::Parse, "bundle {}: asset '{}' listed twice", contents.name, path);
    }
  } catch (const nlohmann::json::exception& e) {
    base::fail(base::FailureKind::Parse, "bundle index: {}", e.what());
  }
  return contents;
}

base::Bytes encode(const Contents& contents) {
  base::Json assets = base::Json::array();
  for (const auto& [path, entry] : contents.assets) {
    base::Json item = {{"path", path}, {"kind", std::string(kind_name(entry.kind))}};
    // Empty lists are left out, which loses nothing because decode reads an absent list as empty.
    if (!entry.dependencies.empty()) item["dependencies"] = entry.dependencies;
    if (!entry.atlases.empty()) item["atlases"] = entry.atlases;
    assets.push_back(std::move(item));
  }
  const base::Json index = {{"format", kVersion}, {"name", contents.name}, {"assets", std::move(assets)}};
  base::ZipWriter zip = base::ZipWriter::to_memory();
  base::ZipEntryOptions options;
  options.modified = kEntryDate;
  zip.add(kIndexEntry, base::as_bytes(index.dump(1)), options);
  // Walks the same map the index was built from, so each listed path has the entry decode insists
  // on.
  for (const auto& [path, entry] : contents.assets) zip.add(path, base::ByteView(entry.bytes), options);
  return zip.finish();
}

}  // namespace engine::bundle_format
