/*
 * Sets up the library table that backs Zip(), naming libzip's shared objects.
 */
#include "engine/archive/zip_library.h"

namespace ormo::engine {

ORMO_LIBRARY_TABLE(ZipLibrary, Zip, ORMO_ZIP_FUNCTIONS, "archive", "libzip.so.4", "libzip.so")

}  // namespace ormo::engine
