#include "net/http_helper.h"

#include "reflect/builder.h"

VUSK_CLASS(HTTPHelper, void) {
  type.static_field("m_ServerListDownloadOk", &Self::m_ServerListDownloadOk);
  type.static_field("m_ServerListDownloadFailed", &Self::m_ServerListDownloadFailed);
}
