#include "kitmodel.h"

#include <cstring>

namespace KitModel {

void KitImage::attach(percussionpadfile& codec, bool withSoundTable)
{
    codec.setKitArrays(base0, pedal0, pad0);
    if (withSoundTable)
        codec.setSoundTable(sound0);
}

void str2CharArray(QString str, char* charArray, quint8 length)
{
    if (!charArray)
        return;
    const int n = qMin(int(length), str.size());
    for (int i = 0; i < n; ++i)
        charArray[i] = str.at(i).toLatin1();  // 0 outside Latin-1
    for (int i = n; i < int(length); ++i)
        charArray[i] = '\0';
}

QString charArray2String(const char* data, quint32 len)
{
    char buffer[128];
    const quint32 n = qMin(len, quint32(sizeof buffer - 1));
    if (data && n > 0)
        std::memcpy(buffer, data, n);
    buffer[n] = '\0';
    return QString::fromUtf8(buffer, int(std::strlen(buffer)));
}

int kitSlotFromNumber(int kitNumber)
{
    if (kitNumber == 0)
        return 0;
    if (kitNumber < 1 || kitNumber > KIT_MAX_COUNT)
        return -1;
    return kitNumber - 1;
}

} // namespace KitModel
