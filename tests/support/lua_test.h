// A fixture for tests written in Lua: a script machine with every bound class, torn down with the world and
// the globals, and a way to run a chunk and read the error it raised.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "script/binding/machine.h"

namespace ormo::test {

class LuaTest : public ::testing::Test {
 protected:
  void TearDown() override;
  // Runs `text`; answers the error it raised with its traceback, or "" when it ran.
  std::string Fails(std::string_view text);

  std::unique_ptr<script::Machine> machine = std::make_unique<script::Machine>();
};

}  // namespace ormo::test
