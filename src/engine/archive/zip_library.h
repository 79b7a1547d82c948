// The archive library's functions, loaded by the first archive made or read, so that a run that makes none
// never loads the library nor the compression and cryptography libraries it pulls in. Any thread may call
// them, each archive on one thread at a time.
#pragma once

#include <zip.h>

#include "engine/device/shared_library.h"

namespace ormo::engine {

// clang-format off
#define ORMO_ZIP_FUNCTIONS(X) \
  X(zip_close) \
  X(zip_discard) \
  X(zip_error_fini) \
  X(zip_error_init) \
  X(zip_error_init_with_code) \
  X(zip_error_strerror) \
  X(zip_fclose) \
  X(zip_file_add) \
  X(zip_file_get_error) \
  X(zip_file_get_external_attributes) \
  X(zip_file_set_encryption) \
  X(zip_file_set_mtime) \
  X(zip_fopen_index_encrypted) \
  X(zip_fread) \
  X(zip_get_error) \
  X(zip_get_num_entries) \
  X(zip_open) \
  X(zip_open_from_source) \
  X(zip_set_file_compression) \
  X(zip_source_buffer) \
  X(zip_source_buffer_create) \
  X(zip_source_file) \
  X(zip_source_free) \
  X(zip_stat_index) \
  X(zip_stat_init)
// clang-format on

// The names are the library's own: `Zip().zip_open(path, flags, &error)`.
struct ZipLibrary {
  ORMO_ZIP_FUNCTIONS(ORMO_LIBRARY_MEMBER)
};

// Loads the library the first time; throws ormo::Error when it is missing.
const ZipLibrary& Zip();

}  // namespace ormo::engine
