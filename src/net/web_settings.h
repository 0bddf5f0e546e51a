#pragma once
// What the settings say about the engine's web requests, applied once they are loaded.

/// "web.trust_store": a PEM file of the certificates HTTPS servers are checked against, instead of
/// the system's (for a local test server with its own certificate). Unset keeps the system's.
void ApplyWebSettings();
