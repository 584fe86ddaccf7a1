// Program entry: language, main window, placement, event loop.
#include "app/language.h"
#include "app/mainwindow1.h"
#include "app/picturepreload.h"
#include "app/startup.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

// The application's translator and Qt's own; both live until the process ends.
static QTranslator* trans = nullptr;
static QTranslator* qtTrans = nullptr;

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    // The style sheets' pictures are decoded while the language is chosen
    // and are in the pixmap cache before the window is built.
    PicturePreload::Loader pictures(PicturePreload::sheetPictures());
    Startup::registerSignalTypes();

    trans = new QTranslator;
    const QLocale locale;
    Language::choose(trans, locale);
    qtTrans = new QTranslator;
    if (Language::chooseQt(qtTrans, locale))
        QCoreApplication::installTranslator(qtTrans);
    QCoreApplication::installTranslator(trans);

    // The application font, which the window's first widget asks for, is
    // looked up (the system's font configuration is read) while the pictures
    // are decoded.
    (void)QApplication::font();
    // The window deletes itself when it is closed; its close handler ends
    // the event loop.
    pictures.finish();
    MainWindow1* window = new MainWindow1(nullptr);
    Startup::placeWindow(window);
    window->show();
    return QApplication::exec();
}
