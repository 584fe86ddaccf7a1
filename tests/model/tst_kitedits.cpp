// Edits of whole kits and of pads: a moved or copied kit takes everything it
// has along and no kit's settings end up in another kit's place; pad copy,
// clearing one layer, "CLEAR" and the hi-hat Clear.
#include "model/kitchains.h"
#include "model/kitedits.h"

#include <QtTest>

using KitEdits::Direction;
using KitModel::KIT_PAD_SETTING;
using KitModel::soundKit;

namespace {

// Kit indexes run from 0 to 99; 100 and -1 are the out-of-range cases used below.
constexpr int KITS = 100;

// One pad of kit k marked with k and p in every kind of field.
KIT_PAD_SETTING markedPad(int k, int p)
{
    // Every field is derived from k and p so each pad of each kit differs; for k = 2 and p = 3,
    // aWaveNo is 1000 + 38 + 3 = 1041 and aWaveStart is 203.
    KIT_PAD_SETTING s;
    s.padNo = quint8(p);
    s.aWaveNo = quint16(1000 + k * 19 + p);
    // Pads 17 and 18 (FS1 and FS2 in padMenuItems) get no B layer: bWaveNo is 0xFFFF and the B
    // texts stay empty.
    s.bWaveNo = p < 17 ? quint16(5000 + k * 19 + p) : quint16(0xFFFF);
    s.aWaveStart = quint32(k * 100 + p);
    s.aWavePan = quint8(p);
    // bWaveDecay repeats every ten kits, but the other fields still tell any two kits apart.
    s.bWaveDecay = quint8(k % 10);
    s.midi_code = quint8(k);
    s.mode = quint8(p % 8);
    s.soundName0 = QStringLiteral("A%1.%2").arg(k).arg(p);
    s.soundFile0 = QStringLiteral("/s/a%1_%2.wav").arg(k).arg(p);
    s.soundIndex0 = QStringLiteral("%1").arg(k * 19 + p);
    if (p < 17) {
        s.soundName1 = QStringLiteral("B%1.%2").arg(k).arg(p);
        s.soundFile1 = QStringLiteral("/s/b%1_%2.wav").arg(k).arg(p);
        s.soundIndex1 = QStringLiteral("%1").arg(k * 19 + p + 1);
    }
    return s;
}

// A document of 100 kits, each marked with its index in its record and in
// every per-kit list beside it; chain 2 holds kits 4, 5 and 6.
KitDocumentData markedDocument()
{
    KitDocumentData d;
    QVector<soundKit> kits(KITS);
    for (int k = 0; k < KITS; ++k) {
        soundKit& kit = kits[k];
        kit.kit_no = quint8(k);
        kit.kit_volume = quint8(k);
        kit.kit_tempo = quint8(k + 20);
        kit.pad_link1 = quint8(k % 18);
        kit.effect2_ctrl3 = quint16(k * 3);
        kit.bottom_color = quint8(k % 17);
        // Names are one-based while indexes are zero-based, so index 4 is named "Kit5".
        kit.kit_name = QStringLiteral("Kit%1").arg(k + 1);
        kit.pedalChunk.hh_layer1 = quint8(100 - k % 10);
        kit.pedalChunk.pedal_contrl = quint8(k % 15);
        kit.pedalChunk.hh_wave3_name = QStringLiteral("HH%1").arg(k);
        kit.pedalChunk.hh_wave3_no = quint16(k);
        for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p)
            kit.kpadChunk[p] = markedPad(k, p);
    }
    d.kitAttrList = kits;
    // The loop below indexes kitPadList, kitLinkList and kitEffectList1 to 4 per kit, and namesOf
    // reads kitNameList, so this call must fill all of them for the 100 records before they are
    // marked.
    d.resetKitRecords(d.kitAttrList);
    for (int k = 0; k < KITS; ++k) {
        // The panel's copy differs from the record in a setting not yet
        // carried over.
        d.kitPadList[k][3].midi_channel = quint8(k % 16);
        d.kitLinkList[k][2].link_pad1 = quint8(k % 18);
        d.kitLinkList[k][4].link_pad2 = quint8((k + 1) % 18);
        d.kitEffectList1[k][0].parm1 = quint16(k);
        d.kitEffectList2[k][7].parm2 = quint16(k + 1);
        d.kitEffectList3[k][3].parm3 = quint16(k + 2);
        d.kitEffectList4[k][15].parm1 = quint16(k + 3);
        // The chosen index alternates 0 and 1, so exchanging two neighbours shows up in the
        // "chosen" line of settingsOf.
        d.kitIndexList.append(k % 2);
        d.kitChainNameList.append(QStringLiteral("Kit%1").arg(k + 1));
    }
    d.kitChainList = KitChains::makeChains();
    // Steps hold one-based kit numbers: step 0 of chain 2 holds 4 (index 3, "Kit4") and step 1
    // holds 5 (index 4, "Kit5").
    KitChains::setStep(d.kitChainList, 2, 0, 4);
    KitChains::setStep(d.kitChainList, 2, 1, 5);
    KitChains::setStep(d.kitChainList, 2, 2, 6);
    // This cell of chain 0 is written directly, and movedKitsStepsFollowThem expects it to keep 5
    // after a move, so row 0 is never renumbered.
    d.kitChainList[0].curKitChain[0][0] = 5;
    return d;
}

