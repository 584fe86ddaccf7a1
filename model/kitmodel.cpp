/*
 * Glue between the model and the codec: attaching the image arrays, name fields through NameCodec,
 * and kit numbers to slots.
 */
#include "kitmodel.h"

#include "namecodec.h"

namespace KitModel {

void KitImage::attach(percussionpadfile& codec, bool withSoundTable)
{
    codec.setKitArrays(base0, pedal0, pad0);
    if (withSoundTable)
        codec.setSoundTable(sound0);
}

void str2CharArray(const QString& str, char* charArray, quint8 length, const QString& fallback)
{
    NameCodec::toField(str, charArray, length, fallback);
}

QString charArray2String(const char* data, quint32 len)
{
    // Fields longer than 127 bytes are read as their first 127.
    return NameCodec::fromField(data, qMin(len, quint32(127)));
}

int kitSlotFromNumber(int kitNumber)
{
    // Both 0 and 1 map to slot 0; 100 gives 99, 101 gives -1.
    if (kitNumber == 0)
        return 0;
    if (kitNumber < 1 || kitNumber > KIT_MAX_COUNT)
        return -1;
    return kitNumber - 1;
}

} // namespace KitModel
