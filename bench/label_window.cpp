// A reference point of the window benchmark, not a goal: the bare window with
// one line of text, so it pays what any window that draws text pays first
// (starting the font system) and nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel("Full Refresh"));
    window.resize(330, 420);
    window.show();
    return QApplication::exec();
}