QString padText(const KIT_PAD_SETTING& s)
{
    // midi_channel is included because the panel copies are marked there, which lets a panel copy
    // be told apart from its record; the last .arg fills %9 to %14 with the six sound texts.
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9/%10/%11/%12/%13/%14")
        .arg(s.aWaveNo)
        .arg(s.bWaveNo)
        .arg(s.aWaveStart)
        .arg(s.aWavePan)
        .arg(s.bWaveDecay)
        .arg(s.midi_code)
        .arg(s.midi_channel)
        .arg(s.mode)
        .arg(s.soundName0, s.soundFile0, s.soundIndex0, s.soundName1, s.soundFile1, s.soundIndex1);
}

// Everything the document keeps for the kit at index k, but kit_no (the
// record's own index) and the place's names.
QString settingsOf(const KitDocumentData& d, int k)
{
    // Leaving kit_no and the names out lets a kit that moved compare equal to the settings it had
    // at its old place.
    const soundKit& kit = d.kitAttrList.at(k);
    QStringList parts;
    parts << QStringLiteral("kit %1 %2 %3 %4 %5")
                 .arg(kit.kit_volume)
                 .arg(kit.kit_tempo)
                 .arg(kit.pad_link1)
                 .arg(kit.effect2_ctrl3)
                 .arg(kit.bottom_color);
    parts << QStringLiteral("hh %1 %2 %3 %4")
                 .arg(kit.pedalChunk.hh_layer1)
                 .arg(kit.pedalChunk.pedal_contrl)
                 .arg(kit.pedalChunk.hh_wave3_name)
                 .arg(kit.pedalChunk.hh_wave3_no);
    // The order is fixed (record pads, panel pads, links, four effect areas, chosen index), so two
    // kits compare line by line.
    for (const KIT_PAD_SETTING& p : kit.kpadChunk)
        parts << QStringLiteral("pad %1 %2").arg(p.padNo).arg(padText(p));
    for (const KIT_PAD_SETTING& p : d.kitPadList[k])
        parts << QStringLiteral("panel %1 %2").arg(p.padNo).arg(padText(p));
    for (const LinkGroups::LINK_GROUP& g : d.kitLinkList[k])
        parts << QStringLiteral("link %1 %2").arg(g.link_pad1).arg(g.link_pad2);
    for (int e = 0; e < 4; ++e) {
        // effectList(e) points at the first per-kit list of effect area e, and adding k selects
        // the list for kit k.
        for (const KitEffects::KIT_EFFECT& x : *(d.effectList(e) + k))
            parts << QStringLiteral("fx%1 %2 %3 %4").arg(e).arg(x.parm1).arg(x.parm2).arg(x.parm3);
    }
    parts << QStringLiteral("chosen %1").arg(d.kitIndexList.at(k));
    return parts.join(QLatin1Char('\n'));
}

// The kit's names in the record, the main page's list and the chain page's list.
QStringList namesOf(const KitDocumentData& d, int k)
{
    return {d.kitAttrList.at(k).kit_name, d.kitNameList.at(k), d.kitChainNameList.at(k)};
}

