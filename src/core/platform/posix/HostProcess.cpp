/*
 * Starts a helper with posix_spawnp over two pipes, writes to it whole and reads exact counts, and
 * reaps it on destruction. Each pipe end is created close-on-exec, so the child keeps only the
 * ends dup2'd onto its descriptors 0 and 1. The parent closes its copies of the child's ends right
 * after the spawn, so end-of-file reaches each side when the other closes. The destructor closes
 * the child's input first, waits up to three seconds for it to exit, then kills it. writeAll keeps
 * SIGPIPE from ending this process, and readExact honours an optional deadline.
 */
#include "platform/HostProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// Three seconds checked every 20 ms gives about 150 checks before the kill.
constexpr auto kLingerBeforeKill = std::chrono::seconds(3);
constexpr auto kLingerPoll = std::chrono::milliseconds(20);

// The environment of the child: ours with the given variables set.
std::vector<std::string>
ChildEnvironment(const std::vector<std::pair<std::string, std::string>>& environment) {
    // A given variable drops any inherited entry of that name. The match is on "NAME=", so setting
    // LANG removes "LANG=C" but keeps "LANGUAGE=en".
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const auto& [name, value] : environment)
            replaced = replaced || text.starts_with(name + "=");
        if (!replaced)
            entries.push_back(text);
    }
    for (const auto& [name, value] : environment)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers point into `texts`, so they stay valid only while it is unchanged. That is why argv
// and envp are locals that live across the spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::unique_ptr<HostProcess>
HostProcess::start(const std::vector<std::string>& arguments,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   bool& notFound, std::string& reason) {
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        notFound = false;
        reason = std::strerror(errno);
        return nullptr;
    }
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        notFound = false;
        reason = std::strerror(errno);
        ::close(toChild[0]);
        ::close(toChild[1]);
        return nullptr;
    }
    // dup2 clears close-on-exec on the target descriptor, so 0 and 1 survive the exec while the
    // original pipe ends do not.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Copied because Pointers needs writable strings.
    std::vector<std::string> argv = arguments;
    std::vector<std::string> envp = ChildEnvironment(environment);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv.front().c_str(), &actions, nullptr,
                                     Pointers(argv).data(), Pointers(envp).data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (error != 0) {
        // posix_spawnp reports ENOENT when no program of that name is on the PATH.
        notFound = error == ENOENT;
        reason = std::strerror(error);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return nullptr;
    }
    return std::unique_ptr<HostProcess>(new HostProcess(pid, toChild[1], fromChild[0]));
}

HostProcess::~HostProcess() {
    ::close(input_);
    ::close(output_);
    const auto killAt = std::chrono::steady_clock::now() + kLingerBeforeKill;
    // WNOHANG answers 0 while the child still runs; a reap or an error ends the wait.
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= killAt) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(kLingerPoll);
    }
}

// A write to a program that has gone raises SIGPIPE, which would end this
// process: the signal is blocked on this thread for the write, and one it
// left pending is taken before the mask comes back.
bool HostProcess::writeAll(std::span<const uint8_t> bytes) {
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    size_t done = 0;
    bool broken = false;
    // A write of 0 bytes is treated like a failure, so the loop cannot spin.
    while (done < bytes.size()) {
        const ssize_t put = ::write(input_, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            broken = true;
            break;
        }
        done += static_cast<size_t>(put);
    }
    if (broken) {
        const timespec none{};
        // A zero timeout takes every SIGPIPE already pending and never waits.
        while (::sigtimedwait(&pipeSignal, nullptr, &none) == SIGPIPE) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return !broken;
}

bool HostProcess::readExact(std::span<uint8_t> bytes, Deadline deadline) {
    size_t done = 0;
    while (done < bytes.size()) {
        // -1 makes poll wait without end. With a deadline the time left is recomputed each round
        // in whole milliseconds, so 0.7 ms left truncates to 0 and the read fails.
        int timeout = -1;
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            timeout = static_cast<int>(left.count());
        }
        pollfd ready{output_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, timeout);
        if (polled < 0 && errno == EINTR)
            continue;
        // 0 means the time ran out; a negative value other than EINTR is a poll error.
        if (polled <= 0)
            return false;
        const ssize_t got = ::read(output_, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 bytes means the program closed its output before the span was full.
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}
