#include "kitnamerule.h"

#include <QRegExp>

namespace KitNameRule {

bool matchesPattern(const QString& name)
{
    if (name.isEmpty())
        return false;
    if (name.size() == 1)
        return QRegExp(QStringLiteral("^[a-zA-Z0-9]$"), Qt::CaseSensitive).exactMatch(name);
    return QRegExp(QStringLiteral("^[a-zA-Z0-9]+[-~a-zA-Z0-9_\\.' ]*[a-zA-Z0-9]$"), Qt::CaseSensitive)
        .exactMatch(name);
}

Verdict check(const QString& name)
{
    if (name.isEmpty())
        return Verdict::Blank;
    if (!matchesPattern(name))
        return Verdict::BadCharacters;
    if (name.size() > MaxLength)
        return Verdict::TooLong;
    return Verdict::Ok;
}

} // namespace KitNameRule
