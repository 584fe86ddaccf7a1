/*
 * Checks and converts kit-number text: only 1 to 99 without a leading zero, or 100, yield a
 * number.
 */
#include "kitnumber.h"

#include <QRegExp>

namespace KitNumber {

QString pattern()
{
    return QStringLiteral("^([1-9][0-9]{0,1}|100)$");
}

int parse(const QString& text)
{
    QRegExp rule(pattern(), Qt::CaseSensitive);
    if (!rule.exactMatch(text))
        return 0;
    return text.toInt();
}

} // namespace KitNumber
