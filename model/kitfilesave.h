#pragma once
// The save road of kit files without its dialogs: gathering the sounds a
// BIN or a kit INI carries, the checks before anything is written, and the
// write itself through SafeFileReplace.
//
//   KitFileSave::Sources src;               // the right-hand list, the opened
//   src.rows = ...;                         // kit files, the gathering folder
//   src.openedFiles = &rvkdFile;            // and the converter
//   src.gatherFolder = TempDirName;
//   src.convert = ...;
//   KitFileSave::Failure f = KitFileSave::gatherBin(doc, src);
//   if (f.ok())
//       f = KitFileSave::writeBin(doc, page, target);
//   if (!f.ok())
//       show KitFileSave::message(f) ...
//
// Gathering fills the document's waveList/waveAttrList (and for a BIN
// clickWaveList/clickSetList) as the builders of model/kitsave expect them:
// a sound inside an opened kit file is read from that file where it lies
// (after a check that the file on disk is still the one that was opened),
// every other sound is converted into the gathering folder first.

#include "conversionresult.h"
#include "kitdocument.h"
#include "kitfilewriter.h"
#include "kitmodel.h"
#include "kitsave.h"
#include "safefilereplace.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace KitFileSave {

using KitModel::READ_RVKD_FILE;
using KitModel::SOUND_LIST_INFO;

// Converts an audio file into the stored sound format in target; the size
// of the result, 0 on failure (the converter has shown why).
using Converter = std::function<quint32(const QString& source, const QString& target)>;
// Progress of the BIN gathering, 10 to 100.
using Progress = std::function<void(int)>;
// Told, before the first conversion, every conversion the gathering will
// ask the converter for, in the order it will ask, so that they can be
// made ahead, several at once.
using Plan = std::function<void(const QVector<Conversion::Job>& jobs)>;

struct Sources {
    QVector<SOUND_LIST_INFO> rows;  // the right-hand list in order: display name, sound name
    const QVector<READ_RVKD_FILE>* openedFiles = nullptr;
    QString gatherFolder;           // converted sounds are written here
    Converter convert;
    Plan plan;  // unset: each conversion is made when it is asked for
    Progress progress;
    // The size a sound to be converted takes at the least (bytes): the
    // BIN gathering adds these up with the sizes of the sounds in opened
    // kit files, and refuses a BIN that would surely pass 4 GiB before the
    // first conversion. Unset: the limit is checked once the sounds are
    // gathered.
    std::function<qint64(const QString& source)> expectedSize;
};

struct Failure {
    enum Kind {
        None,
        MetronomeCount,     // the metronome list does not hold five sounds
        MetronomeNotOpen,   // a metronome address names a kit file that is not open
        NotInTable,         // an address names no sound of its kit file
        KitFileNotOpen,     // a sound address names a kit file that is not open
        KitFileMissing,     // kit INI: the kit file of an address is gone from the disk
        KitFileModified,    // the kit file's size changed since it was opened
        KitFileUnreadable,  // the kit file cannot be opened
        SoundMissing,       // the stored sound count or the sound's name differs
        ConversionFailed,   // reported by the converter
        SoundNotListed,     // a layer uses a sound that the file does not carry
        SizeLimit,          // the file would exceed 4 GiB
        OpenFailed,         // the target (or its aside file) cannot be created
        SoundDataFailed,    // a sound's data could not be copied into the file
        WriteFailed,        // a write, the flush, the sync or the final rename failed
        Stopped,            // the write was stopped (the application's quit): the target is as it was
    };
    Kind kind = None;
    bool kitIni = false;  // failure of a kit INI save (some texts differ)
    QString path;         // kit file, source or target concerned
    QString name;         // display name or sound text concerned
    int number = 0;       // kit number in the messages that carry one
    QString detail;       // the failed step and the system's reason, for the debug stream
    QString reason;       // the system's reason, shown after the message (empty: none known)

    bool ok() const { return kind == None; }
};

// --- gathering -----------------------------------------------------------------------

// The five metronome sounds and the rows 0 to 9,999 of the right-hand list,
// numbered 10000 to 10004 and by row. Refuses before converting anything
// when a layer of a kit uses a sound that is not among the rows.
Failure gatherBin(KitDocumentData& doc, const Sources& sources);

// The sounds kit kitIndex (0 to 99) uses, in order of first use, numbered
// from 1; the size of what the kit INI will hold is checked against 4 GiB
// as the sounds are gathered (converted sounds with their converted size).
Failure gatherKitIni(KitDocumentData& doc, int kitIndex, const Sources& sources);

// --- sizes ---------------------------------------------------------------------------

// Size of the BIN that the gathered lists give (metronome sounds included),
// stopping above the limit.
quint64 gatheredBinSize(const KitDocumentData& doc);

// --- writing -------------------------------------------------------------------------

// Whether the target's folder takes the new file now: the aside file is
// made and dropped at once, before anything is converted. The failure is
// the one the write would give at its start (OpenFailed, with the reason).
// With `linksOnly`, only a link the walk of the path does not follow fails
// it (a question about the file comes after that check, in the same walk).
Failure checkTarget(const QString& target, bool linksOnly = false);

// Builds the BIN from the gathered document and writes it aside (see
// SafeFileReplace; under `aside` when given); the complete file then
// replaces the target in one step. The target is never touched on failure
// and no partial file is left. On success `changes` receives what the save
// changes in the document (applied by the caller). `stop` is asked between
// the chunks and the blocks of the sample data; true ends the write as
// Failure::Stopped, with the target as it was.
Failure writeBin(const KitDocumentData& doc, const KitSave::SavePage& page, const QString& target,
                 const QString& aside = QString(), KitSave::DocumentChanges* changes = nullptr,
                 const KitFileWriter::Stop& stop = KitFileWriter::Stop());

// The same for the kit INI of kit kitIndex.
Failure writeKitIni(const KitDocumentData& doc, int kitIndex, const QString& target, const QString& aside = QString(),
                    KitSave::DocumentChanges* changes = nullptr,
                    const KitFileWriter::Stop& stop = KitFileWriter::Stop());

// The global INI (one small chunk: nothing to stop).
Failure writeGlobalIni(const KitDocumentData& doc, const KitSave::SavePage& page, const QString& target,
                       KitSave::DocumentChanges* changes = nullptr);

// --- messages ------------------------------------------------------------------------

struct Message {
    enum Box { NoBox, Information, Warning };
    Box box = NoBox;
    QString title;
    QString text;
    bool yesButton = false;  // the box's only button is Yes
};

// The box that reports a failure (texts of the main window); NoBox for a
// failure whose report was shown already (a conversion).
Message message(const Failure& failure);

// The number a BIN gathering names for a kit file that is not open: the
// third to fifth characters of the file's complete base name, 0 when they
// are no number.
int kitNumberOfKitFile(const QString& kitFile);

} // namespace KitFileSave
