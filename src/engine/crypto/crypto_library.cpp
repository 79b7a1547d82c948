/*
 * Supplies the cryptography function table, listing libcrypto.so.3 ahead of plain libcrypto.so.
 */
#include "engine/crypto/crypto_library.h"

namespace ormo::engine {

ORMO_LIBRARY_TABLE(CryptoLibrary, Crypto, ORMO_CRYPTO_FUNCTIONS, "cryptography", "libcrypto.so.3",
                   "libcrypto.so")

}  // namespace ormo::engine
