/*
 * Answers whether applications should look dark: on Windows from the registry value, elsewhere
 * from the GTK 3 settings file in the user's config folder, whose prefer-dark flag is turned into
 * the registry's meaning (0 dark, 1 light). Both give an Answer whose Status tells a missing key
 * from an unreadable value, and isDark() applies the one rule to either. isDarkWindowColor() is a
 * separate test on a palette colour.
 */
#include "platform/themequery.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ThemeQuery {

Answer appsUseLightThemeFromGtkSettings(const QString& settingsFile)
{
    Answer a;
    // A missing file, or one that cannot be parsed, leaves the answer at NoKey.
    if (!QFileInfo(settingsFile).isFile())
        return a;
    QSettings ini(settingsFile, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return a;
    // The file was read, so from here a failure is NoValue rather than NoKey.
    a.status = Status::NoValue;
    const QString key = QStringLiteral("Settings/gtk-application-prefer-dark-theme");
    if (!ini.contains(key))
        return a;
    const QString text = ini.value(key).toString().trimmed().toLower();
    // "1" or "true" asks for dark, so it becomes 0 as the registry would hold it; any other text,
    // such as "yes", stays NoValue.
    if (text == QLatin1String("1") || text == QLatin1String("true")) {
        a.status = Status::Value;
        a.value = 0;
    } else if (text == QLatin1String("0") || text == QLatin1String("false")) {
        a.status = Status::Value;
        a.value = 1;
    }
    return a;
}

Answer appsUseLightTheme()
{
#ifdef Q_OS_WIN
    Answer a;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
            KEY_READ, &key)
        != ERROR_SUCCESS)
        return a;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG rc = RegQueryValueExW(key, L"AppsUseLightTheme", nullptr, nullptr,
        reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    // Any failed read of a value that is there, including one too large for a DWORD, gives
    // NoValue.
    if (rc == ERROR_SUCCESS) {
        a.status = Status::Value;
        a.value = value;
    } else {
        a.status = Status::NoValue;
    }
    return a;
#else
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return appsUseLightThemeFromGtkSettings(dir + QStringLiteral("/gtk-3.0/settings.ini"));
#endif
}

bool isDark(const Answer& answer)
{
    switch (answer.status) {
    case Status::NoKey:
        return false;
    case Status::NoValue:
        qDebug() << "Failed to query value.";
        return false;
    case Status::Value:
        return answer.value == 0;
    }
    // Reached only for a Status outside the three listed.
    return false;
}

bool isDarkWindowColor(const QColor& windowColor)
{
    // Lightness runs from 0 to 255, so 127 counts as dark and 128 as light.
    return windowColor.lightness() < 128;
}

} // namespace ThemeQuery
