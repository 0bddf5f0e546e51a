/*
 * Turns a manifest's JSON into a list of bundles plus an index from lower-case name to position in
 * that list, and answers dependency queries from the two. Names are lowered both when parsed and
 * when asked for, so lookups ignore ASCII case. The queries only read and return copies of the
 * names.
 */
#include "engine/assets/asset_bundle_manifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "base/failure.h"
#include "base/json.h"
#include "base/text.h"
#include "reflect/builder.h"

namespace engine {

reflect::Ref<AssetBundleManifest> AssetBundleManifest::parse(std::string_view json) {
  auto manifest = reflect::make<AssetBundleManifest>();
  try {
    const base::Json parsed = base::parse_json(json);
    for (const base::Json& item : parsed.at("bundles")) {
      Bundle bundle{base::ascii_lower(item.at("name").get<std::string>()), {}};
      // An absent list means no dependencies. The names are not checked against the manifest here,
      // so a bundle may name one listed later or not at all.
      for (const base::Json& dep : item.value("dependencies", base::Json::array()))
        bundle.dependencies.push_back(base::ascii_lower(dep.get<std::string>()));
      // Must run before the push_back: the current size is the position the bundle is about to
      // take. As names are already lowered, "UI" and "ui" count as the same bundle.
      if (!manifest->index_.emplace(bundle.name, manifest->bundles_.size()).second)
        base::fail(base::FailureKind::Parse, "manifest: bundle '{}' listed twice", bundle.name);
      manifest->bundles_.push_back(std::move(bundle));
    }
  } catch (const nlohmann::json::exception& e) {
    base::fail(base::FailureKind::Parse, "manifest: {}", e.what());
  }
  return manifest;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const Bundle& b : bundles_) names.push_back(b.name);
  return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& name) const {
  const auto it = index_.find(base::ascii_lower(name));
  return it == index_.end() ? std::vector<std::string>() : bundles_[it->second].dependencies;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& name) const {
  const auto root = index_.find(base::ascii_lower(name));
  if (root == index_.end()) return {};
  // Positions in the manifest of everything reachable; a name the manifest lacks goes last.
  std::set<size_t> reached;
  std::vector<std::string> unlisted;
  // A position is pushed only when first reached, and the root never again, so cycles end. With
  // a(0) needing c and b, b(1) needing a and x, and c(2), asking for "a" reaches {1, 2}, skips a,
  // notes x as unlisted, and returns b, c, x.
  std::vector<size_t> todo{root->second};
  while (!todo.empty()) {
    const size_t at = todo.back();
    todo.pop_back();
    for (const std::string& dep : bundles_[at].dependencies) {
      const auto it = index_.find(dep);
      if (it == index_.end()) {
        if (std::find(unlisted.begin(), unlisted.end(), dep) == unlisted.end()) unlisted.push_back(dep);
      } else if (it->second != root->second && reached.insert(it->second).second) {
        todo.push_back(it->second);
      }
    }
  }
  std::vector<std::string> names;
  for (size_t at : reached) names.push_back(bundles_[at].name);
  names.insert(names.end(), unlisted.begin(), unlisted.end());
  return names;
}

}  // namespace engine

VUSK_CLASS(engine::AssetBundleManifest, reflect::Object) {
  type.method("GetAllAssetBundles", &Self::GetAllAssetBundles);
  type.method("GetDirectDependencies", &Self::GetDirectDependencies);
  type.method("GetAllDependencies", &Self::GetAllDependencies);
}
