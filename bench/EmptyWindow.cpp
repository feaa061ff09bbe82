// The yardstick for the game's start-up: the least a Qt Widgets program does to put a window
// of the main window's size on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.resize(330, 330);
    window.show();
    return application.exec();
}
