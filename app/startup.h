#pragma once
// Steps of the program start that the entry point runs around the window.

class QWidget;

namespace Startup {

// Registers the value types that travel through queued signals by name.
void registerSignalTypes();

// Sizes and centres the window on the primary screen (before show()) and,
// once it is shown, moves it down if its title bar would be above the
// available area.
void placeWindow(QWidget* window);

// Runs the event loop until the application quits, then ends the window if
// it still lives: a quit that did not come through the window's close
// (QCoreApplication::quit, SIGTERM, SIGINT, SIGHUP) ends it here, with
// what its deletion does (the sound group file written, the temporary
// folders removed). No loop runs when a quit signal came in before.
// Returns the loop's exit code.
int runWindow(QWidget* window);

} // namespace Startup
