#include "platform/DesktopViewer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Detached by a double fork: the viewer is adopted by init and never left as
// our zombie. Everything the child needs is prepared before the fork.
void OpenWithDesktopViewer(const std::string& path) {
    const char* program = "xdg-open";
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(path.c_str()), nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        if (::fork() == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, STDIN_FILENO);
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            ::setsid();
            ::execvp(program, argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}
