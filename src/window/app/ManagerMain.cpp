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
#include "forms/BadAddrForm.h"
#include "forms/OKBottomDlg.h"
#include "forms/PrefForm.h"
#include "grid/IconForm.h"
#include "phonelink/PhoneLinkLoader.h"
#include "settings/SettingsStore.h"

#include <QApplication>

#include <memory>

int RunManager(const ManagerStart& start) {
    // Bound while Form1 is created, before any other window exists.
    const auto library = PhoneLinkLibrary::load(start.libraryName);
    if (!library || !library->link().usable()) {
        ShowOwnerlessMessage(kUnableToOpenLibraryText, "ERROR");
        return 1;
    }

    AppState state;
    QtUi ui;
    WindowCallWaiter waiter(ui);
    PhoneLink link = WaitedPhoneLink(library->link(), waiter);
    link.InitGBPMode = [init = link.InitGBPMode, &ui](int32_t port) {
        const int32_t answer = init(port);
        ui.setInitAnswer(answer);
        return answer;
    };
    CommandContext ctx{state, link, ui};
    SettingsStore settings(start.settingsPath);

    // The icon list is drawn in the first paint of the grid, so it is made
    // now; it outlives the grid. The dialogs are created when first opened,
    // so the window appears without waiting for them.
    TIconForm iconForm;
    TForm1 form1(ctx, settings);
    TExpertsForm* options = nullptr;
    const auto optionsForm = [&options, &state, &ui, &form1] {
        if (!options)
            options = new TExpertsForm(state, ui, &form1);
        return options;
    };
    std::unique_ptr<TOKBottomDlg> okBottomDlg;
    std::unique_ptr<TBadAddrForm> badAddrForm;

    form1.attachWindows({[&form1] { return new TAboutBox(&form1); },
                         [&ctx, &form1] { return new TPrefForm(ctx, &form1); }, optionsForm,
                         &iconForm});
    QtUiWindows windows = form1.uiWindows();
    windows.question = [&okBottomDlg, &optionsForm, &form1] {
        okBottomDlg = std::make_unique<TOKBottomDlg>(optionsForm()->firmwareList(),
                                                     [&form1] { form1.SaveSettings(); });
        return okBottomDlg.get();
    };
    windows.report = [&badAddrForm] {
        badAddrForm = std::make_unique<TBadAddrForm>();
        return badAddrForm.get();
    };
    ui.attach(windows);

    form1.show();
    return QApplication::exec();
}
