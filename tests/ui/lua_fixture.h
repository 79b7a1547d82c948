// The UI fixture with a script machine that sees every bound class.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "script/binding/machine.h"
#include "ui_fixture.h"

namespace ormo::ui::test {

class UiLuaTest : public UiTest {
 protected:
  void TearDown() override {
    machine.reset();
    UiTest::TearDown();
  }
  // Runs `text`; answers the error it raised with its traceback, or "" when it ran.
  std::string Fails(std::string_view text) {
    try {
      machine->Run(text);
      return "";
    } catch (const script::ScriptError& error) {
      return error.what();
    }
  }

  std::unique_ptr<script::Machine> machine = std::make_unique<script::Machine>();
};

}  // namespace ormo::ui::test
