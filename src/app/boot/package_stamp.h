// Ties the data folder to the package it serves. An update is made for one package: under a package packed
// from other sources (scripts, configuration or assets changed, the version number perhaps not) its
// scripts, manifest and bundles would run against content they were never made for. The boot therefore
// keeps the digest of the package whose run last used the data folder, and drops the installed and the
// staged update when the package it finds is another one.
//
// The packer leaves the digest of everything it packed in the package. A package without one is digested
// here: its resource list (which holds every bundle's own digest), its configuration and its scripts, so
// that it costs a read of those files and never of the bundles. Main thread only, once per boot, before a
// staged update is committed.
#pragma once

#include <string>

namespace ormo::app {

class PackageStamp {
 public:
  // The file under the data folder that holds the digest.
  static constexpr const char* kFileName = "package.md5";
  // The digest that the packer leaves in the package's resource tree.
  static constexpr const char* kPackagedDigest = "package.md5";

  // The digest of the installed package; empty when it has none and holds none of the files it covers.
  static std::string Digest();
  // Compares the installed package with the one recorded, drops the updates on a change (and says so in the
  // log), and records the installed one. Answers whether updates were dropped.
  static bool Check();
};

}  // namespace ormo::app
