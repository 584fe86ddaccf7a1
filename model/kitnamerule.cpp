#include "kitnamerule.h"

#include "namerules.h"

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
    if (name.size() > MaxLength)
        return Verdict::TooLong;
    return Verdict::Ok;
}

} // namespace KitNameRule
