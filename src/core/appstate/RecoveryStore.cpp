#include "appstate/RecoveryStore.h"

#include "appstate/WindowTrace.h"
#include "common/UtcTime.h"
#include "platform/AtomicSave.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string SlotName(SlotAddress slot) {
    return std::to_string(slot.section) + "-" + std::to_string(slot.file);
}

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

fs::path RecoveryFolder() {
    return UserDataFolder() / "recovery";
}

void KeepRecoveryCopy(SlotAddress slot, int32_t port, std::span<const uint8_t> original) {
    const fs::path folder = RecoveryFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string name = SlotName(slot);
    // A copy kept earlier is the older content: a second conversion never replaces it.
    if (fs::is_regular_file(folder / (name + ".txt"), ec) &&
        fs::is_regular_file(folder / (name + ".bin"), ec))
        return;
    WriteFileWhole((folder / (name + ".bin")).string(), original);
    const std::string record = "slot=" + name + "\nport=" + std::to_string(port) +
                               "\ntime=" + UtcNowText() +
                               "\nbytes=" + std::to_string(original.size()) + "\n";
    WriteFileWhole((folder / (name + ".txt")).string(), Bytes(record));
}

void DropRecoveryCopy(SlotAddress slot) {
    const fs::path folder = RecoveryFolder();
    std::error_code ec;
    fs::remove(folder / (SlotName(slot) + ".txt"), ec);
    fs::remove(folder / (SlotName(slot) + ".bin"), ec);
}

std::vector<std::string> RecoveryNotices() {
    std::vector<std::string> notices;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(RecoveryFolder(), ec)) {
        const fs::path& record = entry.path();
        if (record.extension() != ".txt" || !entry.is_regular_file(ec))
            continue;
        const std::string slot = record.stem().string();
        const fs::path copy = record.parent_path() / (slot + ".bin");
        notices.push_back("Slot " + slot +
                          " was erased and may not hold its old content: a conversion was "
                          "interrupted. The old content is kept in " +
                          copy.string() + "; to put it back: adeduze-cli upload " + slot + " " +
                          copy.string() + " --no-convert");
    }
    return notices;
}
