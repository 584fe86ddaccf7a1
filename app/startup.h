#pragma once
// Steps of the program start that the entry point runs around the window.

#include <functional>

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
// (ApplicationQuit::quit, SIGTERM, SIGINT, SIGHUP; the platform's
// termination request closes the windows first) ends it here, first with
// atQuit (what the window's close would have done, without its question),
// then with what its deletion does (the sound group file written, the
// temporary folders removed). No loop runs when the quit came before.
// Returns the loop's exit code.
int runWindow(QWidget* window, const std::function<void()>& atQuit = {});

} // namespace Startup
