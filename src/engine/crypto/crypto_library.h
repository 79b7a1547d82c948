// The cryptography library's functions, loaded by the first digest or cipher, so that a run that computes
// none never loads the library nor resolves its thousands of symbols at start. Any thread may call them,
// as the library allows.
#pragma once

#include <openssl/err.h>
#include <openssl/evp.h>

#include "engine/device/shared_library.h"

namespace ormo::engine {

// clang-format off
#define ORMO_CRYPTO_FUNCTIONS(X) \
  X(ERR_clear_error) \
  X(ERR_error_string_n) \
  X(ERR_get_error) \
  X(EVP_CIPHER_CTX_free) \
  X(EVP_CIPHER_CTX_new) \
  X(EVP_CipherFinal_ex) \
  X(EVP_CipherInit_ex) \
  X(EVP_CipherUpdate) \
  X(EVP_DigestFinal_ex) \
  X(EVP_DigestInit_ex) \
  X(EVP_DigestUpdate) \
  X(EVP_MD_CTX_free) \
  X(EVP_MD_CTX_new) \
  X(EVP_aes_128_cbc) \
  X(EVP_aes_192_cbc) \
  X(EVP_aes_256_cbc) \
  X(EVP_des_ede3_cbc) \
  X(EVP_des_ede3_ecb) \
  X(EVP_md5)
// clang-format on

// The names are the library's own: `Crypto().EVP_md5()`.
struct CryptoLibrary {
  ORMO_CRYPTO_FUNCTIONS(ORMO_LIBRARY_MEMBER)
};

// Loads the library the first time; throws ormo::Error when it is missing.
const CryptoLibrary& Crypto();

}  // namespace ormo::engine
