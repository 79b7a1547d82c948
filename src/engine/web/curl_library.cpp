/*
 * Instantiates the library's function table from the header's function list.
 */
#include "engine/web/curl_library.h"

namespace ormo::engine {

ORMO_LIBRARY_TABLE(CurlLibrary, Curl, ORMO_CURL_FUNCTIONS, "web transfer", "libcurl.so.4", "libcurl.so")

}  // namespace ormo::engine
