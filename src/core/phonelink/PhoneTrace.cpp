/*
 * Formats the phone trace as text lines or JSON objects and hands each piece to the writer. A call
 * produces two pieces: callBegins writes the time and arguments without a line end, and callEnds
 * or callThrew completes the line. Commands get whole lines, and commandEnds reports the last
 * message noted since commandBegins. Every public method takes the mutex. callStart_ holds only
 * the latest call's start, so a call's duration is measured from the latest callBegins. Once the
 * writer fails, put writes nothing more.
 */
#include "phonelink/PhoneTrace.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace {

// Taken while the program starts up, before main runs.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// Only the first 16 bytes a call moved are shown, so a head is at most 32 hex digits.
constexpr size_t kHeadBytes = 16;

// Always three decimals; 12.3456 ms becomes "12.346".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// A text as a JSON string, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string Quoted(std::string_view text) {
    // dump with ensure_ascii false keeps valid UTF-8 as it is. error_handler_t::replace turns
    // invalid bytes into U+FFFD instead of throwing.
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Hex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // For example, bytes 0x0a 0xff become "0aff".
    for (const uint8_t byte : bytes.first(std::min(bytes.size(), kHeadBytes))) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// Only read and write calls carry a capacity or length. They alone get a byte count and head, even
// when no bytes moved.
bool MovesBytes(const TracedCall& call) {
    return call.capacity.has_value() || call.length.has_value();
}

// For example, "ReadNVMFile(1, 2, cap 64)" or "InitGBPMode(port 1)".
std::string TextArguments(const TracedCall& call) {
    std::string text;
    auto add = [&text](const std::string& argument) {
        text += text.empty() ? argument : ", " + argument;
    };
    if (call.port)
        add("port " + std::to_string(*call.port));
    if (call.section)
        add(std::to_string(*call.section));
    if (call.file)
        add(std::to_string(*call.file));
    if (call.capacity)
        add("cap " + std::to_string(*call.capacity));
    if (call.length)
        add("len " + std::to_string(*call.length));
    return std::string(call.function) + "(" + text + ")";
}

// Each field starts with a comma so it can follow the "t" key, and absent arguments are left out;
// for example ,"fn":"ClearNVMFile","section":1,"file":2.
std::string JsonArguments(const TracedCall& call) {
    std::string json = ",\"fn\":\"" + std::string(call.function) + "\"";
    auto add = [&json](const char* key, const std::optional<int32_t>& value) {
        if (value)
            json += ",\"" + std::string(key) + "\":" + std::to_string(*value);
    };
    add("port", call.port);
    add("section", call.section);
    add("file", call.file);
    add("cap", call.capacity);
    add("len", call.length);
    return json;
}

} // namespace

PhoneTrace::PhoneTrace(TraceFormat format, Writer write)
    : format_(format), write_(std::move(write)) {}

double PhoneTrace::millisecondsSinceStart(std::chrono::steady_clock::time_point when) const {
    return std::chrono::duration<double, std::milli>(when - kProgramStart).count();
}

// Callers already hold the mutex, so put does not lock.
void PhoneTrace::put(const std::string& piece) {
    // After the first failure write_ is no longer called.
    if (!failed_ && !write_(piece))
        failed_ = true;
}

bool PhoneTrace::failed() const {
    // The mutex is mutable so that const failed() can lock it.
    const std::lock_guard lock(mutex_);
    return failed_;
}

void PhoneTrace::callBegins(const TracedCall& call) {
    const std::lock_guard lock(mutex_);
    // This one time stamps the begin piece and starts the duration callEnds measures.
    callStart_ = std::chrono::steady_clock::now();
    const std::string t = Number(millisecondsSinceStart(callStart_));
    if (format_ == TraceFormat::Text)
        put(t + " " + TextArguments(call));
    else
        put("{\"t\":" + t + JsonArguments(call));
}

void PhoneTrace::callEnds(const TracedCall& call, int32_t answer, std::span<const uint8_t> bytes) {
    const std::lock_guard lock(mutex_);
    const std::string ms = Number(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - callStart_)
            .count());
    const std::string ret = std::to_string(answer);
    if (format_ == TraceFormat::Text) {
        // Completes the text line, for example " = 4  0.812 ms  4 bytes 01020304".
        std::string end = " = " + ret + "  " + ms + " ms";
        if (MovesBytes(call))
            end += "  " + std::to_string(bytes.size()) + " bytes " + Hex(bytes);
        put(end + "\n");
    } else {
        std::string end = ",\"ret\":" + ret + ",\"ms\":" + ms;
        if (MovesBytes(call))
            end += ",\"head\":\"" + Hex(bytes) + "\"";
        put(end + "}\n");
    }
}

// Completes the same open line that callEnds would, with the exception text instead of an answer.
void PhoneTrace::callThrew(const TracedCall&, std::string_view what) {
    const std::lock_guard lock(mutex_);
    if (format_ == TraceFormat::Text)
        put(" threw " + Quoted(what) + "\n");
    else
        put(",\"threw\":" + Quoted(what) + "}\n");
}

void PhoneTrace::commandBegins(std::string_view name) {
    const std::lock_guard lock(mutex_);
    // Cleared so that a message from an earlier command is not reported as this one's result.
    lastMessage_.reset();
    const std::string t = Number(millisecondsSinceStart(std::chrono::steady_clock::now()));
    if (format_ == TraceFormat::Text)
        put(t + " command " + Quoted(name) + " begins\n");
    else
        put("{\"t\":" + t + ",\"command\":" + Quoted(name) + ",\"event\":\"begins\"}\n");
}

void PhoneTrace::noteMessage(std::string_view text, std::string_view caption) {
    const std::lock_guard lock(mutex_);
    // Each note replaces the one before, so commandEnds reports the last.
    lastMessage_.emplace(text, caption);
}

void PhoneTrace::commandEnds(std::string_view name) {
    const std::lock_guard lock(mutex_);
    const std::string t = Number(millisecondsSinceStart(std::chrono::steady_clock::now()));
    if (format_ == TraceFormat::Text) {
        std::string line = t + " command " + Quoted(name) + " ends: ";
        if (lastMessage_)
            line += "message " + Quoted(lastMessage_->first) + ", caption " +
                    Quoted(lastMessage_->second);
        else
            line += "no message";
        put(line + "\n");
    } else {
        std::string line = "{\"t\":" + t + ",\"command\":" + Quoted(name) + ",\"event\":\"ends\"";
        if (lastMessage_)
            line += ",\"message\":" + Quoted(lastMessage_->first) +
                    ",\"caption\":" + Quoted(lastMessage_->second);
        put(line + "}\n");
    }
    // Cleared again so that a message shown between commands is not given to the next one.
    lastMessage_.reset();
}
