// The baseline of the start-up benchmark: a bare Qt 5 main window, started
// the way the editor starts (high-DPI scaling, application object, a main
// window of the editor's size, shown, event loop).
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare main window"));
    window.resize(1280, 720);
    window.show();
    return QApplication::exec();
}
