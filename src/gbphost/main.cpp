// adeduze-gbp-host.exe: serves the six calls of a gbp.dll to the Linux side
// of the bridge, which starts it under Wine as `adeduze-gbp-host.exe DLL`.
// Requests come on standard input and answers go to standard output, framed
// (phonelink/BridgeFrame.h); it ends when its input closes.
#include "phonelink/BridgeClient.h"
#include "phonelink/BridgeServe.h"
#include "phonelink/PhoneLinkLoader.h"
#include "platform/ProgramStart.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool ReadExact(int fd, std::span<uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const int got =
            ::_read(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const int put =
            ::_write(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    // The frames get a descriptor of their own; standard output becomes
    // standard error, so that whatever the library prints cannot end up
    // inside a frame.
    ::_setmode(0, _O_BINARY);
    ::_setmode(1, _O_BINARY);
    const int frames = ::_dup(1);
    ::_dup2(2, 1);
    ::SetStdHandle(STD_OUTPUT_HANDLE, ::GetStdHandle(STD_ERROR_HANDLE));
    const BridgeStream stream{
        [](std::span<uint8_t> bytes) { return ReadExact(0, bytes); },
        [frames](std::span<const uint8_t> bytes) { return WriteAll(frames, bytes); }};
    if (frames < 0)
        return 1;
    if (arguments.size() != 2) {
        SendGreeting(stream, -1, "usage: adeduze-gbp-host.exe PATH-OF-gbp.dll");
        return 2;
    }
    std::string reason;
    const auto library = PhoneLinkLibrary::load(arguments[1], &reason);
    if (!library) {
        SendGreeting(stream, -1, reason);
        return 1;
    }
    if (!SendGreeting(stream, 0, GreetingText(library->exportNames())))
        return 1;
    return ServeBridge(library->link(), stream) ? 0 : 1;
}
