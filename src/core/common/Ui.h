#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The manager's file dialogs. Each remembers the name chosen in it last time.
enum class FileDialog { Open1, Open2, Save1 };

// The manager's folder dialogs: where a backup goes, and which one to restore.
enum class FolderDialog { Backup, Restore };

enum class ConversionAnswer { Yes, No, Cancel };

// What a message box tells. Its caption follows from it, and the command line
// counts a command as failed when it showed an error. Recovery tells of a
// slot's old content kept in the recovery folder.
enum class MessageKind { Information, Success, Error, Recovery };

// The caption of a message box of this kind: none, "OK!", "ERROR" or "Recovery".
constexpr std::string_view MessageCaption(MessageKind kind) {
    switch (kind) {
    case MessageKind::Success:
        return "OK!";
    case MessageKind::Error:
        return "ERROR";
    case MessageKind::Recovery:
        return "Recovery";
    case MessageKind::Information:
        break;
    }
    return "";
}

// Everything a command asks of or tells the person at the keyboard. The
// window, the command line and the tests each implement it.
class Ui {
  public:
    virtual ~Ui() = default;

    virtual void setStatus(const std::string& text) = 0;
    // A message box with one OK button, captioned by MessageCaption(kind).
    virtual void showMessage(const std::string& text, MessageKind kind) = 0;
    // The framework's standard error box (file and number errors).
    virtual void showError(const std::string& text) = 0;
    // The "Confirm" dialog with OK and Cancel; true for OK.
    virtual bool confirm(const std::string& text) = 0;
    // A file chosen in the given dialog, or nullopt when cancelled.
    virtual std::optional<std::string> chooseFile(FileDialog dialog) = 0;
    // A folder chosen in the given dialog, or nullopt when cancelled.
    virtual std::optional<std::string> chooseFolder(FolderDialog dialog) = 0;
    // The UFIF 2.0 conversion question; the person may pick another firmware
    // in it, which the implementation stores in AppState::firmware.
    virtual ConversionAnswer askConversion() = 0;
    // Brings the report window with these lines before the person.
    virtual void showReport(const std::vector<std::string>& lines) = 0;
    // Opens a file with the desktop's viewer, without waiting; failures are silent.
    virtual void openWithViewer(const std::string& path) = 0;
    // The slot table changed: show it now.
    virtual void repaintGrid() = 0;

    // Progress of the running command, shown beside the status text without
    // changing it. A Ui that shows no progress ignores these.
    // Step `done` of `total` finished (a command that knows its steps).
    virtual void showProgress(int done, int total);
    // One phone call has been running for `seconds` whole seconds.
    virtual void showWaiting(int seconds);
    // The command ended: the progress goes away.
    virtual void endProgress();
};

inline void Ui::showProgress(int, int) {}
inline void Ui::showWaiting(int) {}
inline void Ui::endProgress() {}
