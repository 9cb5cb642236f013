#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The trace's two forms: one text line per call or command event, or one
// JSON object per line.
enum class TraceFormat { Text, Json };

// One phone call as the trace names it: the function and the arguments it
// was given (those that do not apply stay empty).
struct TracedCall {
    const char* function = "";
    std::optional<int32_t> port = std::nullopt;
    std::optional<int32_t> section = std::nullopt;
    std::optional<int32_t> file = std::nullopt;
    std::optional<int32_t> capacity = std::nullopt; // ReadNVMFile
    std::optional<int32_t> length = std::nullopt;   // WriteNVMFile
};

// Writes the trace of every phone call and of every command. A call's line
// is written in two pieces: what was called when it begins, the answer once
// it has come. A process killed in a call thus leaves that call as the last
// (unfinished) line. Times are milliseconds since the program started.
//
// After a piece could not be written nothing more is written (a line cut
// short in the middle would make every later one unreadable); failed() tells.
class PhoneTrace {
  public:
    // Hands one piece of text on; false when it could not be written.
    using Writer = std::function<bool(std::string_view piece)>;

    PhoneTrace(TraceFormat format, Writer write);

    void callBegins(const TracedCall& call);
    // `bytes` are those the call read or wrote (a read's count clamped to its
    // capacity, none for a failed read); their first 16 go into the trace.
    void callEnds(const TracedCall& call, int32_t answer, std::span<const uint8_t> bytes);
    // The call ended by an exception instead of an answer.
    void callThrew(const TracedCall& call, std::string_view what);

    void commandBegins(std::string_view name);
    // A message box shown while a command runs; the last one is its result.
    void noteMessage(std::string_view text, std::string_view caption);
    void commandEnds(std::string_view name);

    bool failed() const;

  private:
    void put(const std::string& piece);
    double millisecondsSinceStart(std::chrono::steady_clock::time_point when) const;

    TraceFormat format_;
    Writer write_;
    mutable std::mutex mutex_;
    bool failed_ = false;
    std::chrono::steady_clock::time_point callStart_;
    std::optional<std::pair<std::string, std::string>> lastMessage_;
};
