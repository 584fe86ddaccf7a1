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

} // namespace Startup
