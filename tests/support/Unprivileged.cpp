/*
 * Lets a test of file permissions run its program as nobody when this process is root.
 * HandToUnprivilegedUser gives a folder tree to nobody:nogroup. RerunCurrentTestUnprivileged
 * starts this same test binary again, limited to the current test and run unprivileged, with an
 * output folder handed over first. RerunPassed reads that child's gtest summary. When not root,
 * the first does nothing and the second answers nullopt.
 */
#include "tests/support/Unprivileged.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void GiveTo(const fs::path& path, uid_t user, gid_t group) {
    // lchown changes a symlink itself rather than its target, so a link inside the tree cannot
    // hand over a file outside it.
    if (::lchown(path.c_str(), user, group) != 0)
        throw std::runtime_error("cannot give " + path.string() + " to nobody");
}

} // namespace

void HandToUnprivilegedUser(const fs::path& folder) {
    if (!RunningAsRoot())
        return;
    const passwd* user = ::getpwnam("nobody");
    const group* group = ::getgrnam("nogroup");
    if (user == nullptr || group == nullptr)
        throw std::runtime_error("no user nobody or group nogroup");
    GiveTo(folder, user->pw_uid, group->gr_gid);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        GiveTo(entry.path(), user->pw_uid, group->gr_gid);
}

std::optional<ProgramRun> RerunCurrentTestUnprivileged() {
    if (!RunningAsRoot())
        return std::nullopt;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    ProgramOptions options;
    // /proc/self/exe names this test binary, and the filter Suite.Name selects only the running
    // test.
    options.argv = {fs::read_symlink("/proc/self/exe").string(),
                    std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()};
    options.unprivileged = true;
    ScratchFolder output("unprivileged-rerun");
    // The child runs as nobody, so its output folder must be nobody's before it starts.
    HandToUnprivilegedUser(output.path());
    options.outputDir = output.path();
    return RunProgram(options);
}

bool RerunPassed(const ProgramRun& run) {
    // Status 0 alone would also accept a run that skipped its test or matched none, so the summary
    // must show exactly one pass and no skip.
    return run.status == 0 && run.out.find("[  PASSED  ] 1 test.") != std::string::npos &&
           run.out.find("[  SKIPPED ]") == std::string::npos;
}
