#pragma once
// The validator of the kit bar's kit-number field (rule in model/kitnumber.h).

class QObject;
class QValidator;

namespace KitNumber {

// A validator with the kit-number rule, owned by parent.
QValidator* makeValidator(QObject* parent);

} // namespace KitNumber
