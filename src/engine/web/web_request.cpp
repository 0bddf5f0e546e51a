/*
 * Builds web requests, hands each to the transport as a `Transfer`, and brings the answer back on
 * the main thread. SendWebRequest copies the settings into the transfer and starts a step; that
 * step and `poll` both go through `deliver`, which takes what has arrived under the transfer's
 * lock, feeds the download handler and decides the result. An ending found there or made by Abort
 * goes through `complete`, which drops the transfer and finishes the operation. Local addresses
 * take the same route, after a check that the file lies in a client folder.
 */
#include "engine/web/web_request.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/failure.h"
#include "base/text.h"
#include "engine/step/step_runner.h"
#include "engine/storage/folders.h"
#include "engine/time/time.h"
#include "engine/web/web_transport.h"
#include "reflect/builder.h"

namespace engine {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  return base::ascii_lower(a) == base::ascii_lower(b);
}

// Decodes in a single pass, so "%2F" becomes "/" but "%252F" becomes "%2F". A '%' without two hex
// digits after it is kept as it stands, which also means std::stoi is only ever given valid
// digits. The casts to unsigned char matter because std::isxdigit is undefined for negative
// values.
std::string percent_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

/// The file a local address names: "file:///path", "file://localhost/path" or "/path".
std::optional<std::string> local_path(std::string_view url) {
  if (url.starts_with("/")) return std::string(url);
  if (!same_name(url.substr(0, 7), "file://")) return std::nullopt;
  std::string_view rest = url.substr(7);
  // Removes 9 of the 10 characters matched, so that the slash that starts the path stays.
  if (same_name(rest.substr(0, 10), "localhost/")) rest.remove_prefix(9);
  return rest.starts_with("/") ? percent_decoded(rest) : std::string();
}

/// Whether the file lies inside one of the client's folders, once links are resolved.
bool inside_client_folders(const std::string& path) {
  // Both sides are made canonical before they are compared, so ".." parts and links cannot make an
  // outside file look like an inside one. weakly_canonical also accepts a path whose last parts do
  // not exist; a missing file is thus not refused here.
  std::error_code failed;
  const auto file = std::filesystem::weakly_canonical(path, failed);
  if (failed) return false;
  const Folders& folders = Folders::current();
  for (const std::string* root : {&folders.persistent(), &folders.temporary_cache(), &folders.packaged()}) {
    // An unset folder is skipped, as an empty root names no folder to compare against.
    if (root->empty()) continue;
    const auto base = std::filesystem::weakly_canonical(*root, failed);
    if (failed) continue;
    const auto relative = file.lexically_relative(base);
    // With the root /data/app, the file /data/app/a/b gives "a/b" and is inside, while /data/apple
    // gives "../apple" and is not. The root itself gives "." and is refused too.
    if (!relative.empty() && relative != "." && *relative.begin() != "..") return true;
  }
  return false;
}

// A line break in a name or value would end the header early and let the rest pass as further
// headers. The explicit length 3 is needed, since the view would otherwise stop before the NUL.
void refuse_line_breaks(const std::string& text, const char* what) {
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
    base::fail(base::FailureKind::Argument, "A request header {} must not hold CR, LF or NUL", what);
}

// One setting shared by all requests; SendWebRequest copies it into the transfer, so a later
// change leaves running requests alone. `stall_limit` works the same way.
std::optional<std::string>& trust_store() {
  static std::optional<std::string> file;
  return file;
}

long& stall_limit() {
  static long seconds = web::kStallSeconds;
  return seconds;
}

}  // namespace

void WebRequest::SetTrustStore(std::optional<std::string> pemFile) { trust_store() = std::move(pemFile); }

void WebRequest::SetStallLimit(int32_t seconds) { stall_limit() = std::max<long>(seconds, 1); }

WebRequest::WebRequest(std::string url, std::string method)
    : url(std::move(url)), method(std::move(method)) {}

