/*
 * Builds the images that the kit-file writer saves (an all-kits BIN, a single-kit INI and a global
 * INI) from a const document plus a few page values. Each build sets a FileKindScope, makes a
 * FileImage on the heap, runs the fill steps into the codec's chunks and the attached kit arrays,
 * and collects a report and the DocumentChanges the save implies. The caller writes the image
 * first and then calls applyChanges, which copies the changes into the document data and, for a
 * KitDocument, tells its listeners what changed. The sound-table steps validate every list size
 * before they write anything.
 */
#include "kitsave.h"

#include "filekindscope.h"
#include "namerules.h"

#include <QLatin1String>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace KitSave {

namespace {

// fillBinKits also uses this for any kit beyond the end of kitIndexList.
constexpr quint8 NOT_CHOSEN = 1;  // kitIndexList value of a kit left out of the save

// The name field of a table entry: the first 16 characters of the name,
// the rest of the 20 bytes zero. A name that cannot be stored is written as
// the fallback name of the entry's place in the table (counted from 1).
void setEntryName(P_SOUND_INDEX& e, const QString& name, int position)
{
    // All 20 bytes are zeroed first, so every byte past the copied name stays zero; position + 1
    // makes the fallback count from 1.
    std::fill(std::begin(e.wave_name), std::end(e.wave_name), '\0');
    KitModel::str2CharArray(name, e.wave_name, KitModel::SOUND_NAME_LENGTH_MAX,
                            NameRules::soundFallbackName(position + 1));
}

QString recordName(const KitModel::SOUND_INDEX& s)
{
    // At most SOUND_NAME_LENGTH_MAX characters of the record's name are read.
    return KitModel::charArray2String(s.wave_name, KitModel::SOUND_NAME_LENGTH_MAX);
}

void setHeaderIds(percussionpadfile& cf)
{
    // memcpy copies exactly six bytes, so no terminating zero is written into reserved.
    std::memcpy(cf.indexChunk.reserved, "ZELTOR", 6);
    cf.kitChunk.skit = percussionpadfile::str2int(QStringLiteral("SKIT"));
    cf.soundChunk.soun = percussionpadfile::str2int(QStringLiteral("SOUN"));
}

} // namespace

// ---- document changes -------------------------------------------------------------

void DocumentChanges::merge(const DocumentChanges& later)
{
    // Set optionals in later replace earlier ones, resolvedKits are appended (so a later entry for
    // the same kit is applied after the earlier one), and the cut count takes the larger value,
    // e.g. 3 and 5 give 5.
    if (later.version)
        version = later.version;
    if (later.global)
        global = later.global;
    if (later.order)
        order = later.order;
    resolvedKits += later.resolvedKits;
    cutSoundSources = std::max(cutSoundSources, later.cutSoundSources);
}

void applyChanges(KitDocumentData& doc, const DocumentChanges& changes)
{
    if (changes.version)
        doc.version = *changes.version;
    if (changes.global) {
        doc.clckChunk = changes.global->click;
        doc.audoChunk = changes.global->audio;
        doc.midiChunk = changes.global->midi;
        doc.lcedChunk = changes.global->lced;
    }
    if (changes.order) {
        doc.totalFileList = changes.order->totalFileList;
        doc.totalList = changes.order->totalList;
        doc.remainingList = changes.order->remainingList;
        doc.kitOrderList = changes.order->kitOrderList;
    }
    // Entries whose kit index lies outside kitAttrList are skipped.
    for (const auto& kit : changes.resolvedKits) {
        if (kit.first >= 0 && kit.first < doc.kitAttrList.size())
            KitModel::takeResolvedSounds(doc.kitAttrList[kit.first], kit.second);
    }
    // The cut is bounded by waveList's size, so a count larger than the list cuts every entry.
    const int cut = std::min(changes.cutSoundSources, doc.waveList.size());
    for (int j = 0; j < cut; ++j)
        doc.waveList[j].file = soundSourceFile(doc.waveList.at(j).file);
}

