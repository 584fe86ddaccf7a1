#pragma once
// Does the system ask applications for the dark appearance?
//
// On Windows the answer is the registry value AppsUseLightTheme under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize.
// Elsewhere the same question is put to the desktop's GTK settings file
// (gtk-application-prefer-dark-theme in [Settings] of gtk-3.0/settings.ini),
// and its answer is turned into the value the registry would hold.

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace ThemeQuery {

enum class Status {
    NoKey,    // the setting's key (or file) does not exist
    NoValue,  // the key exists but holds no readable value
    Value,    // value holds the setting
};

struct Answer {
    Status status = Status::NoKey;
    quint32 value = 0;  // AppsUseLightTheme: 0 asks for the dark appearance
};

// Asks the system.
Answer appsUseLightTheme();

// The GTK layer on a given settings file.
Answer appsUseLightThemeFromGtkSettings(const QString& settingsFile);

// The rule: dark exactly when the value was read and is 0. A key without a
// readable value is reported as "Failed to query value." on the debug stream.
bool isDark(const Answer& answer);

// The palette rule of the macOS program: dark when the window colour's
// lightness is below 128.
bool isDarkWindowColor(const QColor& windowColor);

} // namespace ThemeQuery
