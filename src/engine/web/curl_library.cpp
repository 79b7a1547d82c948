#include "engine/web/curl_library.h"

#include <type_traits>

#include "engine/device/shared_library.h"

namespace ormo::engine {

const CurlLibrary& Curl() {
  static const CurlLibrary functions = [] {
    static const SharedLibrary library("web transfer", {"libcurl.so.4", "libcurl.so"});
    CurlLibrary made;
#define ORMO_CURL_RESOLVE(name) \
  made.name = library.Function<std::remove_pointer_t<decltype(made.name)>>(#name);
    ORMO_CURL_FUNCTIONS(ORMO_CURL_RESOLVE)
#undef ORMO_CURL_RESOLVE
    return made;
  }();
  return functions;
}

}  // namespace ormo::engine
