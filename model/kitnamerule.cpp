/*
 * Applies the kit-name rule: check sorts a name into blank, badly formed or too long, message
 * turns that verdict into translated text, and uniqueName builds a numbered name that the caller's
 * taken test does not reject.
 */
#include "kitnamerule.h"

#include "namerules.h"

#include <QCoreApplication>

namespace KitNameRule {

bool matchesPattern(const QString& name)
{
    return NameRules::checkDisplayKitName(name);
}

Verdict check(const QString& name)
{
    if (name.isEmpty())
        return Verdict::Blank;
    if (!matchesPattern(name))
        return Verdict::BadCharacters;
    // Length is tested last, so a long name with bad characters gets BadCharacters.
    if (name.size() > MaxLength)
        return Verdict::TooLong;
    return Verdict::Ok;
}

QString message(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok:
        break;
    case Verdict::Blank:
        return QCoreApplication::translate("MainWindow1", "Kit name can't be blank!");
    // The symbol list is appended after translation, on its own line after CR LF.
    case Verdict::BadCharacters:
        // The list of symbols is the same in every language.
        return QCoreApplication::translate("MainWindow1",
                                           "The kit name must begin and end with an alphanumeric character and can be "
                                           "interspersed with an alphanumeric character, a space, and the following "
                                           "symbols:")
            + QStringLiteral("\r\n- _ . ~");
    case Verdict::TooLong:
        return QCoreApplication::translate("MainWindow1",
                                           "The maximum number of kit name's character can't exceed 10!");
    }
    // Ok leaves the switch and ends here with an empty string.
    return QString();
}

QString messageTitle()
{
    return QCoreApplication::translate("MainWindow1", "Error");
}

QString uniqueName(const QString& name, const QString& defaultPrefix, int len,
    const std::function<bool(const QString&)>& taken)
{
    // With len 10 the first 6 characters are kept, so a candidate is those 6, a tilde and five
    // digits; len 4 or less gives an empty prefix, which is checked like any other.
    QString prefix = name.left(qMax(0, len - 4));
    if (!matchesPattern(prefix))
        prefix = defaultPrefix;
    constexpr int LastCounter = 99999;
    QString candidate;
    for (int counter = 1; counter <= LastCounter; ++counter) {
        // Counter 7 gives "~00007". A null taken accepts the first candidate; when all 99999 are
        // taken, the loop ends holding the last one.
        candidate = prefix + QStringLiteral("~%1").arg(counter, 5, 10, QLatin1Char('0'));
        if (!taken || !taken(candidate))
            break;
    }
    return candidate;
}

} // namespace KitNameRule
