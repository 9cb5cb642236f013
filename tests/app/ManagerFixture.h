#pragma once

#include "app/AboutBox.h"
#include "app/ExpertsForm.h"
#include "app/MainWindow.h"
#include "appstate/AppState.h"
#include "appstate/Command.h"
#include "forms/PrefForm.h"
#include "grid/IconForm.h"
#include "settings/SettingsStore.h"
#include "tests/support/FakePhone.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <string>

// The main window with the dialogs it uses, on a fake phone and a scripted Ui,
// with its settings file in a fresh folder.
struct ManagerFixture {
    QTemporaryDir dir;
    std::string settingsPath = dir.filePath("adeduze.INI").toStdString();
    AppState state;
    FakePhone phone;
    ScriptedUi ui;
    // What the commands call; a test may put a wrapper around the phone here.
    PhoneLink link = phone.link();
    CommandContext ctx{state, link, ui};
    SettingsStore settings{settingsPath};
    TForm1 form1{ctx, settings};
    TAboutBox aboutBox{&form1};
    TPrefForm prefForm{ctx, &form1};
    TExpertsForm expertsForm{state, ui, &form1};
    TIconForm iconForm;

    ManagerFixture() { form1.attachWindows({&aboutBox, &prefForm, &expertsForm, &iconForm}); }

    template <typename T> T* control(QObject* owner, const char* name) {
        return owner->findChild<T*>(name);
    }

    void writeSettings(const std::string& text) { WriteText(settingsPath, text); }
    std::string settingsText() const { return ReadText(settingsPath).value_or("<none>"); }

    // Runs `inside` once a modal dialog started from `start` is open.
    static void whileModal(const std::function<void()>& start, std::function<void()> inside) {
        QTimer::singleShot(0, std::move(inside));
        start();
    }
};
