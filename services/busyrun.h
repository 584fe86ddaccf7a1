#pragma once
// A save or an export that runs on the GUI thread while its work goes on
// elsewhere (the conversions of a ConversionQueue). While one lives:
// - its waits and processEvents() handle events but no user input: mouse,
//   keys and the window system's close stay queued, and reach the window
//   once an event loop takes input again; the run's progress window is
//   modal, so what is delivered while it is shown (a modal progress window
//   handles every event on each new value) goes to it alone, and the
//   window system's close of the main window is refused, as under any
//   modal dialog;
// - work that would change the document or close the window (later())
//   waits until the run is over; so does a close that reaches the window
//   (MainWindow1::closeEvent);
// - only the application's quit stops it (ApplicationQuit, in
//   platform/applicationquit.h, knows of every quit): its waits end,
//   stopped() is true, and the run ends without writing more.
//
//   const BusyRun run;
//   ProgressHold::hold(progress);           // sounds/progresshold.h
//   if (BusyRun::wait(&queue, &ConversionQueue::runEnded, [&] { return ended(); }) != BusyRun::Done)
//       ...;                                // stopped: drop the rest, write nothing
//
// Only the GUI thread uses it.

#include <QEventLoop>
#include <QObject>

#include <functional>

class BusyRun final {
public:
    BusyRun();
    // The last run to end hands the work held back for it on, in order.
    ~BusyRun();
    BusyRun(const BusyRun&) = delete;
    BusyRun& operator=(const BusyRun&) = delete;

    // A run is going on (a second save or export must not start).
    static bool active();
    // The application's quit was asked while a run goes on: the run ends
    // without writing more.
    static bool stopped();

    // Runs work at once when no run is going on; otherwise after the last
    // run has ended (posted to context; dropped when context is gone). Work
    // that finds a new run going on when it is delivered waits for that
    // one in turn.
    static void later(QObject* context, std::function<void()> work);

    // Handles the pending events except user input (the progress repaints).
    static void processEvents();

    enum WaitEnd {
        Done,     // done() is true
        Stopped,  // the run had been stopped (a quit seen before): nothing was waited for
        Quit,     // the application's quit ended the wait (every event loop returns at once from then on)
    };
    // Waits, handling events except user input, until done() is true, the
    // run is stopped or the application quits. The loop wakes on sender's
    // signal. Outside a run only the quit ends it early.
    template <typename Sender, typename Signal>
    static WaitEnd wait(const Sender* sender, Signal signal, const std::function<bool()>& done)
    {
        QEventLoop loop;
        QObject::connect(sender, signal, &loop, &QEventLoop::quit);
        return waitIn(loop, done);
    }

private:
    static WaitEnd waitIn(QEventLoop& loop, const std::function<bool()>& done);
};
