#pragma once
// Ed25519 signatures, with keys as PEM texts (the forms OpenSSL reads and writes).
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace base {

struct SigningKeyPair {
  std::string private_pem;  ///< PKCS #8; a secret, kept by whoever signs
  std::string public_pem;   ///< SubjectPublicKeyInfo; shipped to whoever checks
};

/// A fresh key pair from the system's random source.
SigningKeyPair make_signing_key_pair();
/// The 64-byte signature of `data`. Throws Argument when the text is no Ed25519 private key.
Bytes sign_ed25519(std::string_view private_pem, ByteView data);
/// False for a wrong or malformed signature. Throws Argument when the text is no Ed25519 public key,
/// so that a broken key is told apart from a forged archive.
bool verify_ed25519(std::string_view public_pem, ByteView data, ByteView signature);

}  // namespace base
