/*
 * Gets the design file's bytes for both loaders and extracts text from them. A text is copied to
 * the scratch array, passed through scramble there and cleaned up as UTF-8, so the file buffer
 * itself stays unchanged.
 */
#include "host/design_data/design_data_file.h"

#include "base/text.h"
#include "engine/assets/text_asset.h"
#include "host/design_data/design_data_key.h"
#include "host/logging/d.h"
#include "host/pools/scratch.h"
#include "resource/resource_manager.h"

namespace design_data {

std::optional<base::Bytes> fetch(const std::string& owner) {
  auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
  D::Log("Begin load binary data");
  reflect::Ref<engine::TextAsset> asset = resources.GetAssetSync<engine::TextAsset>(kPath, owner);
  D::Log("End load binary data");
  std::optional<base::Bytes> bytes;
  if (asset.none()) {
    D::LogError("[Fatal] GetDesignDataBytes fail to load data2.bytes");
  } else {
    bytes = std::move(asset->bytes);  // the asset is released next; its bytes stay with the reader
  }
  // Runs after a failed load too, with the same path and owner as the request.
  resources.DestroyOrCancelAsset(kPath, owner);
  return bytes;
}

std::optional<std::string> FileView::text(int64_t position, int64_t length) const {
  if (length < 0) base::fail(base::FailureKind::Argument, "Negative text length {} at {}", length, position);
  // An oversized length fails before the scratch array is rented, whereas a range outside the file
  // merely gives no text.
  if (length > BufferRentManager::MAX_SIZE)
    base::fail(base::FailureKind::Argument, "A text of {} bytes at {} passes the scratch array", length,
               position);
  if (!inside(position, length)) return std::nullopt;
  base::Bytes& scratch = BufferRentManager::Instance().Rent();
  const auto count = static_cast<size_t>(length);
  if (!buffer_->CopyBytesNoAlloc(scratch, static_cast<int32_t>(position), static_cast<int32_t>(length)))
    return std::nullopt;
  // Takes the text's file position as well as its bytes, so the position must be the one they were
  // copied from.
  scramble(std::span(scratch.data(), count), position);
  return base::sanitize_utf8(base::as_text(base::ByteView(scratch.data(), count)));
}

}  // namespace design_data
