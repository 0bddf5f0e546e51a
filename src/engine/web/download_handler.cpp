/*
 * Gathers a body in memory as its blocks arrive and, in the texture handler, turns the complete
 * bytes into a picture, leaving a text in `failure` when the picture cannot be used.
 */
#include "engine/web/download_handler.h"

#include <algorithm>

#include <fmt/format.h>

#include "reflect/builder.h"

namespace engine {

std::string DownloadHandler::text() {
  const base::Bytes data = GetData();
  return std::string(base::as_text(data));
}

bool DownloadHandlerBuffer::ReceiveData(const uint8_t* data, int32_t length) {
  if (length > 0) data_.insert(data_.end(), data, data + length);
  return true;
}

void DownloadHandlerBuffer::ReceiveContentLength(uint64_t length) {
  // An announced length is a hint, not a promise: reserve only a sane share of it.
  data_.reserve(static_cast<size_t>(std::min<uint64_t>(length, uint64_t{64} << 20)));
}

// The size is read from the header first and decoding comes last, so 8192 pixels on a side still
// reach the decoder and 8193 do not. The raw bytes stay readable through GetData in every case.
void DownloadHandlerTexture::CompleteContent() {
  const auto size = Texture2D::peek_size(data());
  if (!size) {
    failure = "The picture is not a PNG or JPEG, or its header is damaged";
  } else if (size->width > kMaxSide || size->height > kMaxSide) {
    failure = fmt::format("The picture claims {}x{} pixels, over the limit of {}x{}", size->width,
                          size->height, kMaxSide, kMaxSide);
  } else if (!(texture_ = Texture2D::decode(data()))) {
    failure = "The picture is damaged and does not decode";
  }
}

// Drops the bytes and this handler's reference to the picture; `failure` keeps its text.
void DownloadHandlerTexture::Dispose() {
  DownloadHandlerBuffer::Dispose();
  texture_ = nullptr;
}

}  // namespace engine

// Registered without a constructor, since ReceiveData is pure virtual here.
VUSK_CLASS(engine::DownloadHandler, reflect::Object) {
  type.method("GetData", &Self::GetData);
  type.method("GetText", &Self::text);
  type.method("Dispose", &Self::Dispose);
}

VUSK_CLASS(engine::DownloadHandlerBuffer, engine::DownloadHandler) { type.constructor<>(); }

VUSK_CLASS(engine::DownloadHandlerTexture, engine::DownloadHandlerBuffer) {
  type.constructor<>();
  type.property("texture", &Self::texture);
}
