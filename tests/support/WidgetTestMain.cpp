#include <QApplication>
#include <gtest/gtest.h>

// The main of the tests that build widgets, which need an application object
// (gtest_main does not make one). They run offscreen, also when CTest lists
// them at build time without its environment and with no display set.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
