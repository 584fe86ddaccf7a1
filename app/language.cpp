/*
 * Picks the program's and Qt's translations from a locale and keeps the choice in cnOrEn for code
 * that shows language-dependent files.
 */
#include "app/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

// Holds 1 (Chinese) until choose runs.
int cnOrEn = 1;

namespace Language {

bool isChinese(const QLocale& locale)
{
    return locale.language() == QLocale::Chinese;
}

QString translationFor(const QLocale& locale)
{
    return isChinese(locale) ? QStringLiteral(":/cn.qm") : QStringLiteral(":/en.qm");
}

int choose(QTranslator* translator, const QLocale& locale)
{
    // A translation that does not load leaves the English source texts.
    translator->load(translationFor(locale));
    // cnOrEn follows the locale even when the load failed, so it can say Chinese while the English
    // source texts show.
    cnOrEn = isChinese(locale) ? 1 : 0;
    return cnOrEn;
}

bool chooseQt(QTranslator* translator, const QLocale& locale)
{
    // For other locales nothing is loaded and Qt keeps its built-in English texts.
    if (!isChinese(locale))
        return false;
    const QString name = QStringLiteral("qtbase_zh_CN");
    const QStringList folders = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::location(QLibraryInfo::TranslationsPath),
    };
    // The folders are tried in order and the first that loads wins; an empty folder path is
    // skipped.
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && translator->load(name, folder))
            return true;
    }
    return false;
}

} // namespace Language
