#pragma once
// HTTP operations of the client and their shared constants.
#include "reflect/callable.h"

class HTTPHelper {
 public:
  /// Script callbacks for the server-list download, fetched from the scripts' globals.
  static inline reflect::Ref<reflect::Callable> m_ServerListDownloadOk;
  static inline reflect::Ref<reflect::Callable> m_ServerListDownloadFailed;
};
