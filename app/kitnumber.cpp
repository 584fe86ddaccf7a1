/*
 * The kit-number rule is whole numbers 1 to 100 with no leading zero, shared by the field's
 * validator and by parse.
 */
#include "app/kitnumber.h"

#include <QRegExp>
#include <QRegExpValidator>

namespace KitNumber {

QString pattern()
{
    // For example "7", "42" and "100" match; "0", "07" and "101" do not.
    return QStringLiteral("^([1-9][0-9]{0,1}|100)$");
}

QValidator* makeValidator(QObject* parent)
{
    return new QRegExpValidator(QRegExp(pattern(), Qt::CaseSensitive), parent);
}

int parse(const QString& text)
{
    QRegExp rule(pattern(), Qt::CaseSensitive);
    // Empty or out-of-rule text such as "07" gives 0, which is never a kit number.
    if (!rule.exactMatch(text))
        return 0;
    return text.toInt();
}

} // namespace KitNumber
