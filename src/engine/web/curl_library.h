// The transfer library's functions, loaded by the first web request, so that a run that makes none never
// loads the library or the many it pulls in. Any thread may call them, as the library allows. Include
// this instead of the library's own header: its type-checking wrappers are macros that a call through a
// table of functions cannot take.
#pragma once

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "engine/device/shared_library.h"

namespace ormo::engine {

// clang-format off
#define ORMO_CURL_FUNCTIONS(X) \
  X(curl_easy_cleanup) \
  X(curl_easy_escape) \
  X(curl_easy_getinfo) \
  X(curl_easy_init) \
  X(curl_easy_perform) \
  X(curl_easy_setopt) \
  X(curl_easy_strerror) \
  X(curl_free) \
  X(curl_global_init) \
  X(curl_mime_addpart) \
  X(curl_mime_data) \
  X(curl_mime_filename) \
  X(curl_mime_free) \
  X(curl_mime_init) \
  X(curl_mime_name) \
  X(curl_mime_type) \
  X(curl_multi_add_handle) \
  X(curl_multi_cleanup) \
  X(curl_multi_info_read) \
  X(curl_multi_init) \
  X(curl_multi_perform) \
  X(curl_multi_poll) \
  X(curl_multi_remove_handle) \
  X(curl_multi_strerror) \
  X(curl_slist_append) \
  X(curl_slist_free_all)
// clang-format on

// The names are the library's own: `Curl().curl_easy_init()`.
struct CurlLibrary {
  ORMO_CURL_FUNCTIONS(ORMO_LIBRARY_MEMBER)
};

// Loads the library the first time; throws ormo::Error when it is missing.
const CurlLibrary& Curl();

}  // namespace ormo::engine
