// Program entry: language, main window, placement, event loop.
#include "app/language.h"
#include "app/mainwindow1.h"
#include "app/startup.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

// The application's one translator; lives until the process ends.
static QTranslator* trans = nullptr;

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    Startup::registerSignalTypes();

    trans = new QTranslator;
    const QLocale locale;
    Language::choose(trans, locale);
    QCoreApplication::installTranslator(trans);

    // The window deletes itself when it is closed; its close handler ends
    // the event loop.
    MainWindow1* window = new MainWindow1(nullptr);
    Startup::placeWindow(window);
    window->show();
    return QApplication::exec();
}
