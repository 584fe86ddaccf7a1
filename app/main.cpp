// Program entry: quit signals and SIGXFSZ, language, main window, placement, event loop.
#include "app/language.h"
#include "app/mainwindow1.h"
#include "app/picturepreload.h"
#include "app/startup.h"
#include "platform/quitsignals.h"

#include <QApplication>
#include <QDebug>
#include <QLocale>
#include <QTranslator>

// The application's translator and Qt's own; both live until the process ends.
static QTranslator* trans = nullptr;
static QTranslator* qtTrans = nullptr;

int main(int argc, char* argv[])
{
    // A write past the file-size limit fails with its reason (the save's
    // message) instead of ending the program.
    QuitSignals::setFileSizeSignalAside();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    // The style sheets' pictures are decoded while the language is chosen
    // and the window is made, and are in the pixmap cache before it builds
    // its form.
    PicturePreload::Loader pictures(PicturePreload::sheetPictures());
    Startup::registerSignalTypes();
    // SIGTERM, SIGINT and SIGHUP quit as ApplicationQuit::quit() does.
    QString signalsReason;
    if (!QuitSignals::install(&signalsReason))
        qWarning().noquote() << "SIGTERM, SIGINT and SIGHUP keep their default action:" << signalsReason;

    trans = new QTranslator;
    const QLocale locale;
    Language::choose(trans, locale);
    qtTrans = new QTranslator;
    if (Language::chooseQt(qtTrans, locale))
        QCoreApplication::installTranslator(qtTrans);
    QCoreApplication::installTranslator(trans);

    // The window deletes itself when it is closed; its close handler ends
    // the event loop, and a quit from elsewhere (a quit signal) ends the
    // window after the loop, after what its close does in USB device mode.
    // It finishes the pictures right before it builds its form: its first
    // widget looks up the application font (reads the system's font
    // configuration) and its members are made meanwhile.
    MainWindow1* window = new MainWindow1(nullptr);
    Startup::placeWindow(window);
    window->show();
    return Startup::runWindow(window, [window] { window->endAtQuit(); });
}
