// A phone link library that passes every call on to the real libgbp.so
// ($GBP_TRACE_REAL) and appends one line per call to $GBP_TRACE_FILE:
// "<call>[ <section>-<file>] <answer>". The fault matrix learns from it which
// calls each command makes.
//
// It also stops the manager at a chosen point of its run: the signal
// $GBP_TRACE_SIGNAL is raised in the calling thread before the call numbered
// $GBP_TRACE_SIGNAL_BEFORE (counting from 1) goes on to the phone, or after
// the call numbered $GBP_TRACE_SIGNAL_AFTER has answered. The points are
// those of the run's progress, so no clock decides where a test interrupts.
#include "phonelink/GbpApi.h"

#include <dlfcn.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#define TRACE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void* Real(const char* name) {
    static void* handle = [] {
        const char* path = std::getenv("GBP_TRACE_REAL");
        return path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
    }();
    if (!handle) {
        std::fprintf(stderr, "tracing link: cannot load $GBP_TRACE_REAL\n");
        std::abort();
    }
    return dlsym(handle, name);
}

template <typename Fn> Fn Resolve(const char* name) {
    return reinterpret_cast<Fn>(Real(name));
}

void Log(const char* call, int section, int file, int32_t answer) {
    const char* path = std::getenv("GBP_TRACE_FILE");
    if (!path)
        return;
    if (FILE* log = std::fopen(path, "a")) {
        if (section < 0)
            std::fprintf(log, "%s %d\n", call, static_cast<int>(answer));
        else
            std::fprintf(log, "%s %d-%d %d\n", call, section, file, static_cast<int>(answer));
        std::fclose(log);
    }
}

int EnvNumber(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 0;
}

void SignalAt(const char* point, int call) {
    if (call == EnvNumber(point))
        if (const int signal = EnvNumber("GBP_TRACE_SIGNAL"); signal != 0)
            std::raise(signal);
}

std::atomic<int> callsMade{0};

// Passes one call on, logging it and raising the signal at its point.
template <typename Call> int32_t Traced(const char* name, int section, int file, Call call) {
    const int number = ++callsMade;
    SignalAt("GBP_TRACE_SIGNAL_BEFORE", number);
    const int32_t answer = call();
    Log(name, section, file, answer);
    SignalAt("GBP_TRACE_SIGNAL_AFTER", number);
    return answer;
}

} // namespace

TRACE_EXPORT int32_t InitGBPMode(int32_t port) {
    return Traced("InitGBPMode", -1, -1,
                  [&] { return Resolve<InitGBPModeFn>("InitGBPMode")(port); });
}

TRACE_EXPORT int32_t EndGBPMode(void) {
    return Traced("EndGBPMode", -1, -1, [] { return Resolve<EndGBPModeFn>("EndGBPMode")(); });
}

TRACE_EXPORT int32_t ReadNVMFile(uint8_t section, uint8_t file, void* buffer, int32_t capacity) {
    return Traced("ReadNVMFile", section, file, [&] {
        return Resolve<ReadNVMFileFn>("ReadNVMFile")(section, file, buffer, capacity);
    });
}

TRACE_EXPORT int32_t WriteNVMFile(uint8_t section, uint8_t file, const void* buffer,
                                  int32_t length) {
    return Traced("WriteNVMFile", section, file, [&] {
        return Resolve<WriteNVMFileFn>("WriteNVMFile")(section, file, buffer, length);
    });
}

TRACE_EXPORT int32_t ClearNVMFile(uint8_t section, uint8_t file) {
    return Traced("ClearNVMFile", section, file,
                  [&] { return Resolve<ClearNVMFileFn>("ClearNVMFile")(section, file); });
}

TRACE_EXPORT int32_t GetNVMFileSize(uint8_t section, uint8_t file) {
    return Traced("GetNVMFileSize", section, file,
                  [&] { return Resolve<GetNVMFileSizeFn>("GetNVMFileSize")(section, file); });
}
