#pragma once

#include <stdexcept>
#include <string>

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
    static AppError cannotOpenFile(const std::string& path) {
        return standard("Cannot open file " + path);
    }
    static AppError cannotCreateFile(const std::string& path) {
        return standard("Cannot create file " + path);
    }

    Kind kind() const { return kind_; }

  private:
    AppError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}

    Kind kind_;
};
