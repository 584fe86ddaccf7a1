/*
 * Reads a scanned module disk into a KitDocumentData. loadSounds pairs each numbered .wav with its
 * .prm, folder by folder, and builds the two sound lists. loadKits resets every kit slot and reads
 * each kit file into the slot of its number. loadGlobal reads global.ini. Each function stops at
 * its first failure and reports it through its status and path; loadSounds writes doc only after
 * every record was read, while loadKits fills slots as it goes.
 */
#include "moduleload.h"

#include "filekindscope.h"
#include "kitfileload.h"
#include "kitmodel.h"
#include "modulerecords.h"
#include "namerules.h"
#include "percussionpadfile1.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <memory>

namespace ModuleLoad {

namespace {

using KitModel::SOUND_INDEX;

// The numbered files of one sound folder with the given suffix, by sound
// number. Files of other names are no sounds and are passed over.
QMap<int, QString> numberedFiles(const QString& folder, int folderNumber, const QString& suffix)
{
    QMap<int, QString> out;
    // A missing folder, whose SoundFolder path was left empty, gives no files, so every file of
    // its partner folder counts as unmatched.
    if (folder.isEmpty())
        return out;
    const QString folderName = ModuleLayout::threeDigits(folderNumber);
    const QFileInfoList entries = ModuleLayout::moduleEntries(folder, QDir::Files);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // Exactly three characters must come before the suffix, and the suffix may be in any case:
        // 042.WAV passes, while 42.wav and 0042.wav are passed over.
        if (name.size() != 3 + suffix.size() || !name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        // In folder 002 the name 100.wav is sound 100 and 001.wav is sound 101; a name that
        // soundNumber rejects gives -1 and is skipped.
        const int number = ModuleLayout::soundNumber(folderName, name.left(3));
        // The exact spelling wins over a case variant of the same number.
        if (number > 0 && (!out.contains(number) || name.endsWith(suffix)))
            out.insert(number, entry.absoluteFilePath());
    }
    return out;
}

} // namespace

// The ".wav" test below is case sensitive, so "/kick.WAV" keeps its suffix when it goes to repair.
// A name that repairs to nothing becomes the fallback of soundNumber, cut to SOUND_NAME_MAX.
QString soundNameOfRecord(const QByteArray& stored, int soundNumber)
{
    QString name = KitModel::charArray2String(stored.constData(), quint32(stored.size()));
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    if (name.contains(QLatin1String(".wav")))
        name.truncate(name.lastIndexOf(QLatin1Char('.')));
    name = NameRules::repairSoundName(name).name;
    if (name.isEmpty())
        name = NameRules::soundFallbackName(soundNumber).left(NameRules::SOUND_NAME_MAX);
    return name;
}

SoundLoad loadSounds(const ModuleLayout::ModulePaths& paths, KitDocumentData& doc)
{
    SoundLoad out;
    QVector<SOUND_INDEX> sounds;
    const QString wavSuffix = QString::fromLatin1(ModuleLayout::WAV_SUFFIX);
    const QString prmSuffix = QString::fromLatin1(ModuleLayout::PRM_SUFFIX);

    // Unmatched numbers collect over all folders, so one load reports every unpaired sound. Once
    // any number is unmatched, later folders are still compared, but their records are no longer
    // read.
    for (const ModuleLayout::SoundFolder& folder : paths.soundFolders) {
        const QMap<int, QString> wavs = numberedFiles(folder.dataPath, folder.number, wavSuffix);
        const QMap<int, QString> prms = numberedFiles(folder.prmPath, folder.number, prmSuffix);
        for (auto it = wavs.cbegin(); it != wavs.cend(); ++it) {
            if (!prms.contains(it.key()))
                out.unmatched.append(it.key());
        }
        for (auto it = prms.cbegin(); it != prms.cend(); ++it) {
            if (!wavs.contains(it.key()))
                out.unmatched.append(it.key());
        }
        if (!out.unmatched.isEmpty())
            continue;

        // The number stored inside the record decides wave_No, not the file name, so two files can
        // carry the same number.
        for (auto it = prms.cbegin(); it != prms.cend(); ++it) {
            QFile prm(it.value());
            if (!RegularFile::openForReading(prm)) {
                out.status = SoundStatus::CannotRead;
                out.path = it.value();
                return out;
            }
            ModuleRecords::PrmRecord record;
            // Only the first PRM_RECORD_SIZE bytes are read. A longer file is accepted; a shorter
            // one fails as CannotRead.
            switch (ModuleRecords::parsePrmRecord(prm.read(ModuleRecords::PRM_RECORD_SIZE), &record)) {
            case ModuleRecords::PrmCheck::Ok:
                break;
            case ModuleRecords::PrmCheck::TooShort:
                out.status = SoundStatus::CannotRead;
                out.path = it.value();
                return out;
            case ModuleRecords::PrmCheck::BadNumber:
                out.status = SoundStatus::BadNumber;
                out.path = it.value();
                return out;
            }
            SOUND_INDEX s;
            const QString name = soundNameOfRecord(record.name, record.number);
            KitModel::str2CharArray(name, s.wave_name, KitModel::SOUND_NAME_LENGTH_MAX,
                                    NameRules::soundFallbackName(record.number));
            const QString wav = wavs.value(it.key());
            s.file = QDir::toNativeSeparators(wav);
            // wave_No is zero-based in this list: record number 1 is stored as 0.
            s.wave_No = quint16(record.number - 1);
            s.wave_lock = record.lock;
            s.start_cluster = record.startCluster;
            s.wave_length = record.length;
            s.wave_start = record.start;
            s.wave_end = record.end;
            s.offset = 0;
            const qint64 size = QFileInfo(wav).size();
            // An empty file, or one larger than 0xFFFFFFFF bytes, records size 0 instead of a
            // wrapped 32-bit value.
            s.size = size > 0 && size <= qint64(0xFFFFFFFFu) ? quint32(size) : 0;
            sounds.append(s);
        }
    }
    // This return and every earlier one leave doc as it was.
    if (!out.unmatched.isEmpty()) {
        std::sort(out.unmatched.begin(), out.unmatched.end());
        out.status = SoundStatus::Unmatched;
        return out;
    }

    // The list in ascending number, one entry per number (the first record
    // of a number wins).
    QVector<SOUND_INDEX> list;
    QVector<int> order(sounds.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // The stable sort keeps read order among equal numbers, so the loop below keeps the first
    // record read.
    std::stable_sort(order.begin(), order.end(),
                     [&sounds](int a, int b) { return sounds.at(a).wave_No < sounds.at(b).wave_No; });
    for (int i : qAsConst(order)) {
        const SOUND_INDEX& s = sounds.at(i);
        // Entries of list hold the one-based number, so this compares numbers. Two records of
        // number 5 both have wave_No 4: the first enters as 5, and the second is skipped.
        if (!list.isEmpty() && list.last().wave_No == s.wave_No + 1)
            continue;
        SOUND_INDEX entry;
        std::copy(std::begin(s.wave_name), std::end(s.wave_name), std::begin(entry.wave_name));
        entry.file = s.file;
        entry.wave_No = quint16(s.wave_No + 1);
        entry.wave_lock = s.wave_lock;
        entry.size = s.size;
        list.append(entry);
    }

    // waveAttrList keeps every record read, duplicates included; waveLoadKitAttrList has one entry
    // per number, and out.sounds counts only those.
    doc.waveAttrList = sounds;
    doc.waveLoadKitAttrList = list;
    doc.waveList.clear();
    // The module replaces whatever kit files were open.
    doc.rvkdFile.clear();
    doc.binFilePath.clear();
    doc.recordKitFileList.clear();
    doc.recordKitIndexList.clear();
    doc.currentBinSoundCount = 0;
    out.sounds = list.size();
    return out;
}

KitLoad loadKits(const ModuleLayout::ModulePaths& paths, KitDocumentData& doc)
{
    KitLoad out;
    // Every slot starts as a new kit; the module's kits then take theirs.
    KitFileLoad::takeBinKits(FILE_KIT_CHUNK{}, doc);

    FileKindScope kind(FileKind::ModuleKit);
    const auto codec = std::make_unique<percussionpadfile>();
    codec->initFileChunk();
    const auto image = std::make_unique<KitModel::KitImage>();
    image->attach(*codec, false);

    // A number outside 1 .. 100, or one already read, is skipped, so a repeated kit number keeps
    // its first file.
    QVector<bool> loaded(KitModel::KIT_MAX_COUNT, false);
    for (const ModuleLayout::KitFile& kit : paths.kitFiles) {
        if (kit.number < 1 || kit.number > KitModel::KIT_MAX_COUNT || loaded.at(kit.number - 1))
            continue;
        QFile file(kit.path);
        // This return and the next leave doc reset by takeBinKits and holding the kits read so
        // far.
        if (!RegularFile::openForReading(file)) {
            out.status = KitStatus::CannotOpen;
            out.path = kit.path;
            return out;
        }
        // Slots are zero-based: kit number 1 goes to slot 0.
        if (!codec->readSingleSkitChunk(&file, kit.number - 1)) {
            out.status = KitStatus::ReadError;
            out.path = kit.path;
            return out;
        }
        KitFileLoad::takeModuleKit(codec->kitChunk, kit.number - 1, doc, out.renamedKits);
        loaded[kit.number - 1] = true;
        out.loadedKits.append(kit.number);
    }
    // loadedKits follows the order of paths.kitFiles and is sorted here; newKits comes out of the
    // loop below already ascending.
    std::sort(out.loadedKits.begin(), out.loadedKits.end());
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        if (!loaded.at(k))
            out.newKits.append(k + 1);
    }
    codec->setKitArrays(nullptr, nullptr, nullptr);
    return out;
}

GlobalRead loadGlobal(const ModuleLayout::ModulePaths& paths, KitDocumentData& doc)
{
    GlobalRead out;
    // When SYS holds no global.ini, the result is CannotOpen and no read is tried.
    if (paths.globalIniFile.isEmpty()) {
        out.status = GlobalStatus::CannotOpen;
        return out;
    }
    const KitFileLoad::GlobalIniLoad load = KitFileLoad::loadGlobalIni(paths.globalIniFile, doc);
    switch (load.status) {
    case KitFileLoad::LoadStatus::Ok:
        out.texts = load.global;
        break;
    case KitFileLoad::LoadStatus::CannotOpen:
        out.status = GlobalStatus::CannotOpen;
        break;
    // Every other load status counts as DataError; texts are filled only on Ok.
    default:
        out.status = GlobalStatus::DataError;
        break;
    }
    return out;
}

} // namespace ModuleLoad
