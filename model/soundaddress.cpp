/*
 * Builds and reads the text form of a sound address, and maps a sound table's positions to address
 * numbers and back. parse reads what make writes, and it also accepts '/' separators and a
 * lower-case u; kitFileOf and presencePath rest on parse. SoundAddressMap::build works out every
 * number into locals and stores them only when all are distinct and within MAX_NUMBER; the lookups
 * then read those stored tables.
 */
#include "soundaddress.h"

#include "kitconstants.h"

#include <QDir>

namespace SoundAddress {

QString make(const QString& kitFile, int number)
{
    if (kitFile.isEmpty() || number < 0 || number > MAX_NUMBER)
        return QString();
    return QDir::toNativeSeparators(kitFile + QStringLiteral(":U")
                                    + QStringLiteral("%1").arg(number, DIGITS, 10, QLatin1Char('0')));
}

bool parse(const QString& text, Parts* out)
{
    const int n = text.size();
    // At least one character must come before the seven-character suffix, and the digits are
    // exactly five, so number stays within 99999: "K.BIN:u00012" gives kit file "K.BIN" and number
    // 12.
    if (n <= SUFFIX_LENGTH)
        return false;
    const int at = n - SUFFIX_LENGTH;
    if (text.at(at) != QLatin1Char(':') || (text.at(at + 1) != QLatin1Char('U') && text.at(at + 1) != QLatin1Char('u')))
        return false;
    int number = 0;
    for (int i = at + 2; i < n; ++i) {
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + int(c - '0');
    }
    if (out) {
        out->kitFile = QDir::fromNativeSeparators(text.left(at));
        out->number = number;
    }
    return true;
}

QString kitFileOf(const QString& text)
{
    Parts p;
    return parse(text, &p) ? p.kitFile : QString();
}

QString presencePath(const QString& text)
{
    Parts p;
    return parse(text, &p) ? QDir::toNativeSeparators(p.kitFile) : text;
}

bool samePath(const QString& a, const QString& b)
{
    return QDir::fromNativeSeparators(a) == QDir::fromNativeSeparators(b);
}

} // namespace SoundAddress

bool SoundAddressMap::build(Kind kind, const QVector<quint16>& waveNumbers)
{
    clear();
    const int n = waveNumbers.size();
    if (n > KitModel::WAVE_MAX_COUNT1)
        return false;

    // Take a BIN of one ordinary sound, five metronome sounds and one ordinary sound. Position 0
    // gets 0, and positions 1 to 5 get 10001 to 10005. The fifth sets afterFifth to
    // highestOrdinary + 1 = 1, so position 6 gets 1 rather than 6.
    QVector<int> numbers(n, -1);
    QVector<bool> metronome(n, false);
    QHash<int, int> positions;
    positions.reserve(n);
    int metronomes = 0;
    int afterFifth = -1;  // next number of an ordinary sound after the fifth metronome sound
    int highestOrdinary = -1;

    for (int p = 0; p < n; ++p) {
        int number;
        if (kind == Kind::KitIni) {
            number = p;
        } else if (waveNumbers.at(p) >= SoundAddress::METRONOME_BASE) {
            metronome[p] = true;
            number = SoundAddress::METRONOME_BASE + p;
            if (++metronomes == KitModel::CLICK_WAVE_COUNT)
                afterFifth = highestOrdinary + 1;
        } else if (afterFifth >= 0) {
            number = afterFifth++;
        } else {
            number = p;
        }
        if (kind == Kind::Bin && !metronome[p])
            highestOrdinary = qMax(highestOrdinary, number);
        // Any number over MAX_NUMBER or given twice fails the whole build; clear() already ran, so
        // the map is left empty.
        if (number > SoundAddress::MAX_NUMBER || positions.contains(number))
            return false;
        numbers[p] = number;
        positions.insert(number, p);
    }

    m_numbers = numbers;
    m_metronome = metronome;
    m_positions = positions;
    m_metronomeCount = metronomes;
    m_metronomeFirst = n >= KitModel::CLICK_WAVE_COUNT;
    for (int p = 0; p < KitModel::CLICK_WAVE_COUNT && m_metronomeFirst; ++p)
        m_metronomeFirst = metronome.at(p);
    return true;
}

bool SoundAddressMap::build(Kind kind, const P_SOUND_INDEX* table, int count)
{
    // A null table is refused only when it should hold entries; count 0 builds an empty map and
    // returns true.
    if (count < 0 || count > KitModel::WAVE_MAX_COUNT1 || (count > 0 && !table)) {
        clear();
        return false;
    }
    QVector<quint16> waveNumbers(count);
    for (int p = 0; p < count; ++p)
        waveNumbers[p] = table[p].wave_No;
    return build(kind, waveNumbers);
}

void SoundAddressMap::clear()
{
    m_numbers.clear();
    m_metronome.clear();
    m_positions.clear();
    m_metronomeCount = 0;
    m_metronomeFirst = false;
}

int SoundAddressMap::numberAt(int position) const
{
    return position >= 0 && position < m_numbers.size() ? m_numbers.at(position) : -1;
}

int SoundAddressMap::positionOf(int number) const
{
    return m_positions.value(number, -1);
}

bool SoundAddressMap::isMetronome(int position) const
{
    return position >= 0 && position < m_metronome.size() && m_metronome.at(position);
}