reflect::Ref<WebRequest> WebRequest::Get(const std::string& url) {
  auto request = reflect::make<WebRequest>(url, "GET");
  request->downloadHandler = reflect::make<DownloadHandlerBuffer>();
  return request;
}

reflect::Ref<WebRequest> WebRequest::Head(const std::string& url) {
  auto request = reflect::make<WebRequest>(url, "HEAD");
  request->downloadHandler = reflect::make<DownloadHandlerBuffer>();
  return request;
}

reflect::Ref<WebRequest> WebRequest::Post(const std::string& url, base::Bytes body,
                                          const std::string& contentType) {
  auto request = reflect::make<WebRequest>(url, "POST");
  request->uploadData = std::move(body);
  request->SetRequestHeader("Content-Type", contentType);
  request->downloadHandler = reflect::make<DownloadHandlerBuffer>();
  return request;
}

// The form is encoded before a request exists, so a file part fails here and not at sending.
reflect::Ref<WebRequest> WebRequest::PostForm(const std::string& url, const reflect::Ref<WebForm>& form) {
  const std::string body = form.live().UrlEncoded();
  return Post(url, base::Bytes(body.begin(), body.end()), "application/x-www-form-urlencoded");
}

reflect::Ref<WebRequest> WebRequest::PostMultipart(const std::string& url,
                                                   const reflect::Ref<WebForm>& form) {
  auto request = reflect::make<WebRequest>(url, "POST");
  request->multipartForm = form;
  request->downloadHandler = reflect::make<DownloadHandlerBuffer>();
  return request;
}

reflect::Ref<WebRequest> WebRequest::GetTexture(const std::string& url) {
  auto request = reflect::make<WebRequest>(url, "GET");
  request->downloadHandler = reflect::make<DownloadHandlerTexture>();
  return request;
}

// Everything is checked before the list is touched, so a refused header leaves the earlier ones as
// they were. Replacing a value keeps the position and the spelling of the name first given.
void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (name.empty()) base::fail(base::FailureKind::Argument, "A request header needs a name");
  refuse_line_breaks(name, "name");
  refuse_line_breaks(value, "value");
  for (auto& [present, old] : requestHeaders_) {
    if (same_name(present, name)) {
      old = value;
      return;
    }
  }
  requestHeaders_.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const {
  for (const auto& [present, value] : requestHeaders_) {
    if (same_name(present, name)) return value;
  }
  return std::nullopt;
}

// `sent_` is set before anything else and is not cleared again here, so an aborted or failed
// request cannot be sent a second time. The transfer gets its own copies of the headers, body and
// form parts; editing the request afterwards does not change what is sent.
void WebRequest::SendWebRequest(StepRunner* runner) {
  if (sent_) base::fail(base::FailureKind::InvalidOperation, "The request to {} has been sent already", url);
  sent_ = true;
  transfer_ = std::make_shared<web::Transfer>();
  transfer_->url = url;
  transfer_->method = method;
  transfer_->headers = requestHeaders_;
  transfer_->body = uploadData;
  transfer_->redirect_limit = redirectLimit;
  transfer_->trust_store = trust_store();
  transfer_->stall_seconds = stall_limit();
  transfer_->path_as_is = sendPathAsIs;
  transfer_->decode_content = decodeContent;
  if (multipartForm) {
    auto& parts = transfer_->multipart.emplace();
    for (const auto& part : multipartForm->parts())
      parts.push_back({part.name, part.data, part.fileName, part.contentType});
  }
  sent_frame_ = Time::current().frame_count();
  // Fixed at sending: a timeout of 10 sent at 3.0 seconds gives 13.0. With a timeout of 0 the
  // value is not consulted.
  deadline_ = Time::current().realtime_since_startup() + timeout;
  if (auto path = local_path(url)) {
    local_ = true;
    if (!path->empty() && inside_client_folders(*path)) {
      transfer_->local_file = std::move(*path);
      web::start(transfer_);
    } else {
      // Settled here, reported like any failure in the step's first turn.
      transfer_->end = web::TransferEnd::Failed;
      transfer_->error = "Refused to read a file outside the client's folders: " + url;
    }
  } else {
    web::start(transfer_);
  }
  (runner ? *runner : StepRunner::global()).start(pump(reflect::Ref<WebRequest>(this)));
}

