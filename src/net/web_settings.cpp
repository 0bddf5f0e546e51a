/*
 * Passes the "web.trust_store" setting to the engine's web requests, or nullopt when the key is
 * unset.
 */
#include "net/web_settings.h"

#include "engine/web/web_request.h"
#include "host/settings/settings.h"

void ApplyWebSettings() {
  const Settings& settings = Settings::current();
  engine::WebRequest::SetTrustStore(
      settings.has("web.trust_store") ? std::optional(settings.get_string("web.trust_store")) : std::nullopt);
}