void applyChanges(KitDocument& doc, const DocumentChanges& changes)
{
    // The data is changed before any listener is told, so every notification sees the new values.
    applyChanges(doc.data(), changes);
    if (changes.version || changes.global)
        doc.notifyGlobalChanged();
    if (changes.order)
        doc.notifyOrderChanged();
    // One notifyKitChanged goes out per entry of resolvedKits, duplicates included.
    for (const auto& kit : changes.resolvedKits)
        doc.notifyKitChanged(kit.first);
    if (changes.cutSoundSources > 0)
        doc.notifySoundsChanged();
}

// ---- images -------------------------------------------------------------------------

FileImage::FileImage()
{
    // Attaching here makes the codec's chunk pointers designate this image's own arrays.
    arrays.attach(cf);
}

BuildResult buildBin(const KitDocumentData& doc, const SavePage& page)
{
    // The scope object lives until return, so every step of this build runs under FileKind::Bin.
    const FileKindScope kind(FileKind::Bin);
    BuildResult r;
    r.image = std::make_unique<FileImage>();
    FileImage& image = *r.image;
    image.cf.initFileChunk();
    // The arrays are attached again after initFileChunk has run on the codec.
    image.arrays.attach(image.cf);

    // The order goes both into the changes and, as kitOrderList, into the WAV2 node list.
    const KitModel::KitOrder order = KitModel::computeKitOrder(doc.kitAttrList, doc.waveLoadKitAttrList);
    r.changes.order = order;
    r.changes.global = fillGlobalChunk(doc, page.global, page.clickSoundNumber, image.cf.new_globalChunk);
    // The version word comes from the page's label text; merge then adds the kits' version,
    // resolved kits and cut count to the order and global changes already set.
    KitsFill kits = fillBinKits(doc, KitModel::GlobalText::versionWord(page.versionText), page.backup,
                                order.kitOrderList, image.cf, image.arrays);
    r.report = kits.report;
    r.changes.merge(kits.changes);
    return r;
}

BuildResult buildKitIni(const KitDocumentData& doc, int kitIndex)
{
    const FileKindScope kind(FileKind::KitIni);
    BuildResult r;
    r.image = std::make_unique<FileImage>();
    FileImage& image = *r.image;
    image.cf.initFileChunk();
    // A kit INI has no global chunk, so its report and changes are those of the kit alone.
    KitsFill kit = fillKitIniKit(doc, kitIndex, image.cf, image.arrays);
    r.report = kit.report;
    r.changes = kit.changes;
    return r;
}

BuildResult buildGlobalIni(const KitDocumentData& doc, const SavePage& page)
{
    const FileKindScope kind(FileKind::GlobalIni);
    BuildResult r;
    r.image = std::make_unique<FileImage>();
    r.image->cf.initFileChunk();
    // No kits and no sound table are filled, so the report keeps its defaults and only the global
    // records are changed.
    r.changes.global = fillGlobalChunk(doc, page.global, page.clickSoundNumber, r.image->cf.new_globalChunk);
    return r;
}

// ---- global chunk -----------------------------------------------------------------

