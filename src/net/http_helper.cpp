#include "net/http_helper.h"

#include "host/logging/d.h"
#include "reflect/builder.h"

engine::Step HTTPHelper::Send(HTTPRequest& request) {
  request.responseCode = 0;
  D::LogWarningFormat("No HTTP transport in this build: {0} {1} not sent",
                      {reflect::Value(request.method), reflect::Value(request.url)});
  co_return;
}

VUSK_CLASS(HTTPHelper, void) {
  type.static_field("m_ServerListDownloadOk", &Self::m_ServerListDownloadOk);
  type.static_field("m_ServerListDownloadFailed", &Self::m_ServerListDownloadFailed);
}
