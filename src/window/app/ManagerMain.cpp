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
#include "forms/PhoneLinkForm.h"
#include "forms/PrefForm.h"
#include "grid/IconForm.h"
#include "phonelink/BridgedLibrary.h"
#include "phonelink/PhoneLinkChoice.h"
#include "phonelink/PhoneLinkProbe.h"
#include "platform/ProgramStart.h"
#include "settings/BridgeHostLocation.h"
#include "settings/SettingsStore.h"

#include <QApplication>

#include <memory>

int RunManager(const ManagerStart& start) {
    // Bound while Form1 is created, before any other window exists.
    // A Windows gbp.dll named by the settings is served through Wine.
    PhoneLinkChoice choice;
    choice.builtInName = start.libraryName;
    choice.windowsDll = ReadSettingsFile(start.settingsPath).gbpDll;
    choice.hostPath = BridgeHostPath(ExecutableFolder());
    std::string failure;
    std::unique_ptr<LoadedPhoneLink> library = LoadPhoneLink(choice, failure);
    if (!library) {
        ShowOwnerlessMessage(QString::fromStdString(failure), "ERROR");
        return 1;
    }

    AppState state;
    QtUi ui;
    WindowCallWaiter waiter(ui);
    // The phone calls wait on a worker; each open tells the Ui its answer.
    // Replaced (between commands) when the person picks another library.
    const auto waitedLink = [&waiter, &ui](const LoadedPhoneLink& loaded) {
        PhoneLink waited = WaitedPhoneLink(loaded.link(), waiter);
        waited.InitGBPMode = [init = waited.InitGBPMode, &ui](int32_t port) {
            const int32_t answer = init(port);
            ui.setInitAnswer(answer);
            return answer;
        };
        return waited;
    };
    PhoneLink link = waitedLink(*library);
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

    choice.starting = [&ui] { ui.setStatus(kStartingWineText); };
    const auto probe = [&choice](const std::string& dll) {
        PhoneLinkChoice probed = choice;
        probed.windowsDll = dll;
        std::string why;
        const auto loaded = LoadPhoneLink(probed, why);
        if (!loaded)
            return "ERROR: " + why;
        return ProbeReportText(ProbePhoneLink(*loaded, probed, WinePrefixInUse()));
    };
    // OK loads the chosen library and saves the choice; the next command
    // uses it. A library that cannot be used is reported and the old one kept.
    form1.onPhoneLinkLibrary = [&] {
        TPhoneLinkForm dialog(state.gbpDll, probe, &form1);
        if (dialog.exec() != QDialog::Accepted)
            return;
        PhoneLinkChoice chosen = choice;
        chosen.windowsDll = dialog.chosenDll();
        std::string why;
        auto replacement = LoadPhoneLink(chosen, why);
        ui.setStatus("");
        if (!replacement) {
            ui.showMessage(why, MessageKind::Error);
            return;
        }
        library = std::move(replacement);
        link = waitedLink(*library);
        choice = chosen;
        state.gbpDll = chosen.windowsDll;
        form1.SaveSettings();
    };

    form1.show();
    return QApplication::exec();
}
