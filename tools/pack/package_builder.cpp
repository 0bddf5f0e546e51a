/*
 * Builds an application package out of one or more content folders. build_package merges the
 * folders into maps keyed by path, then fills a staging folder in a fixed order: plain package
 * files, the script archive, the bundles, the version and last the checksum list. The order
 * matters, because the bundles' digest covers what is staged by then and the checksum list covers
 * all below assetbundles/. Assets pass in memory through atlas packing, the sprite map and a trial
 * load before they are grouped into bundles.
 */
#include "package_builder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "base/digest.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "base/text.h"
#include "base/zip.h"
#include "checksum_list.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/bundle_format.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/sprite_atlas.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log/log.h"
#include "engine/physics/physic_material.h"
#include "engine/render/renderer.h"
#include "engine/scene/template_loader.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/timeline/playable.h"
#include "host/timing/client_version.h"
#include "script/runtime.h"

namespace pack {

namespace {

namespace fs = std::filesystem;
using engine::AssetKind;

constexpr const char* kScriptArchive = "assetbundles/assets/res/syncload/vusklua.assetbundle";
constexpr const char* kScriptPrefix = "assets/scripts/game/lua/";
constexpr const char* kRouteBundle = "assets/res/core/assetbundleroutedata.asset.assetbundle";
constexpr const char* kRouteAsset = "assets/res/core/assetbundleroutedata.asset";
constexpr const char* kManifestBundle = "assetbundles";

// Shaders travel in one bundle of their own, which the client opens before anything that draws with
// them, so that a patch can replace them as it replaces other content.
constexpr const char* kShaderBundle = "assets/res/shader.assetbundle";
constexpr const char* kShaderFolder = "assets/res/shader/";

// Lower-case, because it is compared with Asset::path; a source folder may supply this asset
// itself, and then none is generated.
constexpr const char* kSpriteMapAsset = "assets/res/ui/uiatlas_cn/spriteatlasmapasset.asset";
constexpr const char* kSpriteMapSource = "Assets/Res/UI/UIAtlas_CN/SpriteAtlasMapAsset.asset";

struct Source {
  fs::path file;
  std::string relative;  // as the source folder spells it
};

// Relative path (as key, lower-cased where lookups ignore case) to the file that wins.
using Files = std::map<std::string, Source>;

// A missing folder is skipped, as a source need not have every kind of content. With lower set,
// UI/Icon.png and ui/icon.png share one key, so a later source replaces an earlier file whatever
// its spelling.
void collect(const fs::path& root, bool lower, Files& files) {
  if (!base::folder_exists(root)) return;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    const std::string relative = fs::relative(item.path(), root).generic_string();
    files[lower ? base::ascii_lower(relative) : relative] = {item.path(), relative};
  }
}

bool ends_with(const std::string& text, const std::string& tail) {
  // The length test comes first because the unsigned subtraction would wrap around for a text
  // shorter than the tail.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

base::Bytes archive(const std::map<std::string, base::Bytes>& entries) {
  base::ZipWriter zip = base::ZipWriter::to_memory();
  base::ZipEntryOptions options;
  options.modified = base::DateTime::from_unix_milliseconds(946684800000);  // fixed, for repeatable bytes
  for (const auto& [name, bytes] : entries) zip.add(name, base::ByteView(bytes), options);
  return zip.finish();
}

void write(const fs::path& output, const std::string& relative, const base::Bytes& bytes) {
  const fs::path target = output / relative;
  base::create_folders(target.parent_path());
  base::write_file_atomic(target, base::ByteView(bytes));
}

// One packed file on its way into a bundle. path is the lower-case lookup key, while spelled
// supplies sprite and atlas names in the source's letter case.
struct Asset {
  std::string path;  // "assets/res/ui/prefab/loading.prefab"
  std::string bundle;
  engine::bundle_format::Entry entry;
  fs::path file;
  std::string spelled;  // "Assets/Res/UI/Prefab/Loading.prefab"; empty for what the packer writes
};

std::string stem(const std::string& path) { return fs::path(path).stem().string(); }

// Loads the asset as the client would, recording what it refers to; a reference that no packed
// asset answers is an error.
void check(Asset& asset, const std::map<std::string, Asset*>& by_path) {
  const std::string text(base::as_text(asset.entry.bytes));
  std::set<std::string> refs;
  // Handed to the loaders to answer references. It records the path and returns an empty
  // reference, so each asset is tested on its own; an unknown path throws, and the catch below
  // adds the name of the file being checked.
  const engine::AssetResolver resolver = [&](std::string_view path, std::string_view,
                                             const reflect::TypeInfo&) -> reflect::Ref<reflect::Object> {
    const std::string lower = base::ascii_lower(path);
    if (!by_path.count(lower))
      base::fail(base::FailureKind::NotFound, "refers to '{}', which no source folder holds",
                 std::string(path));
    refs.insert(lower);
    return {};
  };
  // Leaving here also keeps the dependencies from pack_atlases, which the assignment at the end
  // would replace with an empty list.
  if (asset.entry.kind == AssetKind::SpriteAtlas) return;  // its pictures are listed already
  // Missing assets are expected here: the resolver answers none for every reference.
  const engine::Log::Handler previous = engine::Log::handler();
  // The handler is shared by the whole process, so both the failing and the normal way out have to
  // put the previous one back.
  engine::Log::set_handler([](const engine::LogEntry&) {});
  try {
    if (asset.entry.kind == AssetKind::Template) engine::load_template(text, resolver)->destroy();
    if (asset.entry.kind == AssetKind::Material)
      engine::load_object(text, reflect::type_of<engine::Material>(), asset.path, resolver);
    if (asset.entry.kind == AssetKind::Data)
      engine::load_object(text, reflect::type_of<engine::DataAsset>(), asset.path, resolver);
    if (asset.entry.kind == AssetKind::AudioMixer)
      engine::load_object(text, reflect::type_of<engine::AudioMixer>(), asset.path, resolver);
    if (asset.entry.kind == AssetKind::PhysicMaterial)
      engine::load_object(text, reflect::type_of<engine::PhysicMaterial>(), asset.path, resolver);
    if (asset.entry.kind == AssetKind::Scene) engine::load_scene(engine::parse_scene(text), resolver);
    // Clips are loaded without the resolver, so they add no dependencies.
    if (asset.entry.kind == AssetKind::AnimationClip)
      engine::load_animation_clip(std::string_view(text), asset.path);
    if (asset.entry.kind == AssetKind::AnimatorController)
      engine::load_animator_controller(std::string_view(text), asset.path, resolver);
    if (asset.entry.kind == AssetKind::Skeleton)
      engine::load_skeleton_data(std::string_view(text), asset.path, resolver);
    if (asset.entry.kind == AssetKind::Timeline)
      engine::load_timeline_asset(std::string_view(text), asset.path, resolver);
  } catch (const std::exception& e) {
    engine::Log::set_handler(previous);
    base::fail(base::FailureKind::Parse, "{}: {}", asset.file.string(), e.what());
  }
  engine::Log::set_handler(previous);
  // The set makes the list sorted and free of duplicates. A kind with no branch above, such as a
  // texture, ends with an empty one.
  asset.entry.dependencies.assign(refs.begin(), refs.end());
}

// Bundles with their dependencies first, then by name; members of a cycle keep name order.
std::vector<std::string> manifest_order(const std::map<std::string, std::set<std::string>>& deps) {
  std::vector<std::string> order;
  std::set<std::string> placed, visiting;
  // Depth-first walk that appends a bundle after visiting its dependencies. If a needs c and b
  // needs nothing, the result is c, a, b. visiting holds the names on the current path, so a cycle
  // does not recurse forever.
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    if (placed.count(name) || !visiting.insert(name).second) return;
    // at() relies on every dependency having its own key, which build_bundles ensures by making an
    // entry for the bundle of each asset.
    for (const std::string& dep : deps.at(name)) visit(dep);
    visiting.erase(name);
    if (placed.insert(name).second) order.push_back(name);
  };
  for (const auto& [name, list] : deps) visit(name);
  return order;
}

// The bundle follows from the folder: assets/res/ui/prefab/loading.prefab goes into
// assets/res/ui/prefab.assetbundle, together with its neighbours there. The caller fills in file
// and spelled.
Asset make_asset(const std::string& path, base::Bytes bytes) {
  Asset asset;
  asset.path = path;
  asset.bundle = fs::path(path).parent_path().generic_string() + ".assetbundle";
  asset.entry.kind = engine::bundle_format::kind_for_path(path);
  asset.entry.bytes = std::move(bytes);
  return asset;
}

// Each atlas lists the pictures it packs as its dependencies, and a late-bound one tags them.
void pack_atlases(std::vector<Asset>& assets) {
  // All pictures are gathered first, since an atlas may come before its pictures in the list. The
  // pointers stay valid because the vector does not grow in this function.
  std::vector<std::string> pictures;
  std::map<std::string, Asset*> by_path;
  for (Asset& a : assets) {
    by_path[a.path] = &a;
    if (a.entry.kind == AssetKind::Texture) pictures.push_back(a.path);
  }
  for (Asset& atlas : assets) {
    if (atlas.entry.kind != AssetKind::SpriteAtlas) continue;
    engine::sprite_atlas_format::Source source;
    try {
      source = engine::sprite_atlas_format::parse(base::as_text(atlas.entry.bytes));
      atlas.entry.dependencies = engine::sprite_atlas_format::expand(source, pictures);
    } catch (const std::exception& e) {
      base::fail(base::FailureKind::Parse, "{}: {}", atlas.file.string(), e.what());
    }
    if (source.includeInBuild) continue;
    for (const std::string& picture : atlas.entry.dependencies) {
      auto& tags = by_path.at(picture)->entry.atlases;
      tags.push_back(stem(atlas.spelled));
      // Sorted after each addition, so the tags follow name order rather than the order in which
      // the atlases came.
      std::sort(tags.begin(), tags.end());
    }
  }
}

// Every picture an atlas packs or a "Sprites" folder holds, by its name; a name that two pictures
// share would leave one of them unreachable.
Asset sprite_map(const std::vector<Asset>& assets) {
  // Needs pack_atlases to have run, since the atlases' dependency lists tell which pictures they
  // pack.
  std::map<std::string, const Asset*> by_path;
  // A set of paths, so a picture that is both in an atlas and in a sprites folder counts once and
  // does not clash with itself.
  std::set<std::string> sprites;
  for (const Asset& a : assets) {
    by_path[a.path] = &a;
    if (a.entry.kind == AssetKind::SpriteAtlas)
      sprites.insert(a.entry.dependencies.begin(), a.entry.dependencies.end());
    // The path is lower-case, so Sprites matches in any spelling; the slashes rule out folders
    // such as oldsprites.
    if (a.entry.kind == AssetKind::Texture && ("/" + a.path).find("/sprites/") != std::string::npos)
      sprites.insert(a.path);
  }
  std::map<std::string, const Asset*> by_name;
  for (const std::string& path : sprites) {
    const Asset* picture = by_path.at(path);
    const auto [it, fresh] = by_name.emplace(stem(picture->spelled), picture);
    if (!fresh)
      base::fail(base::FailureKind::Argument, "sprite name '{}' is given by both {} and {}", it->first,
                 it->second->file.string(), picture->file.string());
  }
  base::Json map = base::Json::array();
  for (const auto& [name, picture] : by_name) map.push_back({{"name", name}, {"path", picture->spelled}});
  const base::Json asset = {{"type", "SpriteAtlasMapAsset"}, {"fields", {{"map", std::move(map)}}}};
  const std::string text = asset.dump(1);
  Asset out = make_asset(kSpriteMapAsset, base::Bytes(text.begin(), text.end()));
  out.file = kSpriteMapSource;
  return out;
}

// SHA-256 over the files written so far and the content bundles, each with its name: what the
// manifest and the route carry, so that both change whenever any content does.
std::string content_digest(const fs::path& output, const std::map<std::string, base::Bytes>& encoded) {
  // Starts from the encoded bundles, and emplace does not replace a name already there. A staged
  // file with a bundle's name is thus left out, just as the bundle will overwrite it later.
  std::map<std::string, base::Bytes> all = encoded;
  for (const auto& item : fs::recursive_directory_iterator(output))
    if (item.is_regular_file())
      all.emplace(fs::relative(item.path(), output).generic_string(), base::read_file_bytes(item.path()));
  base::Bytes stream;
  for (const auto& [name, bytes] : all) {
    // The name and the length, each closed by a zero byte, mark where one file ends and the next
    // starts. Without the length, content that looks like such a header could not be told from a
    // real one.
    const std::string head = name + '\0' + std::to_string(bytes.size()) + '\0';
    stream.insert(stream.end(), head.begin(), head.end());
    stream.insert(stream.end(), bytes.begin(), bytes.end());
  }
  return base::digest_hex(base::DigestKind::Sha256, base::ByteView(stream));
}

void build_bundles(const Files& files, const Files& shaders, const fs::path& output) {
  std::vector<Asset> assets;
  for (const auto& [relative, source] : shaders) {
    Asset asset = make_asset(kShaderFolder + relative, base::read_file_bytes(source.file));
    // Overrides the folder-based name, so shaders from subfolders end up in the same bundle as
    // well.
    asset.bundle = kShaderBundle;
    asset.file = source.file;
    asset.spelled = asset.path;
    assets.push_back(std::move(asset));
  }
  for (const auto& [relative, source] : files) {
    Asset asset = make_asset("assets/" + relative, base::read_file_bytes(source.file));
    if (asset.path == kRouteAsset)
      base::fail(base::FailureKind::Argument, "{}: the route data is written by the packer",
                 source.file.string());
    asset.file = source.file;
    asset.spelled = "Assets/" + source.relative;
    assets.push_back(std::move(asset));
  }
  // The atlas pass must come first, as sprite_map and check both work from the dependency lists it
  // fills.
  pack_atlases(assets);
  if (std::none_of(assets.begin(), assets.end(), [](const Asset& a) { return a.path == kSpriteMapAsset; }))
    assets.push_back(sprite_map(assets));
  // Built only now, because adding the sprite map could move the vector's elements and leave the
  // pointers dangling.
  std::map<std::string, Asset*> by_path;
  for (Asset& a : assets) by_path[a.path] = &a;
  std::map<std::string, engine::bundle_format::Contents> bundles;
  std::map<std::string, std::set<std::string>> deps;
  for (Asset& a : assets) {
    check(a, by_path);
    // Makes an entry even for a bundle without dependencies, so the manifest lists it too.
    std::set<std::string>& mine = deps[a.bundle];
    // Turns asset references into bundle references and drops those within the same bundle. A
    // prefab in ui/prefab that uses a picture in ui/icon makes the prefab bundle depend on the
    // icon bundle.
    for (const std::string& ref : a.entry.dependencies)
      if (by_path.at(ref)->bundle != a.bundle) mine.insert(by_path.at(ref)->bundle);
    auto& contents = bundles[a.bundle];
    contents.name = a.bundle;
    // Moves the entry out, which is why later rounds take only the bundle name from by_path.
    contents.assets[a.path] = std::move(a.entry);
  }
  std::map<std::string, base::Bytes> encoded;
  for (const auto& [name, contents] : bundles)
    encoded["assetbundles/" + name] = engine::bundle_format::encode(contents);
  // Taken before the route and the manifest exist, because both carry the digest and cannot be
  // part of it.
  const std::string digest = content_digest(output, encoded);
  // The route: every packed asset to its bundle, in a bundle of its own.
  base::Json list = base::Json::array();
  for (const auto& [name, contents] : bundles) {
    base::Json paths = base::Json::array();
    for (const auto& [path, entry] : contents.assets) paths.push_back(path);
    list.push_back({{"assetList", std::move(paths)}, {"assetBundlePath", name}});
  }
  const base::Json route = {{"type", "VUSK.Engine.AssetBundleRouteData"},
                            {"fields", {{"list", std::move(list)}, {"contentDigest", digest}}}};
  engine::bundle_format::Contents route_bundle{kRouteBundle, {}};
  route_bundle.assets[kRouteAsset].kind = AssetKind::Data;
  const std::string route_text = route.dump(1);
  route_bundle.assets[kRouteAsset].bytes.assign(route_text.begin(), route_text.end());
  bundles[kRouteBundle] = std::move(route_bundle);
  // Indexing creates an empty dependency set, without which the route's bundle would be missing
  // from the manifest.
  deps[kRouteBundle];

  base::Json manifest_list = base::Json::array();
  // Goes through deps, which has no key for the manifest itself, so it lists every bundle except
  // its own.
  for (const std::string& name : manifest_order(deps))
    manifest_list.push_back(
        {{"name", name}, {"dependencies", std::vector<std::string>(deps[name].begin(), deps[name].end())}});
  const std::string manifest_text =
      base::Json{{"bundles", std::move(manifest_list)}, {"contentDigest", digest}}.dump(1);
  engine::bundle_format::Contents manifest{kManifestBundle, {}};
  auto& manifest_entry = manifest.assets[std::string(engine::bundle_format::kManifestAsset)];
  manifest_entry.kind = AssetKind::Manifest;
  manifest_entry.bytes.assign(manifest_text.begin(), manifest_text.end());
  bundles[kManifestBundle] = std::move(manifest);

  for (const auto& [name, bytes] : encoded) write(output, name, bytes);
  write(output, std::string("assetbundles/") + kRouteBundle,
        engine::bundle_format::encode(bundles.at(kRouteBundle)));
  write(output, std::string("assetbundles/") + kManifestBundle,
        engine::bundle_format::encode(bundles.at(kManifestBundle)));
}

void build_scripts(const Files& files, const fs::path& output) {
  std::map<std::string, base::Bytes> entries;
  for (const auto& [relative, source] : files) {
    if (!ends_with(relative, ".lua")) continue;
    base::Bytes bytes = base::read_file_bytes(source.file);
    // Scrambled in place; an empty script skips this but still gets its entry.
    if (!bytes.empty()) script::tolua_scramble(bytes.data(), bytes.size());
    // Cuts the four characters of .lua: ui/main.lua becomes assets/scripts/game/lua/ui/main.bytes.
    entries[kScriptPrefix + relative.substr(0, relative.size() - 4) + ".bytes"] = std::move(bytes);
  }
  write(output, kScriptArchive, archive(entries));
}

// Three runs of digits joined by dots.
bool is_release_version(std::string_view version) {
  // 1.2.3 passes; 1.2 has too few parts, and 1.2.3b fails on its letter. The number of digits is
  // not limited here.
  const std::vector<std::string> parts = base::split(version, ".");
  return parts.size() == 3 && std::ranges::all_of(parts, [](const std::string& part) {
           return !part.empty() && std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
         });
}

void stamp_version(const fs::path& output, const std::string& version) {
  if (!is_release_version(version))
    base::fail(base::FailureKind::Argument, "--version '{}': a.b.c is expected", version);
  const fs::path file = output / "build_config.json";
  // A package without the file gets a new one; otherwise its other settings are kept and only
  // version is replaced.
  base::Json config = base::Json::object();
  if (base::file_exists(file)) config = base::parse_json(base::read_file_text(file), true);
  if (!config.is_object()) base::fail(base::FailureKind::Parse, "{}: an object is expected", file.string());
  config["version"] = version;
  base::write_file_atomic(file, std::string_view(config.dump(2) + "\n"));
}

// The app base list: every file the patch folder can stand in for, which is everything below
// assetbundles/ (bundles, the script archive, package files copied there), named as the patch folder
// names them. Its content belongs to the package's own game version, unpatched.
void write_checksum_list(const fs::path& output) {
  const fs::path config_file = output / "build_config.json";
  std::string version = "0.0.0";  // the application's own until a package names one
  if (base::file_exists(config_file)) {
    const base::Json config = base::parse_json(base::read_file_text(config_file), true);
    // find returns end() on JSON that is not an object, so such a file keeps 0.0.0 like one
    // without a version.
    if (const auto it = config.find("version"); config.is_object() && it != config.end()) {
      if (!it->is_string())
        base::fail(base::FailureKind::Parse, "{}: \"version\" must be a text", config_file.string());
      version = it->get<std::string>();
    }
  }
  const std::string game = VUSK::Engine::CClientVersion::build_version_of(version);
  int32_t game_version = 0;
  const auto [end, failed] = std::from_chars(game.data(), game.data() + game.size(), game_version);
  // The whole text has to be a number within range: 2147483648 is too large, and a trailing letter
  // leaves end short of the text's end.
  if (failed != std::errc() || end != game.data() + game.size())
    base::fail(base::FailureKind::Argument, "version '{}': its game version {} does not fit 32 bits", version,
               game);
  const auto records = checksum_records(output / "assetbundles", game_version, 0);
  write(output, kChecksumBundle, checksum_bundle(records, {}));
}

}  // namespace