GlobalRecords fillGlobalChunk(const KitDocumentData& doc, const KitModel::GlobalPageTexts& page,
                              int clickSoundNumber, NEW_FILE_GLOBAL_CHUNK& g)
{
    // The records start as the document's own and are overwritten from the page's texts by
    // readGlobalPage below.
    GlobalRecords records{doc.clckChunk, doc.audoChunk, doc.midiChunk, doc.lcedChunk};

    // Master effects.
    g.editing_effect = doc.curEditEffect;
    g.effect_off = doc.curEffectOFF;
    std::copy(std::begin(doc.meffChunk1), std::end(doc.meffChunk1), std::begin(g.effect));

    // Metronome sound: its number on the page, in the spin box's range 1
    // to 5; its positions from the metronome records.
    KitModel::CLICK_SETTING& click = records.click;
    if (doc.clickFlag) {
        // The spin box value is clamped, then made zero-based: 7 gives index 4, 0 gives index 0.
        const int n = qBound(1, clickSoundNumber, KitModel::CLICK_WAVE_COUNT) - 1;
        click.clickSoundNo = quint8(n);
        // Sounds that share one file may have been gathered into one record.
        const QVector<int> gathered = KitModel::metronomeRecords(doc.clickList, doc.clickSetList.size());
        // gathered maps a sound to its record; when it is shorter, the sound index is used as the
        // record index.
        const int r = n < gathered.size() ? gathered.at(n) : n;
        // An out-of-range record leaves the document's positions in place.
        if (r >= 0 && r < doc.clickSetList.size()) {
            click.click_startCluster = doc.clickSetList.at(r).start_cluster;
            click.click_waveLength = doc.clickSetList.at(r).wave_length;
        }
    } else {
        click.clickSoundNo = 0;
        click.click_startCluster = 0;
        click.click_waveLength = 0;
    }

    // Metronome, audio, MIDI and display values from the page's texts.
    KitModel::readGlobalPage(page, records.click, records.audio, records.midi, records.lced);
    // Copied only after readGlobalPage, so the chunk holds the page's values.
    KitModel::copyGlobalRecords(g, records.click, records.audio, records.midi, records.lced);

    // Kit chains.
    KitModel::copyKitChains(g.kc, doc.kitChainList);

    // Trigger attributes of the inputs.
    const int inputs = std::min(doc.padTrigList1.size(), KitModel::PAD_NUM_MAX);
    std::copy(doc.padTrigList1.cbegin(), doc.padTrigList1.cbegin() + inputs, std::begin(g.pfta));

    // Recording and loop.
    g.rec_level = doc.curRecLevel;
    g.auto_state = doc.curAutoState;
    g.loop_click = doc.curLoopClick;
    g.loop_qtz = doc.curLoopQtz;
    g.loop_meas = doc.curLoopMeas;
    g.loop_meas_index = doc.curLoopMeasIndex;
    g.rec_pad = doc.curRecPad;
    g.reserved[0] = 0;
    g.reserved[1] = 0;
    return records;
}

// ---- kits -------------------------------------------------------------------------------

KitsFill fillBinKits(const KitDocumentData& doc, quint16 version, bool backup, const QVector<quint16>& kitOrder,
                     percussionpadfile& cf, KitModel::KitImage& image)
{
    KitsFill fill;
    // The version is both written into the identity chunk and recorded for the document.
    fill.changes.version = version;
    cf.identityChunk.version = version;
    if (backup)
        std::memcpy(cf.identityChunk.reserved + 2, "BACK", 4);
    setHeaderIds(cf);
    cf.wn1Chunk.wave1 = percussionpadfile::str2int(QStringLiteral("WAV1"));
    cf.wn2Chunk.wave2 = percussionpadfile::str2int(QStringLiteral("WAV2"));
    cf.kitChunk.kit_count = KitModel::KIT_MAX_COUNT;
    image.attach(cf);

    const KitModel::SoundResolver resolver(doc.waveAttrList);
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        // The document holds 100 kits; a missing one is written as an empty kit.
        const bool present = k < doc.kitAttrList.size();
        // Each kit is copied, so the resolver changes the copy and not the document.
        KitModel::soundKit kit = present ? doc.kitAttrList.at(k) : KitModel::soundKit();
        const QVector<KitModel::UnresolvedLayer> unresolved =
            resolver.resolve(kit, k, KitModel::KitFileKind::Bin);
        const quint8 chosen = k < doc.kitIndexList.size() ? quint8(doc.kitIndexList.at(k)) : NOT_CHOSEN;
        KitModel::fillKitRecords(kit, KitModel::KitFileKind::Bin, kit.kit_no, chosen, image.base0[k],
                                 image.pedal0[k], image.pad0[k]);
        // Unresolved layers are cleared after fillKitRecords has filled the records, so they
        // override what it wrote.
        KitModel::clearUnresolvedLayers(unresolved, k, KitModel::KitFileKind::Bin, image.pedal0[k], image.pad0[k]);
        fill.report.unresolved += unresolved;
        // Only kits the document really holds are reported, so the empty kits written as padding
        // change nothing.
        if (present)
            fill.changes.resolvedKits.append(qMakePair(k, kit));
    }
    std::memset(cf.kitChunk.reserved, 0, sizeof cf.kitChunk.reserved);

    // The sound table and node lists are built only when curFlag is 0 or 2; otherwise tableBuilt
    // and the cut count keep their defaults.
    if (curFlag == 0 || curFlag == 2) {
        const TableFill table = fillBinSoundTable(doc, doc.waveAttrList.size(), kitOrder, cf);
        fill.report.tableBuilt = table.built;
        fill.changes.cutSoundSources = table.cutSoundSources;
    }
    return fill;
}

