// The kit chunks of a saved BIN (all 100 kits) and of a kit INI (one kit),
// built from the kit model with every layer's sound resolved against the
// sounds of the file being saved.
#include "app/mainwindow1.h"

#include "ui_mainwindow1.h"

#include <cstring>

namespace {

constexpr quint8 NOT_CHOSEN = 1;  // kitIndexList value of a kit left out of the save

} // namespace

// Fills the identity, index and kit chunks of a BIN: for each of the KIT_MAX_COUNT kits the
// layers' sounds are resolved against waveAttrList, the base, pedal and pad records are filled,
// the layers left unresolved are cleared, and the report collects them for the caller.
KitModel::KitChunkReport MainWindow1::setAllFileChunk()
{
    KitModel::KitChunkReport report;

    version = KitModel::GlobalText::versionWord(ui->version->text());
    cf.identityChunk.version = version;
    if (backFlag)
        std::memcpy(cf.identityChunk.reserved + 2, "BACK", 4);
    std::memcpy(cf.indexChunk.reserved, "ZELTOR", 6);

    cf.kitChunk.skit = percussionpadfile::str2int(QStringLiteral("SKIT"));
    cf.soundChunk.soun = percussionpadfile::str2int(QStringLiteral("SOUN"));
    cf.wn1Chunk.wave1 = percussionpadfile::str2int(QStringLiteral("WAV1"));
    cf.wn2Chunk.wave2 = percussionpadfile::str2int(QStringLiteral("WAV2"));
    cf.kitChunk.kit_count = KIT_MAX_COUNT;
    cf.setKitArrays(base0, pedal0, pad0);
    cf.setSoundTable(sound0);

    const KitModel::SoundResolver resolver(waveAttrList);
    for (int k = 0; k < KIT_MAX_COUNT; ++k) {
        // The model holds 100 kits; a missing one is written as an empty kit.
        soundKit empty;
        soundKit& kit = k < kitAttrList.size() ? kitAttrList[k] : empty;
        const QVector<KitModel::UnresolvedLayer> unresolved =
            resolver.resolve(kit, k, KitModel::KitFileKind::Bin);
        // A kit past the end of kitIndexList counts as left out of the save.
        const quint8 chosen = k < kitIndexList.size() ? quint8(kitIndexList.at(k)) : NOT_CHOSEN;
        KitModel::fillKitRecords(kit, KitModel::KitFileKind::Bin, kit.kit_no, chosen, base0[k], pedal0[k], pad0[k]);
        // Clearing follows the filling, so the cleared layers are not written again from the kit.
        KitModel::clearUnresolvedLayers(unresolved, k, KitModel::KitFileKind::Bin, pedal0[k], pad0[k]);
        report.unresolved += unresolved;
    }
    std::memset(cf.kitChunk.reserved, 0, sizeof cf.kitChunk.reserved);

    // curFlag 0 is a BIN; the sound table is built only for kinds 0 and 2, otherwise tableBuilt
    // keeps its default.
    if (curFlag == 0 || curFlag == 2)
        report.tableBuilt = getClickAndWave(clickSetList.size(), waveAttrList.size());
    return report;
}

// Fills the chunks of a kit INI holding one kit: kitIndex is zero-based, the record carries kit
// number kitIndex+1 and choice 0, and its records sit at kitIndex in the arrays.
KitModel::KitChunkReport MainWindow1::setKitIniFileChunk(int kitIndex)
{
    KitModel::KitChunkReport report;

    std::memcpy(cf.indexChunk.reserved, "ZELTOR", 6);
    cf.kitChunk.skit = percussionpadfile::str2int(QStringLiteral("SKIT"));
    cf.soundChunk.soun = percussionpadfile::str2int(QStringLiteral("SOUN"));
    cf.setKitArrays(base0, pedal0, pad0);
    cf.setSoundTable(sound0);
    cf.kitChunk.kit_count = 1;

    // An index with no kit in the model, e.g. 5 with three kits, leaves the kit records unfilled,
    // writes a sound count of 0 and reports no table.
    if (kitIndex < 0 || kitIndex >= KIT_MAX_COUNT || kitIndex >= kitAttrList.size()) {
        cf.soundChunk.soundCount = 0;
        report.tableBuilt = false;
        return report;
    }

    soundKit& kit = kitAttrList[kitIndex];
    const KitModel::SoundResolver resolver(waveAttrList);
    report.unresolved = resolver.resolve(kit, kitIndex, KitModel::KitFileKind::KitIni);
    KitModel::fillKitRecords(kit, KitModel::KitFileKind::KitIni, quint8(kitIndex + 1), 0, base0[kitIndex],
                             pedal0[kitIndex], pad0[kitIndex]);
    KitModel::clearUnresolvedLayers(report.unresolved, kitIndex, KitModel::KitFileKind::KitIni, pedal0[kitIndex],
                                    pad0[kitIndex]);

    report.tableBuilt = getWaveFromFile(waveAttrList.size());
    return report;
}
