#include "app/ManagerMain.h"
#include "common/Version.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // Answered before the window system is touched, so that it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        // No <iostream> in the window program: its stream set-up at every
        // start costs about 0.3 MB of memory before the first paint.
        std::printf("adeduze %s\n", kVersion);
        return 0;
    }
    QApplication app(argc, argv);
    return RunManager({"libgbp.so", SettingsPathForProgram(SettingsPathFor(
                                        QApplication::applicationFilePath().toStdString()))});
}
