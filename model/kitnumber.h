#pragma once
// The kit-number field of the kit bar takes the whole numbers 1 to 100,
// written without sign and without leading zeros.

#include <QString>

namespace KitNumber {

// The field's input rule as a regular expression (the field's validator,
// app/kitnumbervalidator.h, uses it).
QString pattern();

// The kit number (1 to 100) that text names, or 0 when it names none.
int parse(const QString& text);

} // namespace KitNumber
