#pragma once
// SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C in the terminal, the
// terminal closed) end the program the way its own quit does:
// QCoreApplication::quit() on the GUI thread, so the event loop returns and
// the window ends as usual (the sound group file written, the temporary
// folders removed). No question is asked.
//
// POSIX: the handler only writes one byte into a pipe (async-signal-safe);
// a QSocketNotifier on the GUI thread reads it and quits. The handlers are
// installed with SA_RESTART. The first of these signals also gives all
// three back their default action, so that a second one ends a program
// whose quit is stuck. A signal that was ignored when the program started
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