QStringList threeTimes(const QString& name)
{
    return {name, name, name};
}

} // namespace

// Each test builds its own 100-kit document from markedDocument and compares it with a copy taken
// before the edit.
class TestKitEdits : public QObject {
    Q_OBJECT

private slots:
    void moveTakesEverythingAlong_data()
    {
        QTest::addColumn<int>("kit");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("place");
        // Each row gives the kit index, the direction and the index the kit is expected to land
        // on.
        QTest::newRow("kit 5 up") << 4 << int(Direction::Up) << 3;
        QTest::newRow("kit 5 down") << 4 << int(Direction::Down) << 5;
        QTest::newRow("kit 2 up to the top") << 1 << int(Direction::Up) << 0;
        QTest::newRow("kit 99 down to the bottom") << 98 << int(Direction::Down) << 99;
    }
    void moveTakesEverythingAlong()
    {
        QFETCH(int, kit);
        QFETCH(int, direction);
        QFETCH(int, place);
        KitDocumentData d = markedDocument();
        const KitDocumentData before = d;

        // moveKit returns the kit's new index.
        QCOMPARE(KitEdits::moveKit(d, kit, Direction(direction)), place);

        for (int k = 0; k < KITS; ++k) {
            // Only the two places that traded kits take their settings from each other. For kit 4
            // moved Up to place 3, k = 3 reads from 4 and k = 4 reads from 3.
            const int from = k == place ? kit : k == kit ? place : k;
            QCOMPARE(settingsOf(d, k), settingsOf(before, from));
            QCOMPARE(namesOf(d, k), namesOf(before, from));
            // kit_no is rewritten to match the new place, whichever record now sits there.
            QCOMPARE(int(d.kitAttrList.at(k).kit_no), k);
        }
    }

    void movedKitsStepsFollowThem()
    {
        KitDocumentData d = markedDocument();
        // Kit 5 moves up: steps holding 5 hold 4 and steps holding 4 hold 5;
        // row 0 keeps its numbers.
        QCOMPARE(KitEdits::moveKit(d, 4, Direction::Up), 3);
        // Index 4 moved to index 3, so the step holding 4 (index 3) now holds 5 and the step
        // holding 5 now holds 4.
        QCOMPARE(KitChains::stepKit(d.kitChainList, 2, 0), 5);
        QCOMPARE(KitChains::stepKit(d.kitChainList, 2, 1), 4);
        QCOMPARE(KitChains::stepKit(d.kitChainList, 2, 2), 6);
        QCOMPARE(int(d.kitChainList.at(0).curKitChain[0][0]), 5);
        // The step that showed "Kit5" still shows it.
        QCOMPARE(KitChains::stepName(d.kitChainList, d.kitChainNameList, 2, 1), QStringLiteral("Kit5"));
        QCOMPARE(KitChains::stepName(d.kitChainList, d.kitChainNameList, 2, 0), QStringLiteral("Kit4"));
    }

    void moveAtTheEndsChangesNothing_data()
    {
        QTest::addColumn<int>("kit");
        QTest::addColumn<int>("direction");
        QTest::newRow("first kit up") << 0 << int(Direction::Up);
        QTest::newRow("last kit down") << 99 << int(Direction::Down);
        // Indexes past either end return -1 just as a blocked move at an end does, and leave every
        // kit untouched.
        QTest::newRow("no kit") << 100 << int(Direction::Up);
        QTest::newRow("negative") << -1 << int(Direction::Down);
    }
    void moveAtTheEndsChangesNothing()
    {
        QFETCH(int, kit);
        QFETCH(int, direction);
        KitDocumentData d = markedDocument();
        const KitDocumentData before = d;
        QCOMPARE(KitEdits::moveKit(d, kit, Direction(direction)), -1);
        for (int k = 0; k < KITS; ++k) {
            QCOMPARE(settingsOf(d, k), settingsOf(before, k));
            QCOMPARE(namesOf(d, k), namesOf(before, k));
        }
    }

