// The sample's shaders, read from the checkout that the tests were built from, as shader assets: what
// the drawing tests draw with, exactly as the game ships them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/shader.h"

namespace ormo::render {

// The first folder above the test program that holds the sample.
inline std::filesystem::path Checkout() {
  namespace fs = std::filesystem;
  for (fs::path at = fs::read_symlink("/proc/self/exe").parent_path(); !at.empty() && at != at.root_path();
       at = at.parent_path())
    if (fs::exists(at / "sample" / "pack.json")) return at;
  return {};
}

// Makes a shader asset of every ".shader" file of sample/assets/Shader/<folder>, named by its pragma.
inline void LoadSampleShaders(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path path = Checkout() / "sample" / "assets" / "Shader" / folder;
  ASSERT_TRUE(fs::exists(path)) << path;
  for (const auto& file : fs::directory_iterator(path)) {
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    const std::string pragma = "#pragma name ";
    const size_t at = code.find(pragma);
    ASSERT_NE(at, std::string::npos) << file.path();
    const size_t from = at + pragma.size();
    engine::Asset::Make<engine::Shader>(code.substr(from, code.find('\n', from) - from))->source = code;
  }
}

}  // namespace ormo::render
