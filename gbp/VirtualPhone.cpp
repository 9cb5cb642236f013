/*
 * Implements the virtual phone for one process. init checks the port, finds its COM folder, loads
 * phone.ini, takes the cross-process session lock and stores a Session; every other call answers
 * kNoSession until then. Each call counts itself in the folder's History, asks the config for a
 * fault matching that occurrence and paces the simulated link by the configured baud. It then
 * returns the fault's answer or hands the work to an NvmStore on the session folder. All public
 * calls serialize on mutex_, and end drops the Session, whose SessionLock releases the lock file.
 */
#include "gbp/VirtualPhone.h"

#include "gbp/LinkPacing.h"
#include "gbp/NvmStore.h"
#include "gbp/PhoneCodes.h"
#include "gbp/PhoneRoot.h"
#include "gbp/SessionLock.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>
#include <vector>

namespace gbp {

namespace {

void report(const std::filesystem::path& file, const std::string& text) {
    std::fprintf(stderr, "libgbp: %s: %s\n", file.string().c_str(), text.c_str());
}

constexpr size_t kMaxConfigBytes = 64 * 1024;

// Different spellings of one folder, such as "root/./COM1" and "root/COM1", share one History; if
// canonicalizing fails, the path as given is the key.
std::string folderKey(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(folder, ec);
    return (ec ? folder : canonical).string();
}

} // namespace

// A missing phone.ini gives the default PhoneConfig. A present but unreadable, oversized or
// unparsable one is reported on stderr and gives nullopt.
std::optional<PhoneConfig> VirtualPhone::loadConfig(const std::filesystem::path& folder,
                                                    History& history) {
    const auto path = folder / "phone.ini";
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return PhoneConfig{};
    // Read in bounded memory: one byte past the limit tells a file too large.
    std::ifstream in;
    // Only a regular file is opened; a directory or a status error leaves the stream closed, which
    // the check below reports as unreadable.
    if (status.type() == std::filesystem::file_type::regular)
        in.open(path, std::ios::binary);
    // 65537 bytes: a read that fills all of them means the file holds more than 65536.
    std::string text(kMaxConfigBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Hitting end of file only sets eofbit and failbit, so a short file passes; badbit means an
    // I/O error.
    if (!in.is_open() || in.bad()) {
        report(path, "cannot be read");
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxConfigBytes) {
        report(path, "is larger than 64 KiB");
        return std::nullopt;
    }
    ConfigParse parse = ParsePhoneConfig(text);
    if (!parse.config) {
        report(path, parse.error);
        return std::nullopt;
    }
    // Once per phone and process: a manager opens many sessions.
    if (!history.warned) {
        for (const auto& w : parse.warnings)
            report(path, w);
        history.warned = true;
    }
    return parse.config;
}

std::optional<FaultAction> VirtualPhone::countAndFault(History& history, const PhoneConfig& config,
                                                       PhoneCall call, int section, int file) {
    // The count rises before the lookup, so occurrences are 1-based. The third ReadNVMFile on 18-9
    // asks with n = 3.
    const uint32_t n = ++history.calls[FaultKey{call, section, file, 0}];
    return config.faultFor(call, section, file, n);
}

int32_t VirtualPhone::init(int32_t port) {
    std::lock_guard lock(mutex_);
    if (port < 1 || port > 4)
        return kNoPhone;
    const auto folder = PortFolder(PhoneRootFolder(), port);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return kNoPhone;

    // The entry is created on the first init of a folder and kept for the process's life. Session
    // stores a pointer to it, which stays valid because std::map never moves its nodes.
    History& history = histories_[folderKey(folder)];
    // Counted before the config loads, so an init that fails with kBadConfig still advances the #n
    // occurrence.
    const uint32_t occurrence = ++history.calls[FaultKey{PhoneCall::InitGBPMode, -1, -1, 0}];
    auto config = loadConfig(folder, history);
    if (!config)
        return kBadConfig;
    PaceCall(config->baud, 0);
    // The fault is checked before the busy check, so a configured answer wins even while a session
    // is open.
    if (auto fault = config->faultFor(PhoneCall::InitGBPMode, -1, -1, occurrence))
        return fault->answer;
    if (session_)
        return kBusy;

    std::unique_ptr<SessionLock> sessionLock;
    if (const int32_t taken = SessionLock::take(folder, sessionLock); taken != 0)
        return taken;
    // Holding the lock, no writer of any process is at work: what a killed
    // one left behind can go.
    NvmStore(folder).removeLeftoverTemporaries();
    // The config is fixed for the session; edits to phone.ini apply at the next init.
    session_ = Session{folder, std::move(sessionLock), std::move(*config), &history};
    return 0;
}

int32_t VirtualPhone::end() {
    std::lock_guard lock(mutex_);
    if (!session_)
        return kNoSession;
    // The fault only changes the returned code; the session is closed either way.
    const auto fault =
        countAndFault(*session_->history, session_->config, PhoneCall::EndGBPMode, -1, -1);
    PaceCall(session_->config.baud, 0);
    session_.reset(); // releases the lock
    return fault ? fault->answer : 0;
}

int32_t VirtualPhone::size(uint8_t section, uint8_t file) {
    std::lock_guard lock(mutex_);
    if (!session_)
        return kNoSession;
    const auto fault = countAndFault(*session_->history, session_->config,
                                     PhoneCall::GetNVMFileSize, section, file);
    PaceCall(session_->config.baud, 4);
    return fault ? fault->answer : NvmStore(session_->folder).size(section, file);
}

int32_t VirtualPhone::read(uint8_t section, uint8_t file, uint8_t* buffer, int32_t capacity) {
    std::lock_guard lock(mutex_);
    if (!session_)
        return kNoSession;
    const auto fault =
        countAndFault(*session_->history, session_->config, PhoneCall::ReadNVMFile, section, file);
    const bool answers = fault && fault->kind == FaultAction::Kind::Answer;
    // A fault with a count still delivers the bytes, so a link that
    // misreports how many it sent can be shown; a negative one delivers none.
    if (answers && fault->answer < 0) {
        PaceCall(session_->config.baud, 0);
        return fault->answer;
    }
    // With a non-negative Answer fault, bad arguments still return the fault's answer.
    if (capacity < 0 || (!buffer && capacity > 0)) {
        PaceCall(session_->config.baud, 0);
        return answers ? fault->answer : kBadArgument;
    }
    NvmStore store(session_->folder);
    int32_t allowed = capacity;
    // A short read stops one byte before the end of what a normal read stores.
    if (fault && fault->kind == FaultAction::Kind::ShortRead) {
        const int32_t whole = store.size(section, file);
        // A 100-byte file read into 4096 bytes gives allowed = 99. A size of zero or below leaves
        // allowed at capacity.
        if (whole > 0)
            allowed = std::min(capacity, whole) - 1;
    }
    const int32_t stored =
        store.read(section, file, std::span(buffer, static_cast<size_t>(allowed)));
    PaceCall(session_->config.baud, stored);
    // With an Answer fault the bytes are stored, but the returned count is the fault's.
    return answers ? fault->answer : stored;
}

int32_t VirtualPhone::write(uint8_t section, uint8_t file, const uint8_t* buffer, int32_t length) {
    std::lock_guard lock(mutex_);
    if (!session_)
        return kNoSession;
    const auto fault =
        countAndFault(*session_->history, session_->config, PhoneCall::WriteNVMFile, section, file);
    // Pacing uses the requested length, before the argument check and before any fault answer.
    PaceCall(session_->config.baud, length);
    const bool otherBytes = fault && fault->kind == FaultAction::Kind::OtherBytes;
    if (fault && !otherBytes)
        return fault->answer;
    if (length < 0 || (!buffer && length > 0))
        return kBadArgument;
    std::span<const uint8_t> bytes(buffer, static_cast<size_t>(length));
    // A link that garbles the data but not its length: every byte inverted.
    std::vector<uint8_t> garbled;
    if (otherBytes) {
        garbled.assign(bytes.begin(), bytes.end());
        for (auto& b : garbled)
            b = static_cast<uint8_t>(~b);
        // Each byte is inverted (0x0F becomes 0xF0) and the length is unchanged. garbled lives
        // until the write returns, so bytes stays valid.
        bytes = garbled;
    }
    // Capacity comes from phone.ini and bounds the total stored across all NVM files.
    return NvmStore(session_->folder).write(section, file, bytes, session_->config.capacity);
}

int32_t VirtualPhone::clear(uint8_t section, uint8_t file) {
    std::lock_guard lock(mutex_);
    if (!session_)
        return kNoSession;
    const auto fault =
        countAndFault(*session_->history, session_->config, PhoneCall::ClearNVMFile, section, file);
    PaceCall(session_->config.baud, 0);
    return fault ? fault->answer : NvmStore(session_->folder).clear(section, file);
}

} // namespace gbp
