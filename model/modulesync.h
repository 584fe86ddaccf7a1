#pragma once
// Rules of the write-through to the module in USB device mode that need no
// thread and no widget: numbering of new module sounds, refreshing a kit's
// sound numbers from the sound list before the kit is written, pointing the
// kits at a sound once it is on the module, the kit-chain block of the
// module's global.ini and the four change and order lists of SYS.
//
// The file writers here replace a file only when its successor is complete
// (written aside in the same folder and renamed over it).

#include "kitdocument.h"
#include "kitmodel.h"
#include "modulelayout.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace ModuleSync {

// --- numbering of new sounds ----------------------------------------------------

// The number of the first new sound: one above the largest number that the
// sound table uses or whose delete is still pending, so that no sound is
// overwritten and no number is given while its files are being removed.
// 1 for an empty table without pending deletes.
int firstNewNumber(const QVector<KitModel::SOUND_INDEX>& table, const QSet<quint16>& pendingDeletes);

// `count` consecutive numbers from firstNewNumber(). False (and *numbers
// empty) when the last would lie above 9,999 or count is not positive.
bool allocateNumbers(int count, const QVector<KitModel::SOUND_INDEX>& table, const QSet<quint16>& pendingDeletes,
                     QVector<quint16>* numbers);

// --- the sounds of a kit ------------------------------------------------------------

// One row of the sound list: number, name and file text.
struct SoundRow {
    quint16 number = 0;
    QString name;
    QString file;
};

// Gives every pad wave (A then B of the 19 inputs) and every hi-hat layer of
// `kit` whose file equals a row's file (case counts) that row's number,
// file and name; with several rows of one file the later row wins, as when
// the rows are visited in order. Returns the matched rows, each once, in
// row order, as {name, file, number, offset 0, size 0}. Linear in rows and
// layers.
QVector<KitModel::SOUND_LIST_INFO> refreshKitSoundNumbers(KitModel::soundKit& kit, const QVector<SoundRow>& rows);

// Rows of the sound table, in order.
QVector<SoundRow> rowsFromTable(const QVector<KitModel::SOUND_INDEX>& table);

// After a sound reached the module: every pad wave and every hi-hat layer of
// every kit that used `source` (case counts) now uses `modulePath` with
// `number`, its length and end set to `length`. Returns the kit indexes
// that changed, ascending. An empty source changes nothing.
QVector<int> repointSound(QVector<KitModel::soundKit>& kits, const QString& source, const QString& modulePath,
                          quint16 number, quint32 length);

// Where a sound went: its module file, number and length.
struct Repoint {
    QString modulePath;
    quint16 number = 0;
    quint32 length = 0;
};
// repointSound for a whole batch, keyed by source file: every kit and layer
// is visited once. Returns the kit indexes that changed, ascending.
QVector<int> repointSounds(QVector<KitModel::soundKit>& kits, const QHash<QString, Repoint>& bySource);

// --- global.ini ----------------------------------------------------------------------

// The kit-chain block of the module's global.ini: bytes 498 to 681.
constexpr int CHAIN_BLOCK_OFFSET = 498;
constexpr int CHAIN_BLOCK_SIZE = 184;

// The block from the kit chains: kit_chain and kit_chain_No of the first open
// chain (0 and 0 when none is open), the 9 x 20 steps, two zero bytes.
// Chains beyond the ninth are ignored, missing ones give empty steps.
QByteArray kitChainBlock(const QVector<KitModel::KIT_CHAIN>& chains);

enum class FileWrite {
    Ok,
    Missing,     // the file does not exist (it is never created)
    TooShort,    // the file ends before the block does
    ReadFailed,  // the file could not be read
    WriteFailed, // the replacement could not be written or put in place
};

// Writes the block at byte 498 of `globalIni`, every other byte kept. The
// file is refused when it is missing or shorter than 682 bytes. For
// WriteFailed, *reason receives the system's reason when it gives one (a
// full disk fails at the write or at the flush of the last bytes).
FileWrite writeKitChainBlock(const QString& globalIni, const QByteArray& block, QString* reason = nullptr);

// The module's global.ini: the one the module scan found in SYS, else the
// file of that name in SYS (any case); empty when SYS holds none.
QString globalIniPath(const ModuleLayout::ModulePaths& paths);
// writeGlobalToDevice: the chains' block into the module's global.ini.
FileWrite writeKitChains(const ModuleLayout::ModulePaths& paths, const QVector<KitModel::KIT_CHAIN>& chains,
                         QString* reason = nullptr);

// --- the change and order lists -----------------------------------------------------

struct OrderFileInput {
    QVector<quint16> added;        // numbers added in USB device mode, in adding order
    QVector<quint16> deleted;      // numbers deleted in USB device mode, in deleting order
    QVector<quint16> listNumbers;  // numbers of the sound list, in list order
    QVector<quint16> kitOrder;     // sounds by kit use, numbers counted from 0
};

// The inputs from a document: listNumbers from the right-hand list's
// records, kitOrder rebuilt from the kits.
OrderFileInput orderInput(const KitDocumentData& doc, const QVector<quint16>& added,
                          const QVector<quint16>& deleted);

struct OrderFileResult {
    QStringList written;            // the files written, in order
    QStringList failed;             // the files that could not be written
    QString reason;                 // the system's reason of the first file not written, when it gives one
    QVector<quint16> prunedDeleted; // the deleted numbers without those in the list again

    bool ok() const { return failed.isEmpty(); }
};

// Writes add.bin, del.bin, list1.ini and list2.ini into `sysPath`. A file
// whose source list is empty is not written, so an earlier one stays;
// list2.ini is also left out when the kits give no order (nothing to chain).
OrderFileResult writeOrderFiles(const QString& sysPath, const OrderFileInput& input);

// --- the module's kit files ---------------------------------------------------------

// kitPath/k001.ini .. k100.ini; empty for a number outside 1 .. 100.
QString kitFilePath(const QString& kitPath, int kitNumber);

} // namespace ModuleSync
