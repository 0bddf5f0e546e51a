/*
 * Carries out web requests on one background thread that drives a libcurl multi handle. start()
 * and cancel() only queue a command and wake that thread; the thread turns commands into added or
 * removed handles, lets curl work and records how each finished transfer ended. An Easy ties one
 * curl handle to its Transfer: curl's callbacks gather the answer there and copy it into the
 * Transfer under its lock. Easy handles and the map of running ones belong to the network thread
 * and need no lock, while the command queue has its own.
 */
#include "engine/web/web_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <thread>
#include <unordered_map>

#include "base/file.h"
#include "base/text.h"

namespace engine::web {

namespace {

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of blanks only gives an empty string; without this test substr would throw on npos.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

/// What one easy handle needs while it runs on the network thread.
struct Easy {
  // Shared, so the Transfer outlives the handle: curl reads the request body straight from it.
  std::shared_ptr<Transfer> transfer;
  CURL* handle = nullptr;
  curl_slist* headers = nullptr;
  curl_mime* mime = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  // The header block being read; a redirect starts a new one.
  std::string status_line;
  Headers block;
  bool published = false;

  ~Easy() {
    // The handle goes first, since it still refers to the mime body, the header list and the error
    // buffer. Both free calls below accept null, so a half-built Easy can be destroyed too.
    if (handle) curl_easy_cleanup(handle);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
  }

  /// Makes the final answer's status and headers visible, once, before its first body block.
  void publish() {
    if (published) return;
    published = true;
    long code = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    // Stays -1 when the server gives no length. With decoding on it counts the bytes on the wire,
    // so it can differ from the total size of the blocks.
    curl_off_t length = -1;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    std::lock_guard guard(transfer->lock);
    transfer->answered = true;
    transfer->code = code;
    transfer->status_line = status_line;
    transfer->response_headers = block;
    transfer->content_length = length;
  }

  // Curl calls this once per header line, for every answer of a redirect chain, so block holds the
  // latest answer's headers. The split is at the first colon: "X-Time: 10:30\r\n" gives "X-Time"
  // and "10:30". The blank line that closes a block has no colon and is passed over.
  static size_t on_header(char* data, size_t size, size_t count, void* self) {
    auto& easy = *static_cast<Easy*>(self);
    const std::string line = trimmed(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {
      easy.status_line = line;
      easy.block.clear();
    } else if (const auto colon = line.find(':'); colon != std::string::npos && colon > 0) {
      easy.block.emplace_back(trimmed(std::string_view(line).substr(0, colon)),
                              trimmed(std::string_view(line).substr(colon + 1)));
    }
    // Any other count would make curl abort the transfer, so ignored lines are reported as
    // consumed too.
    return size * count;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* self) {
    auto& easy = *static_cast<Easy*>(self);
    // Taking fewer bytes than offered makes curl fail the transfer, which stops a cancelled
    // download even before its withdraw command is handled.
    if (easy.transfer->cancelled.load(std::memory_order_relaxed)) return 0;
    // Must come before the guard below, because publish() locks the same non-recursive mutex.
    easy.publish();
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    std::lock_guard guard(easy.transfer->lock);
    easy.transfer->blocks.emplace_back(bytes, bytes + size * count);
    return size * count;
  }
};

void end_transfer(Transfer& transfer, TransferEnd end, std::string error) {
  // End and error change under one lock, so a reader that sees Failed also sees its message.
  std::lock_guard guard(transfer.lock);
  transfer.end = end;
  transfer.error = std::move(error);
}

/// Whether the address is a whole http or https URL with a host. Nothing is guessed: "host/path"
/// or "" is refused rather than tried as a name.
bool well_formed(const std::string& url) {
  CURLU* parsed = curl_url();
  if (!parsed) return false;
  bool good = false;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      const std::string lower = base::ascii_lower(scheme);
      good = (lower == "http" || lower == "https") && host[0] != 0;
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return good;
}

/// A file named by the client itself: read whole, answered as a 200.
void read_local(Transfer& transfer) {
  try {
    // Read before the lock is taken, so a reader of the Transfer does not wait for the disk. Other
    // transfers do wait, as this runs on the network thread.
    base::Bytes bytes = base::read_file_bytes(*transfer.local_file);
    std::lock_guard guard(transfer.lock);
    transfer.answered = true;
    transfer.code = 200;
    transfer.content_length = static_cast<int64_t>(bytes.size());
    // An empty file completes with length 0 and no block.
    if (!bytes.empty()) transfer.blocks.push_back(std::move(bytes));
    transfer.end = TransferEnd::Completed;
  } catch (const std::exception&) {
    end_transfer(transfer, TransferEnd::Failed, "Cannot read the file " + *transfer.local_file);
  }
}

class Network {
 public:
  static Network& get() {
    static Network network;
    return network;
  }

