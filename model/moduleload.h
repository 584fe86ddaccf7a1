#pragma once
// Loading a connected module's content into a document: the sound library
// (the numbered .wav files under WAV_DATA with their 64-byte parameter
// records under WAV_PRM), the global settings of SYS/global.ini and the 100
// kits of KIT. The caller loads into a staging copy and swaps it in only
// when everything was read; nothing here shows a message.
//
// Folders and files are taken by their names, never by their place in a
// listing: kit k comes from kNNN.ini of number k whatever order the disk
// lists the files in, a file that names no kit is never read, and a sound
// folder is paired with its namesake. A kit number without a file gives a
// new kit in its slot.

#include "globalload.h"
#include "kitdocument.h"
#include "modulelayout.h"

#include <QString>
#include <QVector>

namespace ModuleLoad {

enum class SoundStatus {
    Ok,
    Unmatched,     // a .wav without its .prm or a .prm without its .wav
    CannotRead,    // a .prm cannot be opened or is shorter than its record
    BadNumber,     // a .prm holds number 0 or one above 9,999
};

struct SoundLoad {
    SoundStatus status = SoundStatus::Ok;
    QVector<int> unmatched;  // Unmatched: the sound numbers, ascending
    QString path;            // CannotRead, BadNumber: the parameter file
    int sounds = 0;          // sounds listed
};

// The module's sounds into doc: waveAttrList (one record per sound, wave_No
// = number - 1, the file its .wav's absolute path with native separators)
// and waveLoadKitAttrList (ascending by number, wave_No = number). Both
// lists, the sources waveList and the opened kit-file records are replaced.
// A sound's name is its stored name without a leading "/" and, when it holds
// ".wav", cut before its last "."; then repaired like any other sound name.
SoundLoad loadSounds(const ModuleLayout::ModulePaths& paths, KitDocumentData& doc);

// The stored name of a parameter record as the sound list shows it.
QString soundNameOfRecord(const QByteArray& stored, int soundNumber);

enum class KitStatus {
    Ok,
    CannotOpen,  // a kit file cannot be opened
    ReadError,   // a kit file is shorter than one kit record
};

struct KitLoad {
    KitStatus status = KitStatus::Ok;
    QString path;               // the failing file
    QVector<int> loadedKits;    // kit numbers read from the module, ascending
    QVector<int> newKits;       // kit numbers without a file: new kits
    QVector<int> renamedKits;   // kits whose stored name was repaired
};

// Kits 1 .. 100 into doc, each from the kit file of its number; the sounds
// must have been loaded (layers find them by wave number).
KitLoad loadKits(const ModuleLayout::ModulePaths& paths, KitDocumentData& doc);

enum class GlobalStatus { Ok, CannotOpen, DataError };
struct GlobalRead {
    GlobalStatus status = GlobalStatus::Ok;
    GlobalLoad::Texts texts;
};
// SYS/global.ini into doc's global records (kit chains included).
GlobalRead loadGlobal(const ModuleLayout::ModulePaths& paths, KitDocumentData& doc);

} // namespace ModuleLoad
