#pragma once
// A web request: a method, headers and an optional body sent to an address, the answer's status,
// headers and body given to a download handler. The transfer runs off the main thread; the answer
// is delivered, and the request completes, on the main thread: when it is polled (isDone, progress,
// a wait), or else in a step in a later frame.
//
//   auto request = engine::WebRequest::Get(url);
//   request->timeout = 10;
//   request->SendWebRequest();
//   const engine::WaitUntil done = request->wait();
//   co_await done;
//   if (!request->error) use(request->downloadHandler->GetData());
//   request->Dispose();
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "engine/assets/async_operation.h"
#include "engine/web/download_handler.h"
#include "engine/web/web_form.h"

namespace engine {

namespace web {
struct Transfer;
}

enum class WebResult : int32_t {
  InProgress = 0,
  Success = 1,
  ConnectionError = 2,
  ProtocolError = 3,
  DataProcessingError = 4
};

/// Addresses: http and https (also every redirect), and "file://" (or a plain absolute path) to a
/// file inside the client's own folders, such as a packaged file; anything else, an empty or
/// malformed address too, ends as a connection error. HTTPS certificates are always checked,
/// against the system's store or the one set with SetTrustStore. A transfer that moves no byte for
/// 60 seconds (SetStallLimit) ends as a connection error. Main thread only.
class WebRequest : public AsyncOperation {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  WebRequest() = default;
  WebRequest(std::string url, std::string method);

  /// Requests with a memory handler; the texture request decodes its body as a picture.
  static reflect::Ref<WebRequest> Get(const std::string& url);
  static reflect::Ref<WebRequest> Head(const std::string& url);
  static reflect::Ref<WebRequest> Post(const std::string& url, base::Bytes body,
                                       const std::string& contentType = "application/octet-stream");
  /// The form's fields URL-encoded (application/x-www-form-urlencoded); a file part fails with Argument.
  static reflect::Ref<WebRequest> PostForm(const std::string& url, const reflect::Ref<WebForm>& form);
  /// The form as multipart/form-data, its parts in order.
  static reflect::Ref<WebRequest> PostMultipart(const std::string& url, const reflect::Ref<WebForm>& form);
  static reflect::Ref<WebRequest> GetTexture(const std::string& url);

  /// A PEM file of the certificates HTTPS servers are checked against, in place of the system's;
  /// none restores the system's. Applies to requests sent afterwards. Not for scripts.
  static void SetTrustStore(std::optional<std::string> pemFile);
  /// Whole seconds without a byte moved before a transfer ends as a connection error; 60 unless
  /// set, at least 1. Applies to requests sent afterwards. Not for scripts.
  static void SetStallLimit(int32_t seconds);

  std::string url;
  std::string method = "GET";
  base::Bytes uploadData;
  /// Seconds of real time from sending until the request gives up; 0 waits for ever.
  int32_t timeout = 0;
  /// Redirects followed at most; 0 follows none.
  int32_t redirectLimit = 32;
  reflect::Ref<DownloadHandler> downloadHandler;
  /// Sent as multipart/form-data instead of uploadData when set.
  reflect::Ref<WebForm> multipartForm;
  /// Sends the address's path exactly as written: "." and ".." segments are not resolved first, as
  /// a request signed over its path needs. Not for scripts.
  bool sendPathAsIs = false;
  /// Asks for a compressed transfer and gives the handler the decoded body. Off, no compression is
  /// asked for and the handler gets the body as sent, stored encodings included. Not for scripts.
  bool decodeContent = true;

  /// Replaces an earlier value of the same name (case-blind). "Range" asks for part of the body; a
  /// partial answer (206) is a success. A name or value holding CR or LF,
  /// or an empty name, fails with Argument.
  void SetRequestHeader(const std::string& name, const std::string& value);
  std::optional<std::string> GetRequestHeader(const std::string& name) const;

  /// Starts the transfer. Its answer is delivered by a poll after this call returns, or by a step on
  /// `runner` (the global runner when null) in a later frame; a local file's never in the frame it
  /// was sent. A request is sent once; again fails with InvalidOperation.
  void SendWebRequest(StepRunner* runner);
  void SendWebRequest() { SendWebRequest(nullptr); }
  /// Ends a running request at once, as a connection error "Request aborted".
  void Abort();
  /// Aborts a running request and lets the download handler go (its Dispose).
  void Dispose();

  /// The answer. The status and headers are readable by the first body block.
  int64_t responseCode() const { return responseCode_; }
  /// Case-blind; repeated headers are joined with ", ". None when absent.
  std::optional<std::string> GetResponseHeader(const std::string& name) const;
  const Headers& GetResponseHeaders() const { return responseHeaders_; }
  WebResult result() const { return result_; }
  /// Body bytes delivered to the handler so far.
  uint64_t downloadedBytes() const { return downloadedBytes_; }
  float downloadProgress() const;
  /// The handler's data as text or bytes; empty without a handler.
  std::string text() const;
  base::Bytes data() const;

  /// Null while running and on success; otherwise why it failed: the transport's message, the
  /// status line of an HTTP error (status 400 or above), or the handler's failure.
  std::optional<std::string> error;

 protected:
  void poll() override;

 private:
  bool deliver();  // one main-thread turn; true once complete
  void complete(WebResult result, std::optional<std::string> error);
  static Step pump(reflect::Ref<WebRequest> request);

  Headers requestHeaders_;
  std::shared_ptr<web::Transfer> transfer_;
  bool sent_ = false;
  bool answered_ = false;
  bool delivering_ = false;  // a handler that polls its own request does not re-enter
  bool local_ = false;
  int32_t sent_frame_ = 0;
  double deadline_ = 0;
  int64_t responseCode_ = 0;
  Headers responseHeaders_;
  int64_t contentLength_ = -1;
  uint64_t downloadedBytes_ = 0;
  WebResult result_ = WebResult::InProgress;
};

}  // namespace engine