    void moveUpThenDownRestoresTheDocument()
    {
        KitDocumentData d = markedDocument();
        const KitDocumentData before = d;
        // A move down followed by a move up from the new place must give back every setting and
        // name exactly.
        QCOMPARE(KitEdits::moveKit(d, 50, Direction::Down), 51);
        QCOMPARE(KitEdits::moveKit(d, 51, Direction::Up), 50);
        for (int k = 0; k < KITS; ++k) {
            QCOMPARE(settingsOf(d, k), settingsOf(before, k));
            QCOMPARE(namesOf(d, k), namesOf(before, k));
        }
    }

    void copyTakesEverythingAlong()
    {
        KitDocumentData d = markedDocument();
        const KitDocumentData before = d;

        // Index 2 ("Kit3") is copied over index 6 ("Kit7").
        QVERIFY(KitEdits::copyKit(d, 2, 6));

        QCOMPARE(int(d.kitAttrList.at(6).kit_no), 6);
        // The copy carries the source's link groups and effect values, so the
        // next commit of kit 7 keeps them; its panel copy is the source
        // record's pads.
        QCOMPARE(d.kitLinkList[6].at(2).link_pad1, before.kitLinkList[2].at(2).link_pad1);
        QCOMPARE(d.kitLinkList[6].at(4).link_pad2, before.kitLinkList[2].at(4).link_pad2);
        QCOMPARE(d.kitEffectList4[6].at(15).parm1, before.kitEffectList4[2].at(15).parm1);
        QCOMPARE(d.kitPadList[6].size(), KitModel::PAD_NUM_MAX);
        // The panel copy is rebuilt from the source's record, so the pad-3 midi_channel mark in
        // the source's panel copy is not carried across.
        QCOMPARE(padText(d.kitPadList[6].at(3)), padText(before.kitAttrList.at(2).kpadChunk[3]));
        QCOMPARE(d.kitIndexList.at(6), before.kitIndexList.at(2));
        // Names repeat.
        QCOMPARE(namesOf(d, 6), threeTimes(QStringLiteral("Kit3")));
        QCOMPARE(namesOf(d, 2), threeTimes(QStringLiteral("Kit3")));

        // Every other kit, the source included, must be left as it was.
        for (int k = 0; k < KITS; ++k) {
            if (k == 6)
                continue;
            QCOMPARE(settingsOf(d, k), settingsOf(before, k));
            QCOMPARE(namesOf(d, k), namesOf(before, k));
        }
        // Everything but the panel's copy equals the source (whose panel copy
        // still holds a setting its record does not).
        QStringList target = settingsOf(d, 6).split(QLatin1Char('\n'));
        QStringList source = settingsOf(before, 2).split(QLatin1Char('\n'));
        // The negative lookahead keeps only the lines that do not start with "panel".
        target = target.filter(QRegularExpression(QStringLiteral("^(?!panel)")));
        source = source.filter(QRegularExpression(QStringLiteral("^(?!panel)")));
        QCOMPARE(target, source);
    }

