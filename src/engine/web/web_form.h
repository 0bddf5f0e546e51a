#pragma once
// The fields and files of a form, in the order they were added, for WebRequest::PostForm (URL-
// encoded, fields only) and WebRequest::PostMultipart (multipart/form-data).
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "reflect/object.h"

namespace engine {

class WebForm : public reflect::Object {
 public:
  struct Part {
    std::string name;
    base::Bytes data;
    std::optional<std::string> fileName;  ///< set for a file part
    std::string contentType;              ///< empty for a text field
  };

  /// Names may repeat; a text and a file part may share a name. Nothing is merged or reordered.
  void AddField(const std::string& name, const std::string& value);
  void AddBinaryData(const std::string& name, base::Bytes data, const std::string& fileName,
                     const std::string& mimeType = "application/octet-stream");

  const std::vector<Part>& parts() const { return parts_; }
  /// "name=value&..." with both sides percent-encoded. A file part fails with Argument: it has no
  /// URL-encoded form.
  std::string UrlEncoded() const;

 private:
  std::vector<Part> parts_;
};

}  // namespace engine
