/*
 * Runs the Windows host under Wine as a child process and waits for its greeting within
 * kBridgeFirstAnswerBound. Once the library is loaded, it gives out a PhoneLink that forwards each
 * call over the process's pipes. start is the only way to get an object, and it builds one only
 * after a good greeting. Every failure returns nullptr with a message in failure.
 */
#include "phonelink/BridgedLibrary.h"

#include "platform/HostProcess.h"
#include "platform/Utf8Path.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

std::string WinePathOf(const std::string& linuxPath) {
    std::string path =
        Utf8FromPath(std::filesystem::absolute(PathFromUtf8(linuxPath)).lexically_normal());
    // For example, /tmp/lib/../gbp.dll becomes /tmp/gbp.dll, which then becomes Z:\tmp\gbp.dll.
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return "Z:" + path;
}

// process_ is declared before client_, so it is initialized first. The client's lambdas reach the
// process through this.
BridgedLibrary::BridgedLibrary(std::unique_ptr<HostProcess> process)
    : process_(std::move(process)),
      client_({[this](std::span<uint8_t> bytes) { return process_->readExact(bytes); },
               [this](std::span<const uint8_t> bytes) { return process_->writeAll(bytes); }}) {}

BridgedLibrary::~BridgedLibrary() = default;

std::unique_ptr<BridgedLibrary> BridgedLibrary::start(const std::string& hostPath,
                                                      const std::string& dllPath,
                                                      const std::function<void()>& starting,
                                                      std::string& failure) {
    if (!std::filesystem::is_regular_file(hostPath)) {
        failure = "The Windows library host is missing: " + hostPath;
        return nullptr;
    }
    std::vector<std::pair<std::string, std::string>> environment{{"WINEDEBUG", "-all"}};
    // A new prefix would otherwise offer to install Wine's .NET and browser
    // engines in a window of its own; the host needs neither.
    if (!std::getenv("WINEDLLOVERRIDES"))
        environment.emplace_back("WINEDLLOVERRIDES", "mscoree,mshtml=");
    bool notFound = false;
    std::string reason;
    auto process =
        HostProcess::start({"wine", hostPath, WinePathOf(dllPath)}, environment, notFound, reason);
    if (!process) {
        // notFound tells a missing wine program apart from one that could not be started.
        failure = notFound ? kWineMissingText : "Wine cannot be started: " + reason;
        return nullptr;
    }
    if (starting)
        starting();
    // The greeting is read with the first answer's bound; the process is
    // handed to the library only afterwards.
    const auto deadline = std::chrono::steady_clock::now() + kBridgeFirstAnswerBound;
    HostProcess* host = process.get();
    // This separate client's reads stop at the deadline, while the library's own client_ reads
    // without one.
    BridgeClient greeter(
        {[host, deadline](std::span<uint8_t> bytes) { return host->readExact(bytes, deadline); },
         [host](std::span<const uint8_t> bytes) { return host->writeAll(bytes); }});
    const std::optional<BridgeGreeting> greeting = greeter.readGreeting();
    if (!greeting) {
        // Whether the deadline passed is checked after the failed read, to tell running out of
        // time from an early end.
        failure = std::chrono::steady_clock::now() >= deadline
                      ? "The Windows library host did not answer within 60 seconds"
                      : "The Windows library host ended before answering (is wine32 installed?)";
        return nullptr;
    }
    if (!greeting->loaded) {
        failure = dllPath + ": " + greeting->reason;
        return nullptr;
    }
    // new is used because the constructor is private. The greeting is stored before the link is
    // built from it.
    std::unique_ptr<BridgedLibrary> library(new BridgedLibrary(std::move(process)));
    library->greeting_ = *greeting;
    library->link_ = BridgeLink(library->client_, library->greeting_);
    return library;
}
