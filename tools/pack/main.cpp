// ormo-pack SOURCE_DIR PACKAGE_DIR: packs a folder of sources into a package that ormo runs.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/base/error.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/packer.h"

// Exit status is 0 when the package is written or help is asked for, 1 when packing fails and 2
// when the command line does not parse. The summary goes to standard output, while warnings and
// errors go to standard error, so that scripts can keep them apart.
int main(int argc, char** argv) {
  CLI::App app("Packs a folder of sources (assets, scripts, configuration) into a package.", "ormo-pack");
  std::string source;
  std::string package;
  app.add_option("SOURCE_DIR", source, "the folder of sources, see docs/content.md")->required();
  app.add_option("PACKAGE_DIR", package, "the package to write; an earlier package there is replaced")
      ->required();
  try {
    // CallForHelp derives from ParseError, so its handler has to stay first; the other way round,
    // --help would end with status 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "ormo-pack: %s (see ormo-pack --help)\n", error.what());
    return 2;
  }

  try {
    const ormo::pack::PackResult result = ormo::pack::Pack(source, package);
    // Warnings do not change the status: by now the package is in place.
    for (const std::string& warning : result.warnings)
      std::fprintf(stderr, "ormo-pack: warning: %s\n", warning.c_str());
    std::printf("ormo-pack: %zu assets in %zu bundles, %zu scripts, into %s\n", result.assets, result.bundles,
                result.scripts, package.c_str());
    return 0;
  } catch (const ormo::pack::PackError& error) {
    std::fprintf(stderr, "ormo-pack: %s\n", error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ormo-pack: %s\n", error.what());
  }
  return 1;
}
