#pragma once
// The application's quit, known in one place. Every way the program quits
// passes here:
// - quit(), which the program calls instead of QCoreApplication::quit()
//   (the window's close, the quit signals of platform/quitsignals.h);
// - a QEvent::Quit that reaches the application object: the quit after the
//   last window has closed and the platform's termination request (a
//   session's end, Cmd+Q). QApplication first closes every window there; a
//   window that refuses its close refuses the quit, which is then no quit.
// An event filter on the application object sees the latter; it is
// installed when the application object is made.
//
// From the quit until the application's event loop has returned, asked()
// is true and every event loop of the GUI thread returns at once; a wait
// of the program (services/busyrun.h) ends when quitAsked() comes. After
// the loop has returned (QCoreApplication::aboutToQuit) it is false again:
// what the program does after its loop (the window's end) runs event loops
// as usual, and a later quit in the same process is seen anew.
//
// Only the GUI thread uses it.

#include <QObject>

class ApplicationQuit final : public QObject {
    Q_OBJECT

public:
    // The one object (a child of the application object); nullptr without
    // an application object.
    static ApplicationQuit* instance();

    // Quits the application's event loop (QCoreApplication::quit()), after
    // the quit has been noted.
    static void quit();
    // The quit has been asked and the application's loop has not returned yet.
    static bool asked();

signals:
    // Once per quit, right after it has been noted.
    void quitAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ApplicationQuit(QObject* application);
    void note();
    void loopReturned();

    bool m_asked = false;
};