// Holding a reference keeps the request alive until it completes, even if the caller lets go of
// it. The wait comes before the first `deliver`, so this step does not deliver in the turn it
// starts; if a poll or Abort has finished the request meanwhile, `deliver` returns true and the
// step ends.
Step WebRequest::pump(reflect::Ref<WebRequest> request) {
  const NextFrame next;
  do {
    co_await next;
  } while (!request->deliver());
}

void WebRequest::poll() {
  // A local file is never there in the frame it was asked for, as callers written for the
  // asynchronous case expect.
  if (!sent_ || delivering_ || (local_ && Time::current().frame_count() == sent_frame_)) return;
  deliver();
}

// Safe to call repeatedly from both the step and polls: a finished request reports true and a
// nested call reports false without touching anything.
bool WebRequest::deliver() {
  if (finished()) return true;
  if (delivering_) return false;
  delivering_ = true;
  // Clears the flag on every way out, exceptions included. It stays set while `complete` runs, so
  // a poll made from there does not re-enter.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{delivering_};
  std::vector<base::Bytes> blocks;
  web::TransferEnd end;
  std::string failure, status;
  bool answered_now = false;
  {
    // Blocks and end state are taken in one hold of the lock, so that they belong together; an end
    // read later could complete the request while blocks were still waiting. Swapping keeps the
    // hold short, and the handler is called only after the lock is released.
    std::lock_guard guard(transfer_->lock);
    if (transfer_->answered && !answered_) {
      answered_ = answered_now = true;
      responseCode_ = transfer_->code;
      responseHeaders_ = transfer_->response_headers;
      contentLength_ = transfer_->content_length;
    }
    blocks.swap(transfer_->blocks);
    end = transfer_->end;
    failure = transfer_->error;
    status = transfer_->status_line;
  }
  if (answered_now && downloadHandler && contentLength_ >= 0)
    downloadHandler->ReceiveContentLength(static_cast<uint64_t>(contentLength_));
  for (const auto& block : blocks) {
    // Counted before the handler sees the block, so progress read inside ReceiveData includes it.
    // A refused block is counted too, and those after it are dropped.
    downloadedBytes_ += block.size();
    if (downloadHandler && !downloadHandler->ReceiveData(block.data(), static_cast<int32_t>(block.size()))) {
      web::cancel(transfer_);
      complete(WebResult::ConnectionError, "The download handler refused the data");
      return true;
    }
  }
  switch (end) {
    case web::TransferEnd::Running:
      // Checked only while the transfer is still running, so an answer already complete when a
      // slow frame gets here is not turned into a time-out.
      if (timeout > 0 && Time::current().realtime_since_startup() >= deadline_) {
        web::cancel(transfer_);
        complete(WebResult::ConnectionError, "Request timeout");
        return true;
      }
      set_progress(downloadProgress());
      return false;
    case web::TransferEnd::Failed:
      complete(WebResult::ConnectionError, failure);
      return true;
    case web::TransferEnd::Completed:
      break;
  }
  if (downloadHandler) downloadHandler->CompleteContent();
  // The status outranks the handler's failure: a 404 whose error page does not decode as a picture
  // is reported as the HTTP error.
  if (responseCode_ >= 400) {
    complete(WebResult::ProtocolError,
             status.empty() ? "HTTP error " + std::to_string(responseCode_) : status);
  } else if (downloadHandler && downloadHandler->failure) {
    complete(WebResult::DataProcessingError, downloadHandler->failure);
  } else {
    complete(WebResult::Success, std::nullopt);
  }
  return true;
}

