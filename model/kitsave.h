#pragma once
// Saving the document: the BIN, kit INI and global INI images built from the
// document alone. A build reads the document and the few values that the
// pages keep as widget texts (SavePage) and fills an image for the writer
// (KitFileWriter); it changes no document field and touches no widget.
//
// Where a save changes the document on purpose (the layers take the wave
// numbers of the saved table, the global records take the page's values, the
// version, the sound order, sound sources lose their kit-file suffix), the
// build says so in DocumentChanges and the caller applies them afterwards:
//
//     KitSave::BuildResult r = KitSave::buildBin(*doc, page);
//     if (r.ok() && KitFileWriter::writeBinFile(r.image->cf, path) == KitFileWriter::Status::Ok) ...
//     KitSave::applyChanges(*doc, r.changes);
//
// The fill functions below the builds are the steps of a build; the main
// window's builder methods run them on its own codec and arrays.

#include "globalsettings.h"
#include "kitbuilder.h"
#include "kitdocument.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"
#include "soundorder.h"

#include <QPair>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

namespace KitSave {

// The values a save takes from the window beside the document.
struct SavePage {
    QString versionText = QStringLiteral("1.01");  // the version label
    bool backup = false;                           // the BIN's backup mark
    KitModel::GlobalPageTexts global;              // the global page's value texts
    int clickSoundNumber = 1;                      // the metronome sound spin box (1 to 5)
};

// The global records a global chunk was built from.
struct GlobalRecords {
    KitModel::CLICK_SETTING click;
    KitModel::AUDIO_SETTING audio;
    KitModel::MIDI_SETTING midi;
    KitModel::LCD_LED_CHUNK lced;
};

// What a save changes in the document on purpose.
struct DocumentChanges {
    std::optional<quint16> version;
    std::optional<GlobalRecords> global;
    std::optional<KitModel::KitOrder> order;
    // Kits with the wave numbers and positions of the saved table (kit
    // index, kit); the document's kits take these values of their layers.
    QVector<QPair<int, KitModel::soundKit>> resolvedKits;
    // The first n entries of waveList lose a ":U..." kit-file suffix.
    int cutSoundSources = 0;

    void merge(const DocumentChanges& later);
};

// Applies the changes; the KitDocument overload tells its listeners.
void applyChanges(KitDocumentData& doc, const DocumentChanges& changes);
void applyChanges(KitDocument& doc, const DocumentChanges& changes);

// What a writer needs: the codec with its chunks and the kit and sound
// arrays its chunk pointers designate (about 2 MB; made on the heap).
struct FileImage {
    FileImage();
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;

    percussionpadfile cf;
    KitModel::KitImage arrays;
};

struct BuildResult {
    std::unique_ptr<FileImage> image;
    KitModel::KitChunkReport report;
    DocumentChanges changes;

    // The file may be written.
    bool ok() const { return image && report.ok(); }
};

// All-kits BIN: global chunk from the document and the page, the 100 kits,
// the metronome sounds and waveAttrList/waveList as gathered for the save,
// the sound order computed from the kits.
BuildResult buildBin(const KitDocumentData& doc, const SavePage& page);
// Kit INI of kit kitIndex (0 to 99) with waveAttrList/waveList as gathered
// for that kit.
BuildResult buildKitIni(const KitDocumentData& doc, int kitIndex);
// Global INI.
BuildResult buildGlobalIni(const KitDocumentData& doc, const SavePage& page);

// ---- the steps of a build -------------------------------------------------------

// Fills the current-layout global chunk. The metronome sound number is the
// spin box's value brought into 1 to 5. Returns the records as the page
// gives them (the save keeps them in the document).
GlobalRecords fillGlobalChunk(const KitDocumentData& doc, const KitModel::GlobalPageTexts& page,
                              int clickSoundNumber, NEW_FILE_GLOBAL_CHUNK& chunk);

struct KitsFill {
    KitModel::KitChunkReport report;
    DocumentChanges changes;
};

// The BIN's header fields, its 100 kit records and, when the codec works on
// a BIN or kit INI, its sound table and node lists (WAV2 in kitOrder).
// Attaches the image's arrays to cf. The codec's chunks were initialised.
KitsFill fillBinKits(const KitDocumentData& doc, quint16 version, bool backup, const QVector<quint16>& kitOrder,
                     percussionpadfile& cf, KitModel::KitImage& image);
// The kit INI's header fields, the record of kit kitIndex and its sound
// table. Attaches the image's arrays to cf.
KitsFill fillKitIniKit(const KitDocumentData& doc, int kitIndex, percussionpadfile& cf, KitModel::KitImage& image);

struct TableFill {
    bool built = false;
    int cutSoundSources = 0;  // see DocumentChanges
};

// The BIN's sound table (five metronome sounds, then waveNum sounds) and
// node lists, in the table cf's sound chunk designates. Not built (and no
// sounds in the table) when the lists cannot give the five metronome sounds
// and waveNum sounds.
TableFill fillBinSoundTable(const KitDocumentData& doc, int waveNum, const QVector<quint16>& kitOrder,
                            percussionpadfile& cf);
// The kit INI's sound table; false when the lists cannot give num sounds.
bool fillKitIniSoundTable(const KitDocumentData& doc, int num, percussionpadfile& cf);

// A sound source inside another kit file ("path:U00012") is read from that
// file itself: the text before the first ":U".
QString soundSourceFile(const QString& text);

} // namespace KitSave
