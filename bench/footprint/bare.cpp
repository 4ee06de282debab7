// A bare Qt Widgets window, started the way the footprint script starts the
// program: an empty window of the intro window's size. It says
// "intro <ns>" once the window has first been painted, then waits until
// "quit" (or the end) on standard input.
#include <QApplication>
#include <QWidget>
#include <string>

#include "bench/footprint/first_paint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(688, 640);
    new footprint::FirstPaint(&window, [] { footprint::sayTime("intro"); });
    footprint::onEachInputLine([](const std::string& command) {
        if (command == "quit")
            QCoreApplication::quit();
        else
            footprint::say(command); // the states the program is driven to: nothing to do
    });
    window.show();
    return QApplication::exec();
}
