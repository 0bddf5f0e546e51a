/*
 * Gathers form parts in a plain list and writes them out as one URL-encoded string; a part counts
 * as a file once its `fileName` is set, even to an empty string.
 */
#include "engine/web/web_form.h"

#include "base/failure.h"
#include "engine/web/web_transport.h"
#include "reflect/builder.h"

namespace engine {

void WebForm::AddField(const std::string& name, const std::string& value) {
  parts_.push_back({name, base::Bytes(value.begin(), value.end()), std::nullopt, {}});
}

void WebForm::AddBinaryData(const std::string& name, base::Bytes data, const std::string& fileName,
                            const std::string& mimeType) {
  parts_.push_back({name, std::move(data), fileName, mimeType});
}

std::string WebForm::UrlEncoded() const {
  std::string body;
  for (const auto& part : parts_) {
    if (part.fileName)
      base::fail(base::FailureKind::Argument, "The form's file '{}' cannot be sent URL-encoded", part.name);
    // After the first part the body holds at least a '=', even for an empty name and value, so '&'
    // lands only between parts: a=1 and b=2 give "a=1&b=2".
    if (!body.empty()) body += '&';
    body += web::escape(part.name);
    body += '=';
    body += web::escape(base::as_text(part.data));
  }
  return body;
}

}  // namespace engine

VUSK_CLASS(engine::WebForm, reflect::Object) {
  type.constructor<>();
  type.method("AddField", &Self::AddField);
  type.method("AddBinaryData", &Self::AddBinaryData).defaults("application/octet-stream");
  type.method("UrlEncoded", &Self::UrlEncoded);
}
