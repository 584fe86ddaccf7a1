#pragma once
// A save or an export that runs on the GUI thread while its work goes on
// elsewhere (the conversions of a ConversionQueue). While one lives, the
// program behaves as if the work blocked the GUI thread:
// - its waits and its progress updates deliver no user input: mouse, keys
//   and the window manager's close stay queued until the run is over;
// - its progress window (holdOpen) cannot be dismissed by Escape or by its
//   close button, and stays above the window;
// - work that would change the document or close the window (later) waits
//   until the run is over;
// - a quit of the application or stop() ends its waits: wait() returns
//   false, stopped() is true, and the run ends without writing more.
//
//   BusyRun run;
//   BusyRun::holdOpen(progress);
//   if (!BusyRun::wait(&queue, &ConversionQueue::runEnded, [&] { return ended(); }))
//       ...;                              // stopped: drop the rest, write nothing
//
// Only the GUI thread uses it.

#include <QEventLoop>
#include <QObject>

#include <functional>

class QProgressDialog;

class BusyRun final {
public:
    BusyRun();
    // The last run to end posts the work held back for it, in order.
    ~BusyRun();
    BusyRun(const BusyRun&) = delete;
    BusyRun& operator=(const BusyRun&) = delete;

    // A run is going on (a second save or export must not start).
    static bool active();
    // The running runs were asked to stop (stop() or the application's quit).
    static bool stopped();
    // Ends the waits of the running runs; they end without writing more.
    static void stop();

    // Runs work at once when no run is going on; otherwise after the last
    // run has ended (posted to context; dropped when context is gone).
    static void later(QObject* context, std::function<void()> work);

    // Escape and the close button leave the dialog shown while it lives.
    static void holdOpen(QProgressDialog* dialog);

    // Handles the pending events except user input (the progress repaints).
    static void processEvents();

    // Waits, handling events except user input, until done() is true (true)
    // or the run is stopped (false). The loop wakes on sender's signal.
    template <typename Sender, typename Signal>
    static bool wait(const Sender* sender, Signal signal, const std::function<bool()>& done)
    {
        QEventLoop loop;
        QObject::connect(sender, signal, &loop, &QEventLoop::quit);
        return waitIn(loop, done);
    }

    // Whether a wait of the running runs saw the application's quit
    // (every event loop returns at once from then on).
    static bool quitSeen();

private:
    static bool waitIn(QEventLoop& loop, const std::function<bool()>& done);
};
