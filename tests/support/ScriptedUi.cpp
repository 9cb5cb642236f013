/*
 * A scripted Ui for tests. Prompts pop their answers from queues and fail the test through gtest
 * when a queue is empty; the destructor fails it when answers remain. Each shown item becomes a
 * "kind:text" line in events, while progress calls go to a separate list. eventsOf filters events
 * by kind.
 */
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

// Reports answers a test queued but the command never asked for; EXPECT keeps the destructor from
// aborting.
ScriptedUi::~ScriptedUi() {
    EXPECT_TRUE(files.empty()) << "file answers left unused";
    EXPECT_TRUE(folders.empty()) << "folder answers left unused";
    EXPECT_TRUE(confirms.empty()) << "confirmation answers left unused";
    EXPECT_TRUE(conversions.empty()) << "conversion answers left unused";
}

std::vector<std::string> ScriptedUi::eventsOf(const std::string& kind) const {
    std::vector<std::string> out;
    const std::string prefix = kind + ":";
    // With kind "message", the entry "message:ERROR:x" yields "ERROR:x"; a bare entry equal to the
    // kind, such as "question", yields an empty string, and "status" does not match "statusX".
    for (const auto& e : events) {
        if (e.rfind(prefix, 0) == 0)
            out.push_back(e.substr(prefix.size()));
        else if (e == kind)
            out.push_back({});
    }
    return out;
}

void ScriptedUi::setStatus(const std::string& text) {
    // status keeps only the last text, while events keep every one.
    status = text;
    events.push_back("status:" + text);
}

void ScriptedUi::showMessage(const std::string& text, MessageKind kind) {
    // The caption from MessageCaption sits between the prefix and the text, as in
    // "message:ERROR:...".
    events.push_back("message:" + std::string(MessageCaption(kind)) + ":" + text);
}

void ScriptedUi::showError(const std::string& text) {
    events.push_back("error:" + text);
}

bool ScriptedUi::confirm(const std::string& text) {
    events.push_back("confirm:" + text);
    // The prompt is logged before the queue is checked; an unexpected prompt fails the test and
    // answers false.
    if (confirms.empty()) {
        ADD_FAILURE() << "unexpected confirmation: " << text;
        return false;
    }
    bool answer = confirms.front();
    confirms.pop_front();
    return answer;
}

std::optional<std::string> ScriptedUi::chooseFile(FileDialog dialog) {
    // The dialog's enum value indexes this table, so the names follow the order of its values.
    static const char* names[] = {"Open1", "Open2", "Save1"};
    events.push_back(std::string("file:") + names[static_cast<int>(dialog)]);
    if (files.empty()) {
        ADD_FAILURE() << "unexpected file dialog " << names[static_cast<int>(dialog)];
        return std::nullopt;
    }
    // A queued nullopt stands for a dialog the user cancelled.
    auto answer = files.front();
    files.pop_front();
    return answer;
}

std::optional<std::string> ScriptedUi::chooseFolder(FolderDialog dialog) {
    // Any dialog other than Backup is logged as Restore.
    const char* name = dialog == FolderDialog::Backup ? "Backup" : "Restore";
    events.push_back(std::string("folder:") + name);
    if (folders.empty()) {
        ADD_FAILURE() << "unexpected folder dialog " << name;
        return std::nullopt;
    }
    auto answer = folders.front();
    folders.pop_front();
    return answer;
}

ConversionAnswer ScriptedUi::askConversion() {
    events.push_back("question");
    // onQuestion runs before an answer is taken, so it may still push onto conversions.
    if (onQuestion)
        onQuestion();
    if (conversions.empty()) {
        ADD_FAILURE() << "unexpected conversion question";
        // With nothing queued, the question answers Cancel after failing the test.
        return ConversionAnswer::Cancel;
    }
    auto answer = conversions.front();
    conversions.pop_front();
    return answer;
}

void ScriptedUi::showReport(const std::vector<std::string>& lines) {
    // Events hold only the line count; the lines themselves replace reportShown on each call.
    events.push_back("report:" + std::to_string(lines.size()));
    reportShown = lines;
}

void ScriptedUi::openWithViewer(const std::string& path) {
    events.push_back("open:" + path);
}

void ScriptedUi::repaintGrid() {
    // With recordRepaints false, repaints leave no trace, keeping events short.
    if (recordRepaints)
        events.push_back("repaint");
}

void ScriptedUi::showProgress(int done, int total) {
    // Progress is kept apart from events, so eventsOf never sees it.
    progress.push_back(std::to_string(done) + "/" + std::to_string(total));
}

void ScriptedUi::showWaiting(int seconds) {
    progress.push_back("wait:" + std::to_string(seconds));
}

void ScriptedUi::endProgress() {
    progress.push_back("end");
}
