#pragma once
// The network side of web requests, private to the web facility: one background thread drives
// every transfer; the main thread reads what it produced under the transfer's lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytes.h"

namespace engine::web {

using Headers = std::vector<std::pair<std::string, std::string>>;

enum class TransferEnd { Running, Completed, Failed };

/// One part of a multipart body; a file part has a file name.
struct MimePart {
  std::string name;
  base::Bytes data;
  std::optional<std::string> file_name;
  std::string type;
};

/// A transfer that moves no byte for this long ends as a network error, unless it says otherwise.
constexpr long kStallSeconds = 60;

/// One request on the wire. The order is fixed before the transfer starts; after that the main
/// thread only reads the answer, under `lock`.
struct Transfer {
  // The order.
  std::string url;
  std::string method = "GET";
  Headers headers;
  base::Bytes body;
  std::optional<std::vector<MimePart>> multipart;  ///< sent instead of `body` when set
  std::optional<std::string> trust_store;          ///< a PEM file trusted instead of the system's
  int32_t redirect_limit = 32;
  long stall_seconds = kStallSeconds;
  std::optional<std::string> local_file;  ///< an already checked path, read instead of a URL
  bool path_as_is = false;                ///< dot segments of the path are sent, not resolved
  bool decode_content = true;             ///< ask for a compressed transfer and decode it
  std::atomic<bool> cancelled{false};

  // The answer, written by the network thread.
  std::mutex lock;
  bool answered = false;  ///< the final answer's status and headers are in
  int64_t code = 0;
  std::string status_line;
  Headers response_headers;
  int64_t content_length = -1;
  std::vector<base::Bytes> blocks;  ///< body not yet taken by the main thread
  TransferEnd end = TransferEnd::Running;
  std::string error;
};

/// Percent-encoding of a form name or value.
std::string escape(std::string_view text);

/// Hands the transfer to the network thread (started on first use, joined at process exit).
void start(std::shared_ptr<Transfer> transfer);
/// Stops a running transfer; the network thread lets go of it soon after.
void cancel(const std::shared_ptr<Transfer>& transfer);

}  // namespace engine::web
