/*
 * Makes Ed25519 keys, signs and verifies through OpenSSL, with PEM text as the only key form that
 * callers see. Signing and verifying parse the key anew in each call, so no key state is kept
 * between calls. OpenSSL objects are held by unique_ptr types whose deleters free them on every
 * way out, including a thrown failure.
 */
#include "base/signature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include "base/failure.h"

namespace base {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Bio = std::unique_ptr<BIO, BioFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// The BIO reads the caller's characters in place, so `text` must outlive it.
Bio memory_of(std::string_view text) {
  Bio bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
  if (!bio) fail(FailureKind::General, "out of memory for a key");
  return bio;
}

std::string text_of(BIO* bio) {
  char* data = nullptr;
  // The pointer leads into memory that the BIO owns, so the bytes are copied out before the BIO is
  // freed.
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

Key ed25519_key(std::string_view pem, bool is_private) {
  Bio bio = memory_of(pem);
  Key key(is_private ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                     : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  // The PEM readers accept other key types too, such as RSA, so a parsed key must still prove to
  // be Ed25519. The null test comes first and guards the type query.
  if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
    fail(FailureKind::Argument, "not an Ed25519 {} key in PEM form", is_private ? "private" : "public");
  return key;
}

}  // namespace

SigningKeyPair make_signing_key_pair() {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
  if (!key) fail(FailureKind::General, "cannot make an Ed25519 key");
  Bio secret(BIO_new(BIO_s_mem())), shared(BIO_new(BIO_s_mem()));
  // Without a cipher and passphrase the private key is written unencrypted.
  if (!secret || !shared ||
      PEM_write_bio_PrivateKey(secret.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
      PEM_write_bio_PUBKEY(shared.get(), key.get()) != 1)
    fail(FailureKind::General, "cannot write an Ed25519 key");
  return {text_of(secret.get()), text_of(shared.get())};
}

Bytes sign_ed25519(std::string_view private_pem, ByteView data) {
  const Key key = ed25519_key(private_pem, true);
  Context context(EVP_MD_CTX_new());
  Bytes signature(64);
  // Goes in as the room available and comes back as the length written.
  size_t size = signature.size();
  // Ed25519 signs the message itself: no separate digest.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), signature.data(), &size, data.data(), data.size()) != 1)
    fail(FailureKind::General, "cannot sign with the Ed25519 key");
  signature.resize(size);
  return signature;
}

bool verify_ed25519(std::string_view public_pem, ByteView data, ByteView signature) {
  const Key key = ed25519_key(public_pem, false);
  Context context(EVP_MD_CTX_new());
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return false;
  // OpenSSL returns 1 only for a match; 0 and negative error codes both become false. The one-shot
  // call is needed because plain Ed25519 takes the whole message at once.
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

}  // namespace base
