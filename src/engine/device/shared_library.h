// A device's shared library, opened the first time the device is used rather than when the program
// starts: a headless run that never opens a window, a sound or a web request never loads those
// libraries, nor the dozens they pull in, nor resolves their symbols. Opening is made once, under the
// function-local static of whoever holds the library; any thread may then look up symbols.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

namespace ormo::engine {

class SharedLibrary {
 public:
  // `names` are tried in order (a library's names differ between systems); the first that opens is kept
  // for the life of the process. Throws ormo::Error naming `what` when none opens.
  SharedLibrary(std::string what, std::vector<std::string> names);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The function of that name, cast to its declared type: `Function<decltype(SDL_Init)>("SDL_Init")`.
  // Throws ormo::Error when the library lacks it.
  template <typename F>
  F* Function(const char* symbol) const {
    return reinterpret_cast<F*>(Find(symbol));
  }

 private:
  void* Find(const char* symbol) const;

  std::string what_;
  void* handle_ = nullptr;
};

}  // namespace ormo::engine

// A table of a library's functions has a member for each, named and typed as the function it holds:
//
//   #define ORMO_ZIP_FUNCTIONS(X) X(zip_open) X(zip_close)
//   struct ZipLibrary { ORMO_ZIP_FUNCTIONS(ORMO_LIBRARY_MEMBER) };
//   ORMO_LIBRARY_TABLE(ZipLibrary, Zip, ORMO_ZIP_FUNCTIONS, "archive", "libzip.so.4")
//
// defines `const ZipLibrary& Zip()`, which opens the library on its first call and fills every member.
// clang-format off
#define ORMO_LIBRARY_MEMBER(name) decltype(&::name) name;
#define ORMO_LIBRARY_RESOLVE(name) \
  table.name = library.Function<std::remove_pointer_t<decltype(table.name)>>(#name);
#define ORMO_LIBRARY_TABLE(Table, accessor, functions, what, ...) \
  const Table& accessor() { \
    static const Table made = [] { \
      static const ::ormo::engine::SharedLibrary library(what, {__VA_ARGS__}); \
      Table table; \
      functions(ORMO_LIBRARY_RESOLVE) \
      return table; \
    }(); \
    return made; \
  }
// clang-format on
