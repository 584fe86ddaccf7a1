#pragma once
// What the sound lists hand to the module code in USB device mode: the
// online state, the module's root folder and the queues of sounds to be
// written to and deleted from the module. The sound list fills the queues
// (adding, deleting) and requests the module write-through; the module's
// workers empty them. The number lists are kept for the change lists the
// module gets when the editor closes.
//
// The main window owns one queue for the whole run and keeps the member
// names the module code uses (isUDiskFlag, addUsbWaveList, ...) as
// references bound to it.

#include "kitmodel.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <functional>

struct ModuleSoundQueue {
    bool isUDiskFlag = true;  // true while offline; false in USB device mode
    QString currentDirPath;   // the module disk's root in USB device mode

    // Sounds to be written to the module: source paths and the numbers they
    // were given. The path list holds the current request only; the numbers
    // of every request of the session stay.
    QStringList addUsbWaveList;
    QVector<quint16> addUsbWaveNumList;

    // Sounds to be deleted from the module: their files on the module (the
    // current request) and the numbers of every deletion of the session.
    QStringList delUsbWaveList;
    QVector<quint16> delUsbWaveNumList;
    int delProgressValue = 0;

    // Gives a sound of the module a new name there (its parameter record).
    // True when the module holds the new name; a rename that does not reach
    // the module is undone. Unset: names on the module cannot change.
    std::function<bool(const KitModel::SOUND_INDEX& sound, const QString& newName)> renameOnModule;

    bool online() const { return !isUDiskFlag; }

    // The module's sound folder, <root>/RM415/WAV_DATA in native separators;
    // empty while no module root is known.
    QString soundFolder() const;
    // True when path lies inside the module's sound folder (letters compared
    // without regard to case, as on the module's disk).
    bool inSoundFolder(const QString& path) const;
};
