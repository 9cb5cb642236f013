#pragma once

#include "appstate/Command.h"
#include "tests/support/BytePattern.h"
#include "tests/support/FakePhone.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"
#include "tests/transfer/ImageBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>

using Calls = std::vector<std::string>;

// A scripted Ui that also lets a test look at the state when a file dialog opens.
class ObservingUi : public ScriptedUi {
  public:
    std::function<void()> onFileDialog;

    std::optional<std::string> chooseFile(FileDialog dialog) override {
        if (onFileDialog)
            onFileDialog();
        return ScriptedUi::chooseFile(dialog);
    }
};

// One command run on the fake phone with the scripted person, in a fresh folder.
class FlowTest : public testing::Test {
  protected:
    FlowTest() { ::setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1); }

    FakePhone phone;
    AppState state;
    ObservingUi ui;
    CommandContext ctx{state, phone.link(), ui};
    ScratchFolder dir;

    bool Run(void (*command)(CommandContext&, SlotAddress), SlotAddress slot) {
        return RunCommand(ctx, [&] { command(ctx, slot); });
    }

    std::string WriteLocal(const std::string& name, const Bytes& bytes) {
        std::string path = dir.file(name);
        WriteBytes(path, bytes);
        return path;
    }

    static Bytes ReadLocal(const std::string& path) { return ReadBytes(path).value_or(Bytes{}); }
};

inline Calls Concat(std::initializer_list<Calls> parts) {
    Calls all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The calls of a scan of a slot that holds something.
inline Calls ScanCalls(const std::string& slot) {
    return {"GetNVMFileSize(" + slot + ")", "ReadNVMFile(" + slot + ",128)"};
}
