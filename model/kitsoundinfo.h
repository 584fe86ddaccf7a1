#pragma once
// The check and format line of a sound inside an opened kit file, for the
// sound information shown when the sound list picks it: the kit file must
// still be the one that was read (same size, same sound count, same name at
// the sound's entry) before its RIFF header is read.

#include "kitmodel.h"
#include "waveformat.h"

#include <QString>
#include <QVector>

namespace KitModel {

struct KitSoundInfo {
    enum Status {
        Ok,           // format read (format.status Ok)
        NotAnAddress, // the text is no sound address
        FileNotOpen,  // "File error!"
        FileChanged,  // size differs: "The file has been modified. The target sound was not found."
        OpenFailed,   // "Open file error."
        SoundMissing, // count or name differs: <name> " does not exist."
        NotRiff,      // the sound's data does not begin with "RIFF": the not-a-WAV text
        NoFormat,     // RIFF without a readable format: the not-a-WAV text
    };
    Status status = NotAnAddress;
    QString kitFile;
    WaveFormat format;
};

// Checks the sound of `address` against its opened kit file and reads the
// format inside the sound's own bytes. The file's kind comes from the
// record (BIN or kit INI), the table entry from the file's address map.
KitSoundInfo describeKitSound(const QVector<READ_RVKD_FILE>& files, const QString& address);

} // namespace KitModel