  void submit(std::shared_ptr<Transfer> transfer) { post({std::move(transfer), true}); }
  void withdraw(std::shared_ptr<Transfer> transfer) {
    // Set before the command is queued, so an add still waiting in the queue skips the transfer. A
    // withdrawn transfer can keep its end at Running, since remove() records none.
    transfer->cancelled.store(true, std::memory_order_relaxed);
    post({std::move(transfer), false});
  }

  ~Network() {
    {
      std::lock_guard guard(lock_);
      stopping_ = true;
    }
    // The lock is already released, because run() needs it to see stopping_. The wakeup cuts the
    // poll short, and the multi handle is freed only once the thread no longer uses it.
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

 private:
  struct Command {
    std::shared_ptr<Transfer> transfer;
    bool add;
  };

  Network() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
  }

  void post(Command command) {
    {
      std::lock_guard guard(lock_);
      commands_.push_back(std::move(command));
    }
    // Comes after the push, so the woken loop finds the command. A wakeup sent before the poll
    // begins makes that poll return at once, so none is lost.
    curl_multi_wakeup(multi_);
  }

  void run() {
    for (;;) {
      std::deque<Command> commands;
      bool stopping;
      {
        std::lock_guard guard(lock_);
        // Swapping keeps the lock short: file reads and curl calls run without it. Commands are
        // handled in the order posted, so a transfer's add comes before its remove.
        commands.swap(commands_);
        stopping = stopping_;
      }
      for (auto& command : commands)
        command.add ? add(std::move(command.transfer)) : remove(*command.transfer);
      if (stopping) break;
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Easy* easy = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &easy);
        // The result is passed by value because finish() removes the handle, after which the
        // message is no longer valid.
        finish(*easy, message->data.result);
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Each handle must leave the multi handle before clear() destroys its Easy and cleans it up.
    for (auto& [transfer, easy] : running_) curl_multi_remove_handle(multi_, easy->handle);
    running_.clear();
  }

  void add(std::shared_ptr<Transfer> transfer) {
    if (transfer->cancelled.load(std::memory_order_relaxed)) return;
    if (transfer->local_file) {
      read_local(*transfer);
      return;
    }
    if (!well_formed(transfer->url)) {
      end_transfer(*transfer, TransferEnd::Failed,
                   "Malformed address: '" + transfer->url + "' is not an http or https URL");
      return;
    }
    // On the heap because curl keeps its address for the callbacks and the error text; moving the
    // pointer into running_ leaves the object where it is.
    auto easy = std::make_unique<Easy>();
    easy->transfer = transfer;
    if (!(easy->handle = curl_easy_init())) {
      end_transfer(*transfer, TransferEnd::Failed, "Cannot start the request");
      return;
    }
    configure(*easy);
    curl_multi_add_handle(multi_, easy->handle);
    running_.emplace(transfer.get(), std::move(easy));
  }

  void remove(Transfer& transfer) {
    const auto found = running_.find(&transfer);
    // Normal for a transfer that has already ended, was a local file or was never started.
    if (found == running_.end()) return;
    curl_multi_remove_handle(multi_, found->second->handle);
    running_.erase(found);
  }

