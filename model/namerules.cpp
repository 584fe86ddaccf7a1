/*
 * Repairs kit and sound names read from kit files and builds the warning texts that list which
 * ones were repaired. Both repair functions cut a stored name with detectWaveName, which takes a
 * prefix and then drops non-alphanumeric characters from its end. The kit path then checks the
 * result against checkDisplayKitName and replaces it with kitFallbackName when needed. The report
 * functions join the collected numbers through reportNumberList and add a translated sentence
 * chosen by how many numbers there are.
 */
#include "namerules.h"

#include <QCoreApplication>

namespace NameRules {

namespace {

// Compares the UTF-16 code unit with the ASCII ranges only, so accented letters and other Unicode
// letters or digits count as non-alphanumeric.
bool isAsciiAlnum(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// Characters allowed strictly inside a kit name; checkDisplayKitName tests the first and last
// positions separately with isAsciiAlnum.
bool isInnerKitNameChar(QChar c)
{
    if (isAsciiAlnum(c))
        return true;
    switch (c.unicode()) {
    case '-':
    case '~':
    case '_':
    case '.':
    case '\'':
    case ' ':
        return true;
    default:
        return false;
    }
}

} // namespace

bool isLastCharAlnum(const QString& text)
{
    return !text.isEmpty() && isAsciiAlnum(text.back());
}

QString detectWaveName(const QString& name, int length)
{
    // qMax keeps a negative length away from left(). The loop then chops one character at a time,
    // so "Snare!!" with length 10 gives "Snare", and "--" gives an empty string.
    QString out = name.left(qMax(0, length));
    while (!out.isEmpty() && !isLastCharAlnum(out))
        out.chop(1);
    return out;
}

bool checkDisplayKitName(const QString& name)
{
    if (name.isEmpty())
        return false;
    if (!isAsciiAlnum(name.front()) || !isAsciiAlnum(name.back()))
        return false;
    // Covers only the inner positions. For a one-character name the loop body never runs, so that
    // name passes on the front and back check alone.
    for (int i = 1; i + 1 < name.size(); ++i) {
        if (!isInnerKitNameChar(name.at(i)))
            return false;
    }
    return true;
}

QString kitFallbackName(int kitNumber)
{
    if (kitNumber <= 9)
        return QStringLiteral("K00") + QString::number(kitNumber);
    if (kitNumber == 100)
        return QStringLiteral("K") + QString::number(kitNumber);
    return QStringLiteral("K0") + QString::number(kitNumber);
}

QString soundFallbackName(int number)
{
    return QStringLiteral("Sound ") + QString::number(number);
}

Repair repairKitName(const QString& stored, int kitNumber)
{
    // Starts as the stored name with renamed false, so a name that passes every check comes back
    // unchanged.
    Repair r{stored, false};
    const int length = stored.size();
    if (length == 0) {
        r.name = kitFallbackName(kitNumber);
        r.renamed = true;
    } else if (length < KIT_NAME_MAX) {
        if (!isLastCharAlnum(stored)) {
            r.name = detectWaveName(stored, length);
            r.renamed = true;
            if (r.name.isEmpty())
                r.name = kitFallbackName(kitNumber);
        }
    } else {
        // A name of exactly ten characters ending in a letter or digit is kept. A longer name is
        // cut to ten first, so "BigRockKit1!" becomes "BigRockKit".
        if (length > KIT_NAME_MAX || !isLastCharAlnum(stored)) {
            r.name = detectWaveName(stored, KIT_NAME_MAX);
            r.renamed = true;
        }
        if (r.name.isEmpty())
            r.name = kitFallbackName(kitNumber);
    }
    // The pattern check runs on every path. A name whose ends are fine but whose inside holds
    // another symbol, such as "Kit#1", is replaced whole by the fallback.
    if (!checkDisplayKitName(r.name)) {
        r.name = kitFallbackName(kitNumber);
        r.renamed = true;
    }
    return r;
}

Repair repairSoundName(const QString& stored)
{
    Repair r{stored, false};
    const int length = stored.size();
    // An empty stored name fails isLastCharAlnum, so it is marked renamed and stays empty; no
    // fallback name is applied here.
    if (length > SOUND_NAME_MAX || !isLastCharAlnum(stored)) {
        r.name = detectWaveName(stored, qMin(length, SOUND_NAME_MAX));
        r.renamed = true;
    }
    return r;
}

QString stripWavExtension(const QString& name)
{
    // Cuts at the first match anywhere in the name, not only at a suffix, so "kick.wav.bak"
    // becomes "kick".
    const int at = name.indexOf(QLatin1String(".wav"), 0, Qt::CaseSensitive);
    return at < 0 ? name : name.left(at);
}

QString reportNumberList(const QVector<int>& numbers)
{
    const int n = numbers.size();
    if (n == 0)
        return QString();
    if (n == 1)
        return QString::number(numbers.at(0)) + QLatin1Char(' ');
    if (n == 2)
        return QString::number(numbers.at(0)) + QCoreApplication::translate("MainWindow1", " and ")
            + QString::number(numbers.at(1)) + QLatin1Char(' ');
    QString out;
    // Every number except the last two takes a comma. With {1, 2, 3, 4} this gives "1, 2, " before
    // the "3 " and "and 4 " steps below.
    for (int i = 0; i < n - 2; ++i)
        out += QString::number(numbers.at(i)) + QLatin1String(", ");
    out += QString::number(numbers.at(n - 2)) + QLatin1Char(' ');
    out += QCoreApplication::translate("MainWindow1", "and ") + QString::number(numbers.at(n - 1)) + QLatin1Char(' ');
    // Four numbers stay on one line; the line break is added only from five numbers on.
    if (n > 4)
        out += QLatin1String("\r\n");
    return out;
}

QString kitRenameReport(const QVector<int>& kitNumbers)
{
    if (kitNumbers.isEmpty())
        return QString();
    // The singular or plural sentence is chosen by the count alone. The number list already ends
    // in a blank, so no separator is added before the sentence.
    const QString sentence = kitNumbers.size() == 1
        ? QCoreApplication::translate("MainWindow1",
                                      "is automatically renamed, as it exceeds 10 characters or contains special symbol.")
        : QCoreApplication::translate("MainWindow1",
                                      "are automatically renamed, as they exceed 10 characters or contain special symbol.");
    return QStringLiteral("Kit ") + reportNumberList(kitNumbers) + sentence;
}

QString soundRenameReport(const QVector<int>& soundNumbers)
{
    if (soundNumbers.isEmpty())
        return QString();
    const QString sentence = soundNumbers.size() == 1
        ? QCoreApplication::translate(
              "MainWindow1", "item is automatically renamed, as it exceeds 16 characters or ends with special symbol.")
        : QCoreApplication::translate(
              "MainWindow1", "item are automatically renamed, as they exceed 16 characters or end with special symbol.");
    // Unlike "Kit " in the kit report, the leading "The " here also goes through translation.
    return QCoreApplication::translate("MainWindow1", "The ") + reportNumberList(soundNumbers) + sentence;
}

} // namespace NameRules
