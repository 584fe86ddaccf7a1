/*
 * Applies the write-through rules to in-memory kits and sound rows and to files in SYS. New
 * numbers are handed out above every number in use or still being deleted. Kit layers are matched
 * to sound rows, or pointed at module files, by their exact file text. The kit-chain block is
 * built here and spliced into global.ini. The change and order lists come from ModuleRecords and
 * are written by writeOrderFiles, which gets its numbers from orderInput. Every file goes through
 * replaceWith, so a failed write leaves the old file in place and reports the system's reason.
 */
#include "modulesync.h"

#include "kitfileio_p.h"
#include "kitsoundslots.h"
#include "modulelayout.h"
#include "modulerecords.h"
#include "regularfile.h"
#include "safefilereplace.h"
#include "soundlistrules.h"
#include "soundorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace ModuleSync {

namespace {

// replaceWith is the single path for writes in this file. reason may be null, and it is set only
// when the write fails.
FileWrite replaceWith(const QString& path, const QByteArray& bytes, QString* reason)
{
    // A module file the user made read-only is replaced as before; a short
    // write is followed by the next one, which gives the system's reason.
    const SafeFileReplace::Result r = SafeFileReplace::write(path, [&bytes](QIODevice* out) {
        return KitFileIo::writeAll(out, bytes);
    });
    if (!r.ok() && reason)
        *reason = r.error;
    return r.ok() ? FileWrite::Ok : FileWrite::WriteFailed;
}

} // namespace

int firstNewNumber(const QVector<KitModel::SOUND_INDEX>& table, const QSet<quint16>& pendingDeletes)
{
    // Pending deletes count even when their numbers have already left the table, so a number whose
    // files are being removed is never handed out again. For example, a table up to 12 with a
    // pending delete of 15 gives 16.
    int largest = SoundListRules::largestNumber(table);
    for (quint16 n : pendingDeletes)
        largest = std::max(largest, int(n));
    return largest + 1;
}

bool allocateNumbers(int count, const QVector<KitModel::SOUND_INDEX>& table, const QSet<quint16>& pendingDeletes,
                     QVector<quint16>* numbers)
{
    numbers->clear();
    const int first = firstNewNumber(table, pendingDeletes);
    // The last number is first + count - 1 and must not exceed WAVE_MAX_COUNT. With 9,999 and
    // first at 9,998, only counts 1 and 2 pass. numbers was cleared above, so a refusal leaves it
    // empty.
    if (count <= 0 || count > ModuleLayout::WAVE_MAX_COUNT || first > ModuleLayout::WAVE_MAX_COUNT - count + 1)
        return false;
    numbers->reserve(count);
    for (int i = 0; i < count; ++i)
        numbers->append(quint16(first + i));
    return true;
}

QVector<KitModel::SOUND_LIST_INFO> refreshKitSoundNumbers(KitModel::soundKit& kit, const QVector<SoundRow>& rows)
{
    // Each file names the last row that carries it (the rows are visited in
    // order, so a later row overwrites an earlier one).
    QHash<QString, int> rowOfFile;
    rowOfFile.reserve(rows.size());
    // Rows without a file stay out of the lookup, so they are never matched and never appear in
    // the result.
    for (int r = 0; r < rows.size(); ++r) {
        if (!rows.at(r).file.isEmpty())
            rowOfFile.insert(rows.at(r).file, r);
    }

    QVector<bool> matched(rows.size(), false);
    // Each layer with a file is looked up by its exact text. A match copies the row's number, file
    // and name into the layer through the slot's pointers and marks the row as used.
    KitModel::forEachSoundSlot(kit, KitModel::SlotOrder::PadsFirst, [&](const KitModel::SoundSlot& layer) {
        if (layer.file->isEmpty())
            return;
        const auto it = rowOfFile.constFind(*layer.file);
        if (it == rowOfFile.constEnd())
            return;
        const SoundRow& row = rows.at(it.value());
        *layer.waveNo = row.number;
        *layer.file = row.file;
        *layer.name = row.name;
        matched[it.value()] = true;
    });

    QVector<KitModel::SOUND_LIST_INFO> used;
    // The result follows row order, not layer order. It lists a matched row once, however many
    // layers matched it.
    for (int r = 0; r < rows.size(); ++r) {
        if (!matched.at(r))
            continue;
        KitModel::SOUND_LIST_INFO info;
        info.name = rows.at(r).name;
        info.file = rows.at(r).file;
        info.waveNo = rows.at(r).number;
        used.append(info);
    }
    return used;
}

