#include "tests/support/FakePhone.h"

#include "phonelink/GbpApi.h"

#include <algorithm>
#include <cstring>

namespace {
// Formats a slot as "section,file", e.g. 18 and 9 give "18,9", the form the call log uses.
std::string args(uint8_t s, uint8_t f) {
    return std::to_string(s) + "," + std::to_string(f);
}
} // namespace

FakePhone::FakePhone() {
    // Answers come from the front of initResults, e.g. {-3, 0}: the first call answers -3 and
    // opens no session, the second answers 0 and counts one, and every later call answers 0.
    link_.InitGBPMode = [this](int32_t port) {
        calls.push_back("InitGBPMode(" + std::to_string(port) + ")");
        int32_t r = 0;
        if (!initResults.empty()) {
            r = initResults.front();
            initResults.erase(initResults.begin());
        }
        if (r == 0)
            ++openSessions_;
        return r;
    };
    link_.EndGBPMode = [this]() {
        calls.push_back("EndGBPMode()");
        // Decrements unconditionally, so openSessions() drops below zero when ends outnumber
        // successful inits.
        --openSessions_;
        return 0;
    };
    link_.GetNVMFileSize = [this](uint8_t s, uint8_t f) {
        calls.push_back("GetNVMFileSize(" + args(s, f) + ")");
        // A fixed size answer wins even over a stored file; otherwise the stored length, or
        // GBP_NO_SUCH_FILE for an absent slot.
        if (auto it = sizeResults.find({s, f}); it != sizeResults.end())
            return it->second;
        auto it = files_.find({s, f});
        return it == files_.end() ? int32_t{GBP_NO_SUCH_FILE}
                                  : static_cast<int32_t>(it->second.size());
    };
    link_.ReadNVMFile = [this](uint8_t s, uint8_t f, uint8_t* buffer, int32_t capacity) {
        calls.push_back("ReadNVMFile(" + args(s, f) + "," + std::to_string(capacity) + ")");
        // A fixed read answer returns before any copy, so the buffer is left untouched.
        if (auto it = readResults.find({s, f}); it != readResults.end())
            return it->second;
        auto it = files_.find({s, f});
        if (it == files_.end())
            return int32_t{GBP_NO_SUCH_FILE};
        // The copy is the smallest of file size, capacity (negative taken as 0) and any shortReads
        // limit; e.g. a 300-byte file with capacity 128 and a short read of 50 copies and answers
        // 50.
        size_t n = std::min(it->second.size(), static_cast<size_t>(std::max(capacity, 0)));
        if (auto shortRead = shortReads.find({s, f}); shortRead != shortReads.end())
            n = std::min(n, static_cast<size_t>(std::max(shortRead->second, 0)));
        if (n > 0)
            std::memcpy(buffer, it->second.data(), n);
        // With a claimed count of 128 in that example, 50 bytes are still copied but 128 is
        // answered.
        if (auto claimed = claimedReadCounts.find({s, f}); claimed != claimedReadCounts.end())
            return claimed->second;
        return static_cast<int32_t>(n);
    };
    link_.WriteNVMFile = [this](uint8_t s, uint8_t f, const uint8_t* buffer, int32_t length) {
        calls.push_back("WriteNVMFile(" + args(s, f) + "," + std::to_string(length) + ")");
        // Any entry for the slot, whatever its bool, drops the write: nothing is stored, the old
        // file stays, and -1 is answered.
        if (writeDropped.contains({s, f}))
            return int32_t{-1};
        // A negative length stores an empty file.
        std::vector<uint8_t> stored(buffer, buffer + std::max(length, 0));
        if (writeAltered.contains({s, f}))
            for (auto& b : stored)
                b = static_cast<uint8_t>(b ^ 0x5A);
        files_[{s, f}] = std::move(stored);
        // The answer override applies only after the bytes are stored.
        if (auto answer = writeAnswers.find({s, f}); answer != writeAnswers.end())
            return answer->second;
        return length;
    };
    link_.ClearNVMFile = [this](uint8_t s, uint8_t f) {
        calls.push_back("ClearNVMFile(" + args(s, f) + ")");
        // Erasing an absent slot still answers 0; any clearIgnored entry keeps the file.
        if (!clearIgnored.contains({s, f}))
            files_.erase({s, f});
        if (auto answer = clearAnswers.find({s, f}); answer != clearAnswers.end())
            return answer->second;
        return int32_t{0};
    };
}

void FakePhone::removeEntryPoint(const std::string& name) {
    // Names that match no entry point change nothing.
    if (name == "InitGBPMode")
        link_.InitGBPMode = nullptr;
    else if (name == "EndGBPMode")
        link_.EndGBPMode = nullptr;
    else if (name == "ReadNVMFile")
        link_.ReadNVMFile = nullptr;
    else if (name == "WriteNVMFile")
        link_.WriteNVMFile = nullptr;
    else if (name == "ClearNVMFile")
        link_.ClearNVMFile = nullptr;
    else if (name == "GetNVMFileSize")
        link_.GetNVMFileSize = nullptr;
}

void FakePhone::setFile(uint8_t section, uint8_t file, std::vector<uint8_t> bytes) {
    // Replaces any earlier content of the slot without logging a call.
    files_[{section, file}] = std::move(bytes);
}

void FakePhone::removeFile(uint8_t section, uint8_t file) {
    files_.erase({section, file});
}

std::optional<std::vector<uint8_t>> FakePhone::file(uint8_t section, uint8_t file) const {
    auto it = files_.find({section, file});
    if (it == files_.end())
        return std::nullopt;
    // Returns a copy, so later writes through the link do not change it.
    return it->second;
}
