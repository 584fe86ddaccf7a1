#pragma once
// Groups at the bounds of the sound group file (sounds/soundfilexml.h), for
// the tests of its reader, its writer and the panel that refuses changes
// past them.
#include "sounds/soundfilexml.h"

#include <QString>
#include <QVector>

namespace GroupFileBounds {

// One group `name` of `count` sounds named "S<k>" at "/s/<k>.wav".
inline soundfilexml::strSoundGroup manySounds(int count, const QString& name = QStringLiteral("Many"))
{
    soundfilexml::strSoundGroup g;
    g.name = name;
    g.soundList.resize(count);
    for (int k = 0; k < count; ++k) {
        g.soundList[k].name = QStringLiteral("S%1").arg(k);
        g.soundList[k].file = QStringLiteral("/s/%1.wav").arg(k);
    }
    return g;
}

// One group "G" with one sound "S" whose file name is long enough that the
// written document is `spare` bytes short of the largest the reader takes.
inline QVector<soundfilexml::strSoundGroup> nearlyFullFile(int spare)
{
    soundfilexml::strSoundGroup g;
    g.name = QStringLiteral("G");
    soundfilexml::strSoundItem sound;
    sound.name = QStringLiteral("S");
    sound.file = QStringLiteral("/");
    g.soundList.append(sound);
    const qint64 missing = soundfilexml::MAX_FILE_BYTES - spare - soundfilexml::toXml({g}).size();
    // Three bytes of UTF-8 per character, the rest in ASCII.
    g.soundList[0].file += QString(int(missing / 3), QChar(0x4E50)) + QString(int(missing % 3), QLatin1Char('a'));
    return {g};
}

} // namespace GroupFileBounds