QVector<SoundRow> rowsFromTable(const QVector<KitModel::SOUND_INDEX>& table)
{
    QVector<SoundRow> rows;
    rows.reserve(table.size());
    // The name comes from SoundListRules::recordName rather than straight from a field of the
    // record.
    for (const KitModel::SOUND_INDEX& s : table)
        rows.append({s.wave_No, SoundListRules::recordName(s), s.file});
    return rows;
}

QVector<int> repointSound(QVector<KitModel::soundKit>& kits, const QString& source, const QString& modulePath,
                          quint16 number, quint32 length)
{
    // An empty source could match nothing, since layers without a file are skipped, so no hash is
    // built for it.
    if (source.isEmpty())
        return {};
    return repointSounds(kits, {{source, Repoint{modulePath, number, length}}});
}

QVector<int> repointSounds(QVector<KitModel::soundKit>& kits, const QHash<QString, Repoint>& bySource)
{
    QVector<int> changed;
    if (bySource.isEmpty())
        return changed;
    // Kits are visited in index order, which makes changed ascending, and a kit is listed once
    // however many of its layers changed. end is set to the full length, so an earlier end inside
    // the sound is reset.
    for (int k = 0; k < kits.size(); ++k) {
        bool kitChanged = false;
        KitModel::forEachSoundSlot(kits[k], KitModel::SlotOrder::PadsFirst, [&](const KitModel::SoundSlot& layer) {
            if (layer.file->isEmpty())
                return;
            const auto target = bySource.constFind(*layer.file);
            if (target == bySource.cend())
                return;
            *layer.file = target->modulePath;
            *layer.waveNo = target->number;
            *layer.length = target->length;
            *layer.end = target->length;
            kitChanged = true;
        });
        if (kitChanged)
            changed.append(k);
    }
    return changed;
}

QByteArray kitChainBlock(const QVector<KitModel::KIT_CHAIN>& chains)
{
    // The block starts all zero, so chains that are missing, and the two trailing bytes, stay
    // zero: 2 header bytes + 9 × 20 steps + 2 = 184.
    QByteArray block(CHAIN_BLOCK_SIZE, '\0');
    const int count = std::min(int(chains.size()), int(KitModel::KIT_CHAIN_COUNT));
    for (int c = 0; c < count; ++c) {
        // Only the first chain with isChainOpen equal to 1 sets the two header bytes; later open
        // chains leave them as they are.
        if (chains.at(c).isChainOpen == 1) {
            block[0] = char(chains.at(c).kit_chain);
            block[1] = char(chains.at(c).kit_chain_No);
            break;
        }
    }
    for (int c = 0; c < count; ++c) {
        for (int s = 0; s < KitModel::KIT_CHAIN_STEPS; ++s)
            block[2 + KitModel::KIT_CHAIN_STEPS * c + s] = char(chains.at(c).curKitChain[c][s]);
    }
    return block;
}

FileWrite writeKitChainBlock(const QString& globalIni, const QByteArray& block, QString* reason)
{
    // A block of the wrong size is refused before the file is opened.
    if (block.size() != CHAIN_BLOCK_SIZE)
        return FileWrite::WriteFailed;
    const QFileInfo info(globalIni);
    if (globalIni.isEmpty() || !info.isFile())
        return FileWrite::Missing;
    QFile in(globalIni);
    if (!RegularFile::openForReading(in))
        return FileWrite::ReadFailed;
    const qint64 size = in.size();
    // The file must hold at least 498 + 184 = 682 bytes. The first test keeps the subtraction from
    // running on a file shorter than the offset.
    if (size < CHAIN_BLOCK_OFFSET || size - CHAIN_BLOCK_OFFSET < CHAIN_BLOCK_SIZE)
        return FileWrite::TooShort;
    QByteArray bytes = in.readAll();
    in.close();
    // A read that returns fewer bytes than the file's size counts as a read failure, so a
    // shortened copy is never written back.
    if (bytes.size() != size)
        return FileWrite::ReadFailed;
    // Only the 184 bytes at the offset change; every other byte is written back as it was read.
    bytes.replace(CHAIN_BLOCK_OFFSET, CHAIN_BLOCK_SIZE, block);
    return replaceWith(globalIni, bytes, reason);
}

