#pragma once
// The heavy half of loading an asset out of a bundle: the picture decoded, the JSON parsed, the bytes
// copied. It touches nothing shared, so it runs on any thread; making engine objects from the result
// (AssetBundle) stays on the main thread.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/assets/bundle_format.h"
#include "reflect/object.h"

namespace engine {

struct PreparedAsset {
  /// A texture, text asset, model or manifest: finished objects that nothing else holds yet.
  reflect::Ref<reflect::Object> object;
  /// A template, material, data asset, clip or controller: the parsed text, for the main thread to build
  /// from. A sprite atlas is made on the main thread from its entry, its pictures prepared on their own.
  std::shared_ptr<const nlohmann::ordered_json> json;
  /// Why the entry cannot be loaded; empty when it can.
  std::string failure;
};

/// `path` is the entry's lower-cased asset path (a texture is named after its file).
PreparedAsset prepare_asset(std::string_view path, const bundle_format::Entry& entry);

}  // namespace engine