KitsFill fillKitIniKit(const KitDocumentData& doc, int kitIndex, percussionpadfile& cf, KitModel::KitImage& image)
{
    KitsFill fill;
    setHeaderIds(cf);
    image.attach(cf);
    // A kit INI holds a single kit, but its records sit at the kit's own index in the arrays.
    cf.kitChunk.kit_count = 1;

    // An out-of-range index leaves an empty table and records no changes.
    if (kitIndex < 0 || kitIndex >= KitModel::KIT_MAX_COUNT || kitIndex >= doc.kitAttrList.size()) {
        cf.soundChunk.soundCount = 0;
        fill.report.tableBuilt = false;
        return fill;
    }

    KitModel::soundKit kit = doc.kitAttrList.at(kitIndex);
    const KitModel::SoundResolver resolver(doc.waveAttrList);
    fill.report.unresolved = resolver.resolve(kit, kitIndex, KitModel::KitFileKind::KitIni);
    // The stored kit number counts from 1 (index 0 is written as 1), and 0 is passed as the chosen
    // value.
    KitModel::fillKitRecords(kit, KitModel::KitFileKind::KitIni, quint8(kitIndex + 1), 0, image.base0[kitIndex],
                             image.pedal0[kitIndex], image.pad0[kitIndex]);
    KitModel::clearUnresolvedLayers(fill.report.unresolved, kitIndex, KitModel::KitFileKind::KitIni,
                                    image.pedal0[kitIndex], image.pad0[kitIndex]);
    fill.changes.resolvedKits.append(qMakePair(kitIndex, kit));

    fill.report.tableBuilt = fillKitIniSoundTable(doc, doc.waveAttrList.size(), cf);
    return fill;
}

// ---- sound tables -----------------------------------------------------------------------

QString soundSourceFile(const QString& text)
{
    // "a.kit:U3" gives "a.kit"; text without ":U" comes back unchanged.
    const int cut = text.indexOf(QLatin1String(":U"));
    return cut >= 0 ? text.left(cut) : text;
}