// Result and error are set before finish(), so whoever reacts to completion finds them in place.
// The transfer is released first as well, hence the `finished()` checks before it is used
// elsewhere.
void WebRequest::complete(WebResult outcome, std::optional<std::string> why) {
  result_ = outcome;
  error = std::move(why);
  transfer_.reset();
  finish();
}

void WebRequest::Abort() {
  if (!sent_ || finished()) return;
  web::cancel(transfer_);
  complete(WebResult::ConnectionError, "Request aborted");
}

// Aborting first lets the request complete while the handler still holds its data. A request that
// was not sent skips the abort but still disposes its handler.
void WebRequest::Dispose() {
  Abort();
  if (downloadHandler) downloadHandler->Dispose();
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
  std::optional<std::string> joined;
  for (const auto& [present, value] : responseHeaders_) {
    if (!same_name(present, name)) continue;
    joined = joined ? *joined + ", " + value : value;
  }
  return joined;
}

// The handler's own figure comes first; a negative one falls back to bytes, so 512 of 2048 gives
// 0.25. With an unknown or zero length it stays 0 until the request finishes, and a body longer
// than announced is capped at 1.
float WebRequest::downloadProgress() const {
  if (finished()) return 1.f;
  if (downloadHandler) {
    if (const float own = downloadHandler->GetProgress(); own >= 0) return std::min(own, 1.f);
  }
  if (contentLength_ <= 0) return 0.f;
  return std::min(
      1.f, static_cast<float>(static_cast<double>(downloadedBytes_) / static_cast<double>(contentLength_)));
}

std::string WebRequest::text() const { return downloadHandler ? downloadHandler->text() : std::string(); }

base::Bytes WebRequest::data() const { return downloadHandler ? downloadHandler->GetData() : base::Bytes(); }

}  // namespace engine

VUSK_ENUM(engine::WebResult) {
  type.value("InProgress", engine::WebResult::InProgress);
  type.value("Success", engine::WebResult::Success);
  type.value("ConnectionError", engine::WebResult::ConnectionError);
  type.value("ProtocolError", engine::WebResult::ProtocolError);
  type.value("DataProcessingError", engine::WebResult::DataProcessingError);
}

VUSK_CLASS(engine::WebRequest, engine::AsyncOperation) {
  type.constructor<>();
  type.constructor<std::string, std::string>();
  type.method("Get", &Self::Get);
  type.method("Head", &Self::Head);
  type.method("Post", &Self::Post).defaults("application/octet-stream");
  type.method("PostForm", &Self::PostForm);
  type.method("PostMultipart", &Self::PostMultipart);
  type.method("GetTexture", &Self::GetTexture);
  type.field("url", &Self::url);
  type.field("method", &Self::method);
  type.field("uploadData", &Self::uploadData);
  type.field("timeout", &Self::timeout);
  type.field("redirectLimit", &Self::redirectLimit);
  type.field("downloadHandler", &Self::downloadHandler);
  type.field("multipartForm", &Self::multipartForm);
  type.field("error", &Self::error);
  type.method("SetRequestHeader", &Self::SetRequestHeader);
  type.method("GetRequestHeader", &Self::GetRequestHeader);
  // The cast picks the overload without a runner, so scripts start requests on the global one.
  type.method("SendWebRequest", static_cast<void (engine::WebRequest::*)()>(&Self::SendWebRequest));
  type.method("Abort", &Self::Abort);
  type.method("Dispose", &Self::Dispose);
  type.property("responseCode", &Self::responseCode);
  type.method("GetResponseHeader", &Self::GetResponseHeader);
  type.property("result", &Self::result);
  type.property("downloadedBytes", &Self::downloadedBytes);
  type.property("downloadProgress", &Self::downloadProgress);
  type.property("text", &Self::text);
  type.property("data", &Self::data);
}
