#include "app/ManagerMain.h"
#include "common/Version.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

#include <QApplication>

#include <cstring>
#include <iostream>

int main(int argc, char* argv[]) {
    // Answered before the window system is touched, so that it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "adeduze " << kVersion << std::endl;
        return 0;
    }
    QApplication app(argc, argv);
    return RunManager({"libgbp.so", SettingsPathForProgram(SettingsPathFor(
                                        QApplication::applicationFilePath().toStdString()))});
}
