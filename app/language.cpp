#include "app/language.h"

#include <QTranslator>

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
    cnOrEn = isChinese(locale) ? 1 : 0;
    return cnOrEn;
}

} // namespace Language
