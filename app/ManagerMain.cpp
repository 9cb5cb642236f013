/*
 * Starts the manager by loading the phone library, building one shared command context, a settings
 * store and every window, and then running the Qt event loop. The context is put together in a
 * fixed order: the state, the UI, a waiter around that UI, and the library's link wrapped with
 * that waiter.
 */
#include "app/ManagerMain.h"

#include "app/AboutBox.h"
#include "app/ExpertsForm.h"
#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "app/QtUi.h"
#include "app/WindowCallWaiter.h"
#include "appstate/AppState.h"
#include "appstate/Command.h"
#include "common/Texts.h"
#include "grid/IconForm.h"
#include "modext/PrefForm.h"
#include "phonelink/PhoneLinkLoader.h"
#include "settings/SettingsStore.h"
#include "transfer/BadAddrForm.h"
#include "transfer/OKBottomDlg.h"

#include <QApplication>

int RunManager(const ManagerStart& start) {
    // Bound while Form1 is created, before any other window exists.
    const auto library = PhoneLinkLibrary::load(start.libraryName);
    // A library that loads but whose link is not usable is refused the same way as one that fails
    // to load, and no window is created.
    if (!library || !library->link().usable()) {
        ShowOwnerlessMessage(kUnableToOpenLibraryText, "ERROR");
        return 1;
    }

    AppState state;
    QtUi ui;
    WindowCallWaiter waiter(ui);
    const PhoneLink link = WaitedPhoneLink(library->link(), waiter);
    CommandContext ctx{state, link, ui};
    SettingsStore settings(start.settingsPath);

    // Every window is a local of this function, so each one outlives the event loop started below.
    // The other windows take a pointer to form1, so it has to be built first.
    TForm1 form1(ctx, settings);
    TAboutBox aboutBox(&form1);
    TPrefForm prefForm(ctx, &form1);
    TExpertsForm expertsForm(state, ui, &form1);
    TOKBottomDlg okBottomDlg(expertsForm.firmwareList(), [&form1] { form1.SaveSettings(); });
    TBadAddrForm badAddrForm;
    TIconForm iconForm;

    form1.attachWindows({&aboutBox, &prefForm, &expertsForm, &iconForm});
    QtUiWindows windows = form1.uiWindows();
    windows.question = &okBottomDlg;
    windows.report = &badAddrForm;
    // The UI is given its windows only once all of them exist. The question and report windows are
    // set on top of those that form1 supplies.
    ui.attach(windows);

    form1.show();
    return QApplication::exec();
}
