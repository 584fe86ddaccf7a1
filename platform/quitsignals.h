#pragma once
// SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C in the terminal, the
// terminal closed) end the program the way its own quit does:
// ApplicationQuit::quit() on the GUI thread, so the event loop returns and
// the window ends as usual (the sound group file written, the temporary
// folders removed). No question is asked.
//
// POSIX: the handler only notes the time and writes one byte into a pipe
// (async-signal-safe); a QSocketNotifier on the GUI thread reads it and
// quits. The handlers are installed with SA_RESTART. The same signal again
// within two seconds of its first is the same event (`timeout` and many
// scripts signal a process and then its group) and changes nothing; later
// (a second Ctrl+C) it ends a program whose quit is stuck, by the signal's
// default action. Another of the three (a session's end sends SIGTERM and
// then SIGHUP) finds the quit under way and changes nothing. A signal that
// was ignored when the program started (nohup) stays ignored.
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

// SIGXFSZ (a write past the file-size limit, `ulimit -f`) is set aside for
// the whole run: such a write fails with EFBIG and the program says so
// through the write's own message instead of being ended by the signal.
// Programs the editor starts get its default action back (see
// platform/childspawn.h). Call it at the program's start; nothing on
// Windows.
void setFileSizeSignalAside();

} // namespace QuitSignals
