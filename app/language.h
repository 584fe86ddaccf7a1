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

} // namespace Language
