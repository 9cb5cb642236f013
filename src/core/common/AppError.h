#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// The one exception type of the manager's commands. The code that runs a
// command catches it, shows it through Ui and closes whatever session is open.
class AppError : public std::runtime_error {
  public:
    enum class Kind {
        StandardError, // the framework's standard error box: a file or number error
        Message,       // a message box of the kind MessageKind::Error
    };

    static AppError standard(const std::string& text) { return {Kind::StandardError, text}; }
    static AppError message(const std::string& text) { return {Kind::Message, text}; }
    // "Cannot open file /home/a/work/x.bin: No such file or directory": the
    // file's full path and the system's reason, `error` being the errno value
    // of the call that failed (0: no reason known, as errno may be stale).
    static AppError cannotOpenFile(const std::string& path, int error = 0) {
        return standard("Cannot open file " + FullPath(path) + ReasonFor(error));
    }
    static AppError cannotCreateFile(const std::string& path, int error = 0) {
        return standard("Cannot create file " + FullPath(path) + ReasonFor(error));
    }
    // The same with the reason in words, where the system gives no errno.
    static AppError cannotCreateFile(const std::string& path, const std::string& reason) {
        return standard("Cannot create file " + FullPath(path) +
                        (reason.empty() ? "" : ": " + reason));
    }

    // "/home/a/work/x.lib is larger than 4194304 bytes": a file that could be
    // opened but is longer than its reader takes.
    static AppError fileTooLarge(const std::string& path, size_t limit) {
        return standard(FullPath(path) + " is larger than " + std::to_string(limit) + " bytes");
    }

    Kind kind() const { return kind_; }

  private:
    // A UTF-8 file name made absolute against the current folder.
    static std::string FullPath(const std::string& path) {
        if (path.empty())
            return path;
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(
            std::filesystem::path(
                std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size())),
            ec);
        if (ec)
            return path;
        const std::u8string text = full.lexically_normal().u8string();
        return std::string(text.begin(), text.end());
    }
    static std::string ReasonFor(int error) {
        return error == 0 ? std::string() : ": " + std::generic_category().message(error);
    }

    AppError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}

    Kind kind_;
};
