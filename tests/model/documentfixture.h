#pragma once
// A rich kit document for the save tests: 100 kits with every field set from
// a fixed sequence, sounds in converted files and inside an opened kit file,
// five metronome sounds, master effects, kit chains, trigger attributes and
// the global page's texts. The same document always gives the same files.

#include "model/globalsettings.h"
#include "model/kitdocument.h"

#include <QString>

namespace Fixtures {

// The values the pages keep as widget texts.
struct RichPage {
    QString versionText;                 // the version label
    KitModel::GlobalPageTexts global;    // the global page's value labels
    int clickSoundNumber = 1;            // value of the metronome sound spin box (1 to 5 when shown)
    bool backup = false;                 // the backup option of the BIN save
};

// Fills doc as the import, the editor and the BIN save's gathering leave it
// (sounds numbered 0 to n - 1 by row, metronome sounds 10000 to 10004) and
// writes the sounds' source files into folder dir. False when a file could
// not be written.
bool richDocument(const QString& dir, KitDocumentData& doc, RichPage& page);

// The page of a global INI save of the rich document: other texts, and a
// spin box value above the metronome range.
RichPage richGlobalIniPage();

// What the kit INI gathering leaves in waveList and waveAttrList for kit
// kitIndex of the rich document: its distinct sounds in order of first use
// (inputs A then B, then hi-hat), numbered from 1. Layers naming no sound of
// the right-hand list are left out.
void gatherKitIniSounds(KitDocumentData& doc, int kitIndex);

// A digest of what a save may change in a document: the version, the four
// global records, each layer's wave number and positions, the sound sources
// (paths relative to folder dir).
QByteArray saveStateDigest(const KitDocumentData& doc, const QString& dir);

} // namespace Fixtures
