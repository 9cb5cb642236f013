/*
 * Gives each test a fresh temporary phone root with an empty COM1/nvm and points GBP_PHONE_DIR at
 * it; the helpers read and write slot files and phone.ini directly under COM1.
 */
#include "PhoneFolderTest.h"

#include "phonelink/PhoneLinkLoader.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

const PhoneLink& PhoneFolderTest::phone() {
    // Loaded on the first call only; if loading fails the pointer stays null and every call
    // throws.
    static const std::unique_ptr<PhoneLinkLibrary> library =
        PhoneLinkLibrary::load(ADEDUZE_BIN_DIR "/libgbp.so");
    if (!library)
        throw std::runtime_error("cannot load " ADEDUZE_BIN_DIR "/libgbp.so");
    return library->link();
}

void PhoneFolderTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gbp-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    com1 = root / "COM1";
    std::filesystem::create_directories(com1 / "nvm");
    setenv("GBP_PHONE_DIR", root.c_str(), 1);
    ASSERT_TRUE(phone().usable());
}

void PhoneFolderTest::TearDown() {
    // Closes any session a failed test left open; the answer is ignored, as there is often no
    // session left to end.
    phone().EndGBPMode();
    unsetenv("GBP_PHONE_DIR");
    std::filesystem::remove_all(root);
}

void PhoneFolderTest::put(const std::string& slot, const Bytes& bytes) const {
    WriteBytes(slotPath(slot), bytes);
}

Bytes PhoneFolderTest::contents(const std::string& slot) const {
    return ReadBytes(slotPath(slot)).value_or(Bytes{});
}

void PhoneFolderTest::writeIni(std::string_view text) const {
    WriteText(com1 / "phone.ini", std::string(text));
}
