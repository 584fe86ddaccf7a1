#pragma once
// Actions shared by every view of one class, such as the Delete Sound entry
// of the sound lists' context menus: all views of the class show the same
// QAction object, so one connection made by the window serves all of them.
//
// An action is made on first use, once the application object exists (a
// QAction made before it would crash), without a parent. All of them are
// deleted while the application object is being torn down, or earlier by
// releaseAll(); a later use makes a new one.

#include <QString>

class QAction;

namespace ClassActions {

// The action registered under key, created with text on the first call.
// Null, with a warning, while no application object exists.
QAction* get(const char* key, const QString& text);

// Deletes every shared action at once.
void releaseAll();

} // namespace ClassActions