QString globalIniPath(const ModuleLayout::ModulePaths& paths)
{
    // The path from the scan is used only while it still names a file. Otherwise SYS is searched
    // for the name with findEntry.
    if (!paths.globalIniFile.isEmpty() && QFileInfo(paths.globalIniFile).isFile())
        return paths.globalIniFile;
    if (paths.sysPath.isEmpty())
        return QString();
    return ModuleLayout::findEntry(paths.sysPath, QLatin1String(ModuleLayout::GLOBAL_INI_NAME), QDir::Files);
}

FileWrite writeKitChains(const ModuleLayout::ModulePaths& paths, const QVector<KitModel::KIT_CHAIN>& chains,
                         QString* reason)
{
    // When no global.ini is found the path is empty, and writeKitChainBlock reports that as
    // Missing.
    return writeKitChainBlock(globalIniPath(paths), kitChainBlock(chains), reason);
}

OrderFileInput orderInput(const KitDocumentData& doc, const QVector<quint16>& added, const QVector<quint16>& deleted)
{
    OrderFileInput input;
    input.added = added;
    input.deleted = deleted;
    input.listNumbers.reserve(doc.waveLoadKitAttrList.size());
    for (const KitModel::SOUND_INDEX& s : doc.waveLoadKitAttrList)
        input.listNumbers.append(s.wave_No);
    input.kitOrder = KitModel::computeKitOrder(doc.kitAttrList, doc.waveLoadKitAttrList).kitOrderList;
    return input;
}

OrderFileResult writeOrderFiles(const QString& sysPath, const OrderFileInput& input)
{
    OrderFileResult result;
    // inList lets addBinBytes and pruneDeleted test whether a number is in the current sound list.
    const QSet<quint16> inList(input.listNumbers.cbegin(), input.listNumbers.cend());
    // Each file is still attempted after an earlier one fails. written and failed keep call order,
    // and reason keeps the text of the first failure only.
    auto put = [&](const char* name, const QByteArray& bytes) {
        const QString path = QDir(sysPath).filePath(QLatin1String(name));
        QString reason;
        if (replaceWith(path, bytes, &reason) == FileWrite::Ok) {
            result.written.append(path);
        } else {
            result.failed.append(path);
            if (result.reason.isEmpty())
                result.reason = reason;
        }
    };

    if (!input.added.isEmpty())
        put(ModuleLayout::ADD_BIN_NAME, ModuleRecords::addBinBytes(input.added, inList));
    // prunedDeleted is filled even when deleted is empty, so callers always receive it.
    result.prunedDeleted = ModuleRecords::pruneDeleted(input.deleted, inList);
    if (!input.deleted.isEmpty())
        put(ModuleLayout::DEL_BIN_NAME, ModuleRecords::delBinBytes(result.prunedDeleted));
    // With an empty sound list neither list file is written. A refusal from list1Bytes is recorded
    // as failed with no reason. A refusal from list2Bytes, such as for an empty kitOrder, is
    // skipped without counting as a failure.
    if (!input.listNumbers.isEmpty()) {
        QByteArray list1;
        if (ModuleRecords::list1Bytes(input.listNumbers, &list1))
            put(ModuleLayout::LIST1_INI_NAME, list1);
        else
            result.failed.append(QDir(sysPath).filePath(QLatin1String(ModuleLayout::LIST1_INI_NAME)));
        QByteArray list2;
        if (ModuleRecords::list2Bytes(input.kitOrder, input.listNumbers.constLast(), &list2))
            put(ModuleLayout::LIST2_INI_NAME, list2);
    }
    return result;
}

QString kitFilePath(const QString& kitPath, int kitNumber)
{
    const QString name = ModuleLayout::kitFileName(kitNumber);
    // kitFileName gives an empty name outside 1 .. 100; together with an empty kitPath this yields
    // an empty path.
    if (name.isEmpty() || kitPath.isEmpty())
        return QString();
    return QDir(kitPath).filePath(name);
}

} // namespace ModuleSync
