#pragma once
// HTTP operations of the client and their shared constants.
#include <string>
#include <utility>
#include <vector>

#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "reflect/callable.h"

/// One request as the client's callers describe it.
struct HTTPRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  ///< sent in this order
  std::string body;
  long responseCode = 0;  ///< 0 until an answer arrived
  std::string responseText;
};

class HTTPHelper {
 public:
  /// Sends the request and ends when it completed or failed; the outcome is in the request. This
  /// build has no HTTP transport yet, so every request fails with a warning and no answer.
  static engine::Step Send(HTTPRequest& request);

  /// Script callbacks for the server-list download, fetched from the scripts' globals.
  static inline reflect::Ref<reflect::Callable> m_ServerListDownloadOk;
  static inline reflect::Ref<reflect::Callable> m_ServerListDownloadFailed;
};
