/*
 * Wraps the fixture's link so that each InitGBPMode first records SlotMenuEnabled and then
 * forwards to the phone; TempCwd writes files into its folder and returns their paths.
 */
#include "tests/modext/ModextFixture.h"

#include "tests/support/TestFiles.h"

ModextTest::ModextTest() : link(phone.link()) {
    link.InitGBPMode = [this](int32_t port) {
        flagAtInit.push_back(state.slotMenuEnabled);
        return phone.link().InitGBPMode(port);
    };
}

std::string TempCwd::write(const std::string& name, const Bytes& bytes) const {
    WriteBytes(folder_.path() / name, bytes);
    return path(name);
}

std::string TempCwd::write(const std::string& name, const std::string& text) const {
    return write(name, Bytes(text.begin(), text.end()));
}

Bytes TempCwd::read(const std::string& name) const {
    // An unreadable file reads as empty.
    return ReadBytes(folder_.path() / name).value_or(Bytes{});
}
