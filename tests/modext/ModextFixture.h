#pragma once

#include "appstate/Command.h"
#include "tests/support/BytePattern.h"
#include "tests/support/FakePhone.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// A world of its own for one case of a table, so each case starts afresh.
struct FreshCommandWorld {
    FakePhone phone;
    AppState state;
    ScriptedUi ui;
    CommandContext ctx{state, phone.link(), ui};
    bool completed = false; // what RunCommand answered
};

// A fake phone, the shared state and a scripted person, wired into one
// context. The link records SlotMenuEnabled at every InitGBPMode, so a test
// can tell whether a command cleared the flag before it reached the phone.
class ModextTest : public ::testing::Test {
  protected:
    ModextTest();

    bool run(const std::function<void(CommandContext&)>& command) {
        return RunCommand(ctx, [&] { command(ctx); });
    }

    // One case of a table: `prepare` sets up a world of its own, `command`
    // runs in it, and the world comes back to be checked.
    static std::unique_ptr<FreshCommandWorld>
    runCase(const std::function<void(FreshCommandWorld&)>& prepare,
            const std::function<void(CommandContext&)>& command) {
        auto world = std::make_unique<FreshCommandWorld>();
        prepare(*world);
        world->completed = RunCommand(world->ctx, [&] { command(world->ctx); });
        return world;
    }

    FakePhone phone;
    PhoneLink link;
    AppState state;
    ScriptedUi ui;
    CommandContext ctx{state, link, ui};
    std::vector<bool> flagAtInit;
};

// A fresh directory, removed with everything in it at the end of the test.
// While it lives, the process's current directory is this one; the previous
// one comes back afterwards.
class TempCwd {
  public:
    std::string path(const std::string& name) const { return folder_.file(name); }
    std::string write(const std::string& name, const Bytes& bytes) const;
    std::string write(const std::string& name, const std::string& text) const;
    Bytes read(const std::string& name) const;

  private:
    ScratchFolder folder_{"modext"};
    CurrentDirectory inside_{folder_.path()};
};
