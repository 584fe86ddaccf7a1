#pragma once
// Rule for kit names: 1 to 10 characters, first and last an ASCII letter or
// digit, in between letters, digits, blanks and - ~ _ . '

#include <QString>

#include <functional>

namespace KitNameRule {

constexpr int MaxLength = 10;

enum class Verdict {
    Ok,
    Blank,          // empty
    BadCharacters,  // breaks the character rule
    TooLong,        // more than MaxLength characters
};

// The character rule alone (the length is not looked at); false when empty.
bool matchesPattern(const QString& name);

// The whole rule, checked in the order blank, characters, length.
Verdict check(const QString& name);

// The message that refuses a name, translated (context MainWindow1); empty
// for Ok. The name field shows the blank message in a warning box and the
// others in an information box; the kit chain page shows all three in an
// information box. The title of every box is messageTitle().
QString message(Verdict verdict);
QString messageTitle();

// A name that taken() does not know yet: the first len - 4 characters of
// name (defaultPrefix instead when they break the character rule) followed
// by "~" and a five-digit counter from 00001 up, the first candidate that is
// not taken. After 99999 the last candidate is returned.
QString uniqueName(const QString& name, const QString& defaultPrefix, int len,
    const std::function<bool(const QString&)>& taken);

} // namespace KitNameRule
