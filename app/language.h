#pragma once
// The user-interface language, chosen once at start from the system locale:
// Chinese for every Chinese locale, English for everything else.

#include <QLocale>
#include <QString>

class QTranslator;

// 1 while the Chinese translation is in use, 0 for English.
extern int cnOrEn;

namespace Language {

bool isChinese(const QLocale& locale);

// The compiled-in translation for the locale: ":/cn.qm" or ":/en.qm".
QString translationFor(const QLocale& locale);

// Loads the translation of the locale into translator and sets cnOrEn;
// returns the new cnOrEn. Installing the translator is the caller's job.
int choose(QTranslator* translator, const QLocale& locale = QLocale());

// Qt's own texts (the standard buttons of message boxes, the file dialogs)
// follow the same rule: Qt's Chinese catalogue "qtbase_zh_CN" for every
// Chinese locale, none otherwise. It is looked for in the "translations"
// folder beside the program, then in Qt's translation folder. Returns whether
// one was loaded; a missing catalogue leaves Qt's English texts.
bool chooseQt(QTranslator* translator, const QLocale& locale = QLocale());

} // namespace Language
