#pragma once
// SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C in the terminal, the
// terminal closed) end the program the way its own quit does:
// ApplicationQuit::quit() on the GUI thread, so the event loop returns and
// the window ends as usual (the sound group file written, the temporary
// folders removed). No question is asked.
//
// POSIX: the handler only writes one byte into a pipe (async-signal-safe);
// a QSocketNotifier on the GUI thread reads it and quits. The handlers are
// installed with SA_RESTART. A signal gets its default action back when it
// is taken in, and only that one: the same signal again (a second Ctrl+C)
// ends a program whose quit is stuck, while another of the three (a
// session's end sends SIGTERM and then SIGHUP) finds the quit under way
// and changes nothing. A signal that was ignored when the program started
// (nohup) stays ignored.
//
// Windows: nothing is installed (the program has no console; the system
// ends it through its window).

#include <QString>

namespace QuitSignals {

// Installs the handlers, once per process; call it on the GUI thread after
// the application object exists. False, with the system's reason, when the
// pipe or a handler could not be set up (the signals then keep their
// default action); true on Windows.
bool install(QString* reason = nullptr);

// True once one of the signals has been taken in on the GUI thread (the
// quit was asked for).
bool received();

} // namespace QuitSignals
