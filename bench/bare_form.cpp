// The second baseline of the start-up benchmark: the program's own main
// window form, built by its generated header (the same setupUi the program
// runs) into a plain QMainWindow, with the program's compiled-in resources
// and nothing else: no program logic, no models, no restyling, no picture
// preload. Started the way the editor starts (high-DPI scaling, application
// object, the window sized and placed as the editor's, shown, event loop).
// Built once per program (zqe_bench_bareform_win, zqe_bench_bareform_mac).
#include "app/mainwindow1_form.h"
#include "app/windowplacement.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    QMainWindow window;
    Ui_MainWindow1 ui;
    setupMainWindowForm(&ui, &window);
    WindowPlacement::Screen screen;
    if (WindowPlacement::primaryScreen(&screen))
        window.setGeometry(WindowPlacement::windowRect(screen));
    else
        window.resize(WindowPlacement::DefaultWidth, WindowPlacement::DefaultHeight);
    window.show();
    return QApplication::exec();
}