  void finish(Easy& easy, CURLcode result) {
    Transfer& transfer = *easy.transfer;
    if (result == CURLE_OK) {
      // An answer without a body never reached on_body, so its status and headers are published
      // here.
      easy.publish();
      end_transfer(transfer, TransferEnd::Completed, {});
    } else {
      end_transfer(transfer, TransferEnd::Failed, easy.error[0] ? easy.error : curl_easy_strerror(result));
    }
    // Destroys easy and perhaps the last reference to the transfer, so neither may be used after
    // this line.
    remove(transfer);
  }

  static void configure(Easy& easy) {
    CURL* h = easy.handle;
    Transfer& t = *easy.transfer;
    curl_easy_setopt(h, CURLOPT_PRIVATE, &easy);
    curl_easy_setopt(h, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, easy.error);
    // Addresses may come from other players: the wire speaks HTTP only, also after a redirect.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, t.redirect_limit > 0 ? 1L : 0L);
    // Curl takes -1 as unlimited, so a negative limit is raised to 0.
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(std::max(t.redirect_limit, 0)));
    if (t.decode_content) {
      curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    } else {
      curl_easy_setopt(h, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    }
    if (t.path_as_is) curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
    // Less than 1 byte per second over stall_seconds fails the transfer. The total time has no
    // limit, so a slow download that keeps moving can finish.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, t.stall_seconds);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (t.trust_store) {
      // The configured file is the whole trust store: the system's certificates are not consulted.
      curl_easy_setopt(h, CURLOPT_CAINFO, t.trust_store->c_str());
      curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Easy::on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &easy);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Easy::on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &easy);

    const std::string method = base::ascii_upper(t.method);
    if (t.multipart) {
      easy.mime = curl_mime_init(h);
      for (const auto& part : *t.multipart) {
        curl_mimepart* added = curl_mime_addpart(easy.mime);
        curl_mime_name(added, part.name.c_str());
        curl_mime_data(added, reinterpret_cast<const char*>(part.data.data()), part.data.size());
        if (part.file_name) curl_mime_filename(added, part.file_name->c_str());
        if (!part.type.empty()) curl_mime_type(added, part.type.c_str());
      }
      curl_easy_setopt(h, CURLOPT_MIMEPOST, easy.mime);
      if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    } else if (method == "HEAD") {
      curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (method != "GET" || !t.body.empty()) {
      // CUSTOMREQUEST only swaps the verb: a PUT with 10 bytes is set up as a POST of those bytes
      // and sent as PUT, while a DELETE without a body sets the verb alone.
      if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, t.method.c_str());
      if (method == "POST" || !t.body.empty()) {
        // The size is given because the body may contain zero bytes. Curl keeps the pointer passed
        // next without copying, so the body must not change while the transfer runs.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, t.body.data());
      }
    }
    bool typed = false;
    for (const auto& [name, value] : t.headers) {
      typed |= base::ascii_lower(name) == "content-type";
      easy.headers = curl_slist_append(easy.headers, (name + ": " + value).c_str());
    }
    // Otherwise curl would label the body as a URL-encoded form. For multipart, curl writes the
    // type itself, with the boundary.
    if (!t.body.empty() && !t.multipart && !typed)
      easy.headers = curl_slist_append(easy.headers, "Content-Type: application/octet-stream");
    easy.headers = curl_slist_append(easy.headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, easy.headers);
  }

  CURLM* multi_ = nullptr;
  std::mutex lock_;
  std::deque<Command> commands_;                                  // guarded by lock_
  bool stopping_ = false;                                         // guarded by lock_
  std::unordered_map<Transfer*, std::unique_ptr<Easy>> running_;  // network thread only
  std::thread thread_;
};

}  // namespace

std::string escape(std::string_view text) {
  // Length 0 makes curl measure the text itself, and an empty view may hold no pointer at all.
  if (text.empty()) return {};
  // A space becomes %20, not a plus sign: "a b" gives "a%20b". If curl fails, the result is empty.
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (!escaped) return {};
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

void start(std::shared_ptr<Transfer> transfer) { Network::get().submit(std::move(transfer)); }

void cancel(const std::shared_ptr<Transfer>& transfer) { Network::get().withdraw(transfer); }

}  // namespace engine::web
