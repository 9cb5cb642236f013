#include "gbp/demo/DemoPhoneWriter.h"

#include "gbp/PhoneRoot.h"
#include "gbp/SessionLock.h"
#include "gbp/demo/DemoSlots.h"

#include <fstream>
#include <memory>
#include <span>
#include <string>

namespace fs = std::filesystem;

namespace {

// Only the commented examples mention faults, so a fresh demo phone injects none.
constexpr std::string_view kPhoneIni =
    R"(; Settings of this virtual phone; every line may be removed.
; Total bytes of all NVM files. A write that would go past it stores nothing.
capacity = 1048576
; Speed of the simulated serial link, in baud; 0 = instant. Try 115200.
baud = 0

[faults]
; <call> [<section>-<file>][#<n>] = <answer>: the call answers <answer> and does nothing, e.g.
; InitGBPMode#2 = -1
; ReadNVMFile 18-9 = -12
)";

bool writeFile(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    // The stream's fail state is sticky, so an open that failed or a short write both show up
    // after close.
    return !file.fail();
}

} // namespace

int WriteDemoPhone(const fs::path& root, ExistingPhone existing, std::ostream& out,
                   std::ostream& err) {
    const fs::path phone = gbp::PortFolder(root, 1);
    const fs::path nvm = phone / "nvm";
    std::error_code ec;
    // An error while checking counts as absent, and the folder is then created.
    const bool exists = fs::exists(phone, ec);
    if (exists && existing == ExistingPhone::Keep) {
        out << "A phone already exists in " << phone.string() << "; leaving it as it is.\n";
        return 0;
    }
    if (exists && existing == ExistingPhone::Refuse) {
        err << "A phone already exists in " << phone.string()
            << "; use --force to replace its slots.\n";
        return 1;
    }
    fs::create_directories(nvm, ec);
    if (ec) {
        err << "Cannot create " << nvm.string() << ": " << ec.message() << "\n";
        return 1;
    }
    // The phone's session lock, held so that no manager uses the phone meanwhile.
    std::unique_ptr<gbp::SessionLock> lock;
    // Taken after creating the folder, because .lock lives inside it.
    if (gbp::SessionLock::take(phone, lock) != 0) {
        err << "The phone in " << phone.string()
            << " is in use; close the program using it first.\n";
        return 1;
    }
    // Only regular files go, and errors are swallowed through ec. Slots not listed in DemoSlots
    // then read as absent.
    for (const auto& entry : fs::directory_iterator(nvm, ec)) {
        if (entry.is_regular_file())
            fs::remove(entry.path(), ec);
    }
    if (!writeFile(
            phone / "phone.ini",
            std::span(reinterpret_cast<const uint8_t*>(kPhoneIni.data()), kPhoneIni.size()))) {
        err << "Cannot write " << (phone / "phone.ini").string() << "\n";
        return 1;
    }
    out << "Demo phone in " << phone.string() << ":\n";
    for (const auto& slot : DemoSlots()) {
        const std::string name = std::to_string(slot.section) + "-" + std::to_string(slot.file);
        // A slot with no bytes still creates a zero-length file, which a reader sees differently
        // from an absent slot.
        if (!writeFile(nvm / name, slot.bytes)) {
            err << "Cannot write " << (nvm / name).string() << "\n";
            return 1;
        }
        out << "  " << name << "\t" << slot.bytes.size() << " bytes\t" << slot.what << "\n";
    }
    out << "  other slots absent\n";
    return 0;
}
