/*
 * Builds a P-256 key and a certificate signed with that same key through OpenSSL, then writes both
 * as PEM files and returns their paths. The certificate's fields and extensions are all filled in
 * before it is signed, and a failed step that is checked ends in an exception.
 */
#include "certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace test_support {

namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("making the test certificate failed: ") + what);
}

void add_extension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is passed as both issuer and subject, as it vouches for itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check(extension && X509_add_ext(certificate, extension, -1), "extension");
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_EXTENSION_free(extension);
}

}  // namespace

SelfSigned make_self_signed(const std::filesystem::path& folder, const std::string& stem) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  check(key != nullptr, "key");
  std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
  X509* c = certificate.get();
  // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
  // Starts an hour in the past, so a slightly different clock does not find it not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 86400);
  X509_set_pubkey(c, key.get());
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  X509_set_issuer_name(c, name);
  add_extension(c, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(c, NID_subject_alt_name, "IP:127.0.0.1");
  // Signing comes last because the signature covers everything set above; X509_sign returns the
  // signature's size, or 0 on failure.
  check(X509_sign(c, key.get(), EVP_sha256()) > 0, "signature");

  SelfSigned files{(folder / (stem + ".crt")).string(), (folder / (stem + ".key")).string()};
  FILE* out = std::fopen(files.certificate_file.c_str(), "w");
  check(out && PEM_write_X509(out, c), "certificate file");
  std::fclose(out);
  out = std::fopen(files.key_file.c_str(), "w");
  check(out && PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr), "key file");
  std::fclose(out);
  return files;
}

}  // namespace test_support
