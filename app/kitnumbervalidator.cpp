/*
 * Builds the kit field's validator from the shared kit-number pattern; parent owns it.
 */
#include "app/kitnumbervalidator.h"

#include "model/kitnumber.h"

#include <QRegExp>
#include <QRegExpValidator>

namespace KitNumber {

QValidator* makeValidator(QObject* parent)
{
    return new QRegExpValidator(QRegExp(pattern(), Qt::CaseSensitive), parent);
}

} // namespace KitNumber