    void copyOntoItselfOrNoKitChangesNothing_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("result");
        // Copying a kit onto itself reports success but changes nothing.
        QTest::newRow("onto itself") << 4 << 4 << true;
        QTest::newRow("to kit 101") << 4 << 100 << false;
        // -1 is the index for one-based kit number 0, which does not exist.
        QTest::newRow("from kit 0") << -1 << 4 << false;
    }
    void copyOntoItselfOrNoKitChangesNothing()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, result);
        KitDocumentData d = markedDocument();
        const KitDocumentData before = d;
        QCOMPARE(KitEdits::copyKit(d, from, to), result);
        for (int k = 0; k < KITS; ++k) {
            QCOMPARE(settingsOf(d, k), settingsOf(before, k));
            QCOMPARE(namesOf(d, k), namesOf(before, k));
        }
    }

    void renameReachesEveryList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("verdict");
        // A ten-character name is accepted and eleven characters give TooLong; a leading space
        // gives BadCharacters rather than Blank.
        QTest::newRow("accepted") << "Jazz 1" << int(KitNameRule::Verdict::Ok);
        QTest::newRow("ten characters") << "ABCDEFGHIJ" << int(KitNameRule::Verdict::Ok);
        QTest::newRow("blank") << "" << int(KitNameRule::Verdict::Blank);
        QTest::newRow("leading blank") << " Jazz" << int(KitNameRule::Verdict::BadCharacters);
        QTest::newRow("eleven characters") << "ABCDEFGHIJK" << int(KitNameRule::Verdict::TooLong);
    }
    void renameReachesEveryList()
    {
        QFETCH(QString, name);
        QFETCH(int, verdict);
        KitDocumentData d = markedDocument();
        // An accepted rename must also set kit_no back to the kit's index.
        d.kitAttrList[8].kit_no = 0;  // a stale number is put right
        QCOMPARE(int(KitEdits::renameKit(d, 8, name)), verdict);
        if (verdict == int(KitNameRule::Verdict::Ok)) {
            QCOMPARE(namesOf(d, 8), threeTimes(name));
            QCOMPARE(int(d.kitAttrList.at(8).kit_no), 8);
        } else {
            // A refused name leaves all three name lists as they were.
            QCOMPARE(namesOf(d, 8), threeTimes(QStringLiteral("Kit9")));
        }
        QCOMPARE(namesOf(d, 7), threeTimes(QStringLiteral("Kit8")));
        // An index past the last kit still returns Ok as the verdict;
        // renameTellsWhetherItChangedAnything shows that nothing changes for it.
        QCOMPARE(int(KitEdits::renameKit(d, 100, name)), int(KitNameRule::Verdict::Ok));
    }

    // A name passed back as every list already holds it is no edit.
    void renameTellsWhetherItChangedAnything_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("staleList");  // 0 none, 1 kit number, 2 main list, 3 chain list
        QTest::addColumn<bool>("changed");
        QTest::newRow("the kit's own name") << "Kit9" << 0 << false;
        QTest::newRow("a new name") << "Jazz 1" << 0 << true;
        // Names are compared case-sensitively, so "KIT9" counts as a change.
        QTest::newRow("another letter case") << "KIT9" << 0 << true;
        QTest::newRow("own name, stale kit number") << "Kit9" << 1 << true;
        QTest::newRow("own name, stale main list") << "Kit9" << 2 << true;
        QTest::newRow("own name, stale chain list") << "Kit9" << 3 << true;
        QTest::newRow("refused") << "bad!" << 0 << false;
    }
    void renameTellsWhetherItChangedAnything()
    {
        QFETCH(QString, name);
        QFETCH(int, staleList);
        QFETCH(bool, changed);
        KitDocumentData d = markedDocument();
        if (staleList == 1)
            d.kitAttrList[8].kit_no = 0;
        else if (staleList == 2)
            d.kitNameList[8] = QStringLiteral("Old");
        else if (staleList == 3)
            d.kitChainNameList[8] = QStringLiteral("Old");
        // result is first set to the opposite of the expected value, so the check fails if
        // renameKit never writes to it.
        bool result = !changed;
        KitEdits::renameKit(d, 8, name, &result);
        QCOMPARE(result, changed);
        // No kit: nothing changed.
        result = true;
        KitEdits::renameKit(d, 100, name, &result);
        QVERIFY(!result);
    }

    // Two kits are the same when every value is: each field of the records,
    // the name and the texts of the sounds.
    void sameKitComparesEveryValue_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("same");
        QTest::newRow("a copy") << 0 << true;
        QTest::newRow("the name") << 1 << false;
        QTest::newRow("kit volume") << 2 << false;
        QTest::newRow("kit tempo") << 3 << false;
        QTest::newRow("an effect parameter") << 4 << false;
        QTest::newRow("the work colour") << 5 << false;
        QTest::newRow("a reserved byte of the base") << 6 << false;
        QTest::newRow("a hi-hat layer") << 7 << false;
        QTest::newRow("a hi-hat sound's file") << 8 << false;
        QTest::newRow("the Active FX's last parameter") << 9 << false;
        QTest::newRow("the last input's last setting") << 10 << false;
        QTest::newRow("an input's sound name") << 11 << false;
        QTest::newRow("an input's sound index text") << 12 << false;
        QTest::newRow("the last reserved byte of the last input") << 13 << false;
        QTest::newRow("a value set to what it was") << 14 << true;
    }
    void sameKitComparesEveryValue()
    {
        QFETCH(int, change);
        QFETCH(bool, same);
        const KitDocumentData d = markedDocument();
        const soundKit& a = d.kitAttrList.at(4);
        // b starts as a copy of index 4 and then has one field changed, chosen by the row.
        soundKit b = a;
        switch (change) {
        case 1: b.kit_name += QLatin1Char('x'); break;
        case 2: ++b.kit_volume; break;
        case 3: ++b.kit_tempo; break;
        case 4: ++b.effect2_ctrl3; break;
        case 5: ++b.work_color; break;
        case 6: ++b.reserved[3]; break;
        case 7: ++b.pedalChunk.hh_layer5; break;
        case 8: b.pedalChunk.hh_wave4_file = QStringLiteral("/s/other.wav"); break;
        case 9: ++b.pedalChunk.active_effectCtrl3; break;
        case 10: ++b.kpadChunk[18].pad_fs_ctrl; break;
        case 11: b.kpadChunk[3].soundName1.clear(); break;
        case 12: b.kpadChunk[7].soundIndex0 += QLatin1Char('0'); break;
        // Many of these fields are not in settingsOf, such as reserved bytes, work_color and the
        // hi-hat files, so sameKit has to compare more fields than settingsOf prints.
        case 13: ++b.kpadChunk[18].reserved[32]; break;
        case 14: b.kit_volume = a.kit_volume; break;
        default: break;
        }
        QCOMPARE(KitEdits::sameKit(a, b), same);
        // Both argument orders are checked, so the comparison must give the same answer either way
        // round.
        QCOMPARE(KitEdits::sameKit(b, a), same);
    }

    void chainNamesReachTheKits()
    {
        KitDocumentData d = markedDocument();
        d.kitChainNameList[3] = QStringLiteral("Groove");
        d.kitChainNameList[4] = QStringLiteral("bad!");  // never stored
        // applyChainNames copies the chain page's names into the records and the main list; a name
        // the rules refuse leaves both at "Kit5".
        KitEdits::applyChainNames(d);
        QCOMPARE(namesOf(d, 3), threeTimes(QStringLiteral("Groove")));
        QCOMPARE(d.kitAttrList.at(4).kit_name, QStringLiteral("Kit5"));
        QCOMPARE(d.kitNameList.at(4), QStringLiteral("Kit5"));
    }

    void padMenuItems_data()
    {
        QTest::addColumn<int>("pad");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("soundA");
        QTest::addColumn<bool>("soundB");
        // The columns are the pad index, whether the pad may be copied (pads 0 to 8 only), and
        // whether layers A and B hold a sound.
        QTest::newRow("PAD1") << 0 << true << true << true;
        QTest::newRow("PAD2 empty") << 1 << true << false << false;
        QTest::newRow("PAD9") << 8 << true << true << true;
        QTest::newRow("TRIG3") << 11 << false << true << true;
        QTest::newRow("TRIG8") << 16 << false << true << true;
        QTest::newRow("FS1") << 17 << false << true << false;
        QTest::newRow("FS2") << 18 << false << true << false;
        QTest::newRow("past FS2") << 19 << false << false << false;
    }
    void padMenuItems()
    {
        QFETCH(int, pad);
        QFETCH(bool, copy);
        QFETCH(bool, soundA);
        QFETCH(bool, soundB);
        KitDocumentData d = markedDocument();
        // FS1 and FS2 carry a stray B name, which counts for nothing.
        d.kitAttrList[0].kpadChunk[17].soundName1 = QStringLiteral("stray");
        // Pad 1 is reset to a default-built setting, so neither layer reports a sound.
        d.kitAttrList[0].kpadChunk[1] = KIT_PAD_SETTING();
        QCOMPARE(KitEdits::canCopyPad(pad), copy);
        QCOMPARE(KitEdits::hasSound(d.kitAttrList.at(0), pad, 0), soundA);
        QCOMPARE(KitEdits::hasSound(d.kitAttrList.at(0), pad, 1), soundB);
        // Layer 2 never reports a sound, whatever the pad.
        QVERIFY(!KitEdits::hasSound(d.kitAttrList.at(0), pad, 2));
    }

    void padCopyKeepsEachInputsNumber()
    {
        KitDocumentData d = markedDocument();
        const KitDocumentData before = d;
        // The arguments are kit index, source pad and target pad.
        QVERIFY(KitEdits::copyPad(d, 9, 0, 4));  // kit 10, PAD1 to PAD5

        // The target becomes the source pad with only padNo changed to the target's own number.
        KIT_PAD_SETTING expected = before.kitAttrList.at(9).kpadChunk[0];
        expected.padNo = 4;
        QCOMPARE(padText(d.kitAttrList.at(9).kpadChunk[4]), padText(expected));
        QCOMPARE(int(d.kitAttrList.at(9).kpadChunk[4].padNo), 4);
        // Pad copy updates the panel's copy too, unlike clearPadLayer and clearKitSounds.
        QCOMPARE(int(d.kitPadList[9].at(4).padNo), 4);
        QCOMPARE(padText(d.kitPadList[9].at(4)), padText(expected));
        // The source and every other input and kit stay.
        for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
            if (p == 4)
                continue;
            QCOMPARE(padText(d.kitAttrList.at(9).kpadChunk[p]), padText(before.kitAttrList.at(9).kpadChunk[p]));
            QCOMPARE(padText(d.kitPadList[9].at(p)), padText(before.kitPadList[9].at(p)));
        }
        for (int k = 0; k < KITS; ++k) {
            if (k != 9)
                QCOMPARE(settingsOf(d, k), settingsOf(before, k));
        }
    }

    void padCopyOutsidePadsOneToNineChangesNothing_data()
    {
        QTest::addColumn<int>("kit");
        QTest::addColumn<int>("src");
        QTest::addColumn<int>("dst");
        QTest::addColumn<bool>("result");
        // A pad copied onto itself returns true with no change; any pad outside 0 to 8, at either
        // end, returns false.
        QTest::newRow("onto itself") << 3 << 2 << 2 << true;
        QTest::newRow("to TRIG1") << 3 << 0 << 9 << false;
        QTest::newRow("from TRIG1") << 3 << 9 << 0 << false;
        QTest::newRow("to FS2") << 3 << 0 << 18 << false;
        QTest::newRow("no kit") << 100 << 0 << 1 << false;
        QTest::newRow("pad -1") << 3 << -1 << 1 << false;
    }
    void padCopyOutsidePadsOneToNineChangesNothing()
    {
        QFETCH(int, kit);
        QFETCH(int, src);
        QFETCH(int, dst);
        QFETCH(bool, result);
        KitDocumentData d = markedDocument();
        const KitDocumentData before = d;
        QCOMPARE(KitEdits::copyPad(d, kit, src, dst), result);
        for (int k = 0; k < KITS; ++k)
            QCOMPARE(settingsOf(d, k), settingsOf(before, k));
    }

    void clearOneLayer_data()
    {
        QTest::addColumn<int>("pad");
        QTest::addColumn<int>("layer");
        QTest::addColumn<bool>("result");
        QTest::newRow("PAD1 A") << 0 << 0 << true;
        QTest::newRow("TRIG3 B") << 11 << 1 << true;
        QTest::newRow("FS1 A") << 17 << 0 << true;
        QTest::newRow("FS1 has no B") << 17 << 1 << false;
        QTest::newRow("FS2 has no B") << 18 << 1 << false;
        QTest::newRow("layer 2") << 0 << 2 << false;
        QTest::newRow("input 19") << 19 << 0 << false;
    }
    void clearOneLayer()
    {
        QFETCH(int, pad);
        QFETCH(int, layer);
        QFETCH(bool, result);
        KitDocumentData d = markedDocument();
        const KitDocumentData before = d;
        // The arguments are kit index 6, the pad and the layer (0 for A, 1 for B).
        QCOMPARE(KitEdits::clearPadLayer(d, 6, pad, layer), result);
        if (!result) {
            QCOMPARE(settingsOf(d, 6), settingsOf(before, 6));
            return;
        }
        KIT_PAD_SETTING expected = before.kitAttrList.at(6).kpadChunk[pad];
        if (layer == 0) {
            expected.soundName0.clear();
            expected.soundFile0.clear();
            // 0xFFFF marks a layer with no wave, the same value markedPad gives to FS1 and FS2's
            // missing B layer.
            expected.aWaveNo = 0xFFFF;
        } else {
            expected.soundName1.clear();
            expected.soundFile1.clear();
            expected.bWaveNo = 0xFFFF;
        }
        // The sound index text stays, and so does the panel's copy.
        QCOMPARE(padText(d.kitAttrList.at(6).kpadChunk[pad]), padText(expected));
        QCOMPARE(padText(d.kitPadList[6].at(pad)), padText(before.kitPadList[6].at(pad)));
        QVERIFY(!KitEdits::hasSound(d.kitAttrList.at(6), pad, layer));
    }

    void clearAllEmptiesTheSoundsOfEveryInput()
    {
        KitDocumentData d = markedDocument();
        const KitDocumentData before = d;
        // All sound texts and both wave numbers of every input of kit index 41 are cleared.
        QVERIFY(KitEdits::clearKitSounds(d, 41));
        const soundKit& kit = d.kitAttrList.at(41);
        for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
            KIT_PAD_SETTING expected = before.kitAttrList.at(41).kpadChunk[p];
            expected.soundIndex0.clear();
            expected.soundName0.clear();
            expected.soundFile0.clear();
            expected.soundIndex1.clear();
            expected.soundName1.clear();
            expected.soundFile1.clear();
            expected.aWaveNo = 0xFFFF;
            expected.bWaveNo = 0xFFFF;
            QCOMPARE(padText(kit.kpadChunk[p]), padText(expected));
            // padNo is left alone, so each input keeps its own number.
            QCOMPARE(int(kit.kpadChunk[p].padNo), p);
            // The panel's copy stays.
            QCOMPARE(padText(d.kitPadList[41].at(p)), padText(before.kitPadList[41].at(p)));
        }
        // The hi-hat sounds stay.
        QCOMPARE(kit.pedalChunk.hh_wave3_name, QStringLiteral("HH41"));
        for (int k = 0; k < KITS; ++k) {
            if (k != 41)
                QCOMPARE(settingsOf(d, k), settingsOf(before, k));
        }
        // Indexes outside 0 to 99 return false.
        QVERIFY(!KitEdits::clearKitSounds(d, 100));
        QVERIFY(!KitEdits::clearKitSounds(d, -1));
    }

    void hiHatClearEmptiesTheFiveSlotsOfOneKit()
    {
        KitDocumentData d = markedDocument();
        KitModel::PEDAL_SETTING& h = d.kitAttrList[6].pedalChunk;
        // These are set before the snapshot, so before holds them and the clear is checked on
        // slots that held text.
        h.hh_wave1_name = QStringLiteral("Open B");
        h.hh_wave1_file = QStringLiteral("/s/ob.wav");
        h.hh_wave5_file = QStringLiteral("/s/p.wav");
        h.hh_layer2 = 70;
        const KitDocumentData before = d;

        // The names, files and wave numbers of the five hi-hat slots are cleared; the layers and
        // pedal_contrl stay.
        QVERIFY(KitEdits::clearHiHatSounds(d, 6));

        const KitModel::PEDAL_SETTING& c = d.kitAttrList.at(6).pedalChunk;
        for (const QString* t : {&c.hh_wave1_name, &c.hh_wave2_name, &c.hh_wave3_name, &c.hh_wave4_name,
                                 &c.hh_wave5_name, &c.hh_wave1_file, &c.hh_wave2_file, &c.hh_wave3_file,
                                 &c.hh_wave4_file, &c.hh_wave5_file})
            QVERIFY(t->isEmpty());
        for (quint16 n : {c.hh_wave1_no, c.hh_wave2_no, c.hh_wave3_no, c.hh_wave4_no, c.hh_wave5_no})
            QCOMPARE(n, quint16(0xFFFF));
        QCOMPARE(int(c.hh_layer1), int(before.kitAttrList.at(6).pedalChunk.hh_layer1));
        QCOMPARE(int(c.hh_layer2), 70);
        QCOMPARE(int(c.pedal_contrl), int(before.kitAttrList.at(6).pedalChunk.pedal_contrl));
        for (int k = 0; k < KITS; ++k) {
            if (k != 6)
                QCOMPARE(settingsOf(d, k), settingsOf(before, k));
        }
        // An index past the last kit returns false.
        QVERIFY(!KitEdits::clearHiHatSounds(d, 100));
    }
};

QTEST_GUILESS_MAIN(TestKitEdits)
#include "tst_kitedits.moc"