TableFill fillBinSoundTable(const KitDocumentData& doc, int waveNum, const QVector<quint16>& kitOrder,
                            percussionpadfile& cf)
{
    TableFill fill;
    P_SOUND_INDEX* table = cf.soundChunk.soundIndex;
    cf.soundChunk.soundCount = 0;
    // Without a table from the codec nothing is written and the count stays 0.
    if (!table)
        return fill;

    // Every listed metronome sound gets its own entry, also when two of
    // them share one gathered file.
    const QVector<int> records = KitModel::metronomeRecords(doc.clickList, doc.clickSetList.size());
    const bool sourcesFromWaveList = !doc.clickWaveList.isEmpty();
    // Exactly CLICK_WAVE_COUNT metronome records are needed, and when clickWaveList supplies the
    // sources it must pair one to one with clickSetList.
    if (records.size() != KitModel::CLICK_WAVE_COUNT
        || (sourcesFromWaveList && doc.clickWaveList.size() != doc.clickSetList.size()))
        return fill;
    // The metronome entries plus waveNum sounds must fit in WAVE_MAX_COUNT1, and both sound lists
    // must hold at least waveNum entries.
    if (waveNum < 0 || waveNum > doc.waveAttrList.size() || waveNum > doc.waveList.size()
        || KitModel::CLICK_WAVE_COUNT + waveNum > KitModel::WAVE_MAX_COUNT1)
        return fill;

    for (int q = 0; q < KitModel::CLICK_WAVE_COUNT; ++q) {
        const int r = records.at(q);
        const KitModel::SOUND_INDEX& record = doc.clickSetList.at(r);
        P_SOUND_INDEX& e = table[q];
        if (sourcesFromWaveList) {
            const KitModel::SOUND_LIST_INFO& source = doc.clickWaveList.at(r);
            e.fileName = source.file;
            e.fileOffset = source.offset;
            e.wave_length = source.size;
        } else {
            e.fileName = record.file;
            e.fileOffset = record.offset;
            e.wave_length = record.size;
        }
        e.fileSize = e.wave_length;
        setEntryName(e, recordName(record), q);
        // Metronome entries are numbered from 10000 upward in table order.
        e.wave_No = quint16(10000 + q);
        e.wave_lock = record.wave_lock;
        e.reserved = 0;
        e.start_cluster = record.start_cluster;
        e.wave_start = record.wave_start;
        e.wave_end = record.wave_end;
    }

    // The sounds; one inside another kit file is read from that file itself.
    fill.cutSoundSources = waveNum;
    QVector<quint16> tableOrder;
    tableOrder.reserve(waveNum);
    for (int j = 0; j < waveNum; ++j) {
        const KitModel::SOUND_LIST_INFO& source = doc.waveList.at(j);
        const KitModel::SOUND_INDEX& record = doc.waveAttrList.at(j);
        // Sound j goes after the metronome entries, at index CLICK_WAVE_COUNT + j, and keeps its
        // own wave number.
        P_SOUND_INDEX& e = table[KitModel::CLICK_WAVE_COUNT + j];
        e.fileName = soundSourceFile(source.file);
        e.fileOffset = source.offset;
        e.wave_length = source.size;
        e.fileSize = source.size;
        setEntryName(e, recordName(record), KitModel::CLICK_WAVE_COUNT + j);
        e.wave_No = record.wave_No;
        e.wave_lock = record.wave_lock;
        e.reserved = 0;
        e.start_cluster = record.start_cluster;
        e.wave_start = record.wave_start;
        e.wave_end = record.wave_end;
        tableOrder.append(record.wave_No);
    }

    // WAV1 in table order, WAV2 in kit order; both carry every sound once,
    // then the number after the last sound and the tail marker.
    const quint16 end = waveNum == 0 ? quint16(0) : quint16(tableOrder.last() + 1);
    const QVector<quint16> kitChain = KitModel::completeChain(kitOrder, tableOrder);
    // If either node list cannot be written, the result is not built and the count stays 0,
    // although the entries are already filled.
    if (!KitModel::writeNodeChain(cf.wn1Chunk.wn1, KitModel::WAVE_NODE_MAX, tableOrder, end)
        || !KitModel::writeNodeChain(cf.wn2Chunk.wn2, KitModel::WAVE_NODE_MAX, kitChain, end))
        return fill;

    // The count includes the metronome entries, e.g. 5 + 20 sounds gives 25.
    cf.soundChunk.soundCount = quint16(KitModel::CLICK_WAVE_COUNT + waveNum);
    fill.built = true;
    return fill;
}

bool fillKitIniSoundTable(const KitDocumentData& doc, int num, percussionpadfile& cf)
{
    P_SOUND_INDEX* table = cf.soundChunk.soundIndex;
    cf.soundChunk.soundCount = 0;
    // A kit INI table has no metronome entries, so only num is bounded.
    if (!table || num < 0 || num > doc.waveAttrList.size() || num > doc.waveList.size()
        || num > KitModel::WAVE_MAX_COUNT1)
        return false;

    for (int q = 0; q < num; ++q) {
        const KitModel::SOUND_LIST_INFO& source = doc.waveList.at(q);
        const KitModel::SOUND_INDEX& record = doc.waveAttrList.at(q);
        P_SOUND_INDEX& e = table[q];
        // The name comes from the source list, not from the attribute record, cut to
        // SOUND_NAME_LENGTH_MAX.
        setEntryName(e, source.name.left(KitModel::SOUND_NAME_LENGTH_MAX), q);
        e.fileName = source.file;
        e.fileOffset = source.offset;
        // Wave numbers are renumbered 1 to num in table order, unlike the BIN table, which keeps
        // each record's own number.
        e.wave_No = quint16(q + 1);
        e.wave_lock = record.wave_lock;
        e.reserved = 0;
        e.start_cluster = record.start_cluster;
        // The length is taken from the attribute record, not from the source's size.
        e.wave_length = record.wave_length;
        e.fileSize = record.wave_length;
        e.wave_start = record.wave_start;
        e.wave_end = record.wave_end;
    }
    cf.soundChunk.soundCount = quint16(num);
    return true;
}

} // namespace KitSave