void build_package(const std::vector<fs::path>& sources, const fs::path& output,
                   const std::optional<std::string>& version) {
  Files scripts, assets, package, shaders;
  for (const fs::path& source : sources) {
    if (!base::folder_exists(source))
      base::fail(base::FailureKind::NotFound, "{}: no such folder", source.string());
    // Later sources overwrite entries in the same maps. Package files keep their letter case,
    // since they are copied under the names they have, while the rest are looked up by lower-case
    // paths.
    collect(source / "lua", true, scripts);
    collect(source / "assets", true, assets);
    collect(source / "package", false, package);
    collect(source / "shaders", true, shaders);
    // Collected after the source's own shaders folder, so a file present in both comes from
    // package/shaders. These files are still copied with the package as well.
    collect(source / "package" / "shaders", true, shaders);
  }
  std::erase_if(shaders, [](const auto& file) { return !ends_with(file.first, ".shader"); });
  // Checked and encoded in memory first, so that a broken source leaves no half-written package.
  const fs::path staging = output.string() + ".partial";
  base::remove_tree(staging);
  base::create_folders(staging);
  try {
    // Copied first, so that these files enter the content digest and generated files win over any
    // with the same name.
    for (const auto& [relative, source] : package)
      write(staging, relative, base::read_file_bytes(source.file));
    build_scripts(scripts, staging);
    build_bundles(assets, shaders, staging);
    // Has to precede the checksum list, which takes its game version from build_config.json. The
    // digest is already taken by then and does not cover this stamp.
    if (version) stamp_version(staging, *version);
    write_checksum_list(staging);
  } catch (...) {
    base::remove_tree(staging);
    throw;
  }
  // The old package goes only once the new one is complete, and it must be gone for the rename,
  // which does not replace a folder with content.
  base::remove_tree(output);
  fs::rename(staging, output);
}

}  // namespace pack
