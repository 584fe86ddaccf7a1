// The kit chains as the kit chain page edits them: ON and OFF, confirm,
// clear, the step texts, steps following moved kits, and renames in the
// page's kit list.
#include "model/kitchains.h"

#include <QtTest>

using KitChains::KIT_CHAIN;
using Verdict = KitNameRule::Verdict;

// Lets QVector<int> serve as a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Which records are ON, as a list of record numbers.
QVector<int> chainsOn(const QVector<KIT_CHAIN>& chains)
{
    QVector<int> on;
    for (int n = 0; n < chains.size(); ++n) {
        if (chains.at(n).isChainOpen)
            on.append(n);
    }
    return on;
}

// The 20 steps of row r of record n.
QVector<int> steps(const KIT_CHAIN& record, int r)
{
    QVector<int> s;
    for (int j = 0; j < KitChains::STEP_COUNT; ++j)
        s.append(record.curKitChain[r][j]);
    return s;
}

// Every byte of the records, to see that an operation changed nothing else.
QByteArray bytes(const QVector<KIT_CHAIN>& chains)
{
    // Reads the records as raw memory, so two lists compare equal only when every byte of every
    // record matches.
    return QByteArray(reinterpret_cast<const char*>(chains.constData()), int(chains.size() * sizeof(KIT_CHAIN)));
}

// Kit k's name sits at index k - 1, so hundredNames()[6] is Kit7.
QVector<QString> hundredNames()
{
    QVector<QString> names;
    for (int k = 1; k <= 100; ++k)
        names.append(QStringLiteral("Kit%1").arg(k));
    return names;
}

} // namespace

class TestKitChains : public QObject {
    Q_OBJECT

private slots:
    // A fresh list has nine records, each numbered by its index, OFF, with kit_chain 0 and all
    // nine rows of twenty steps empty. chainOn reports 0 while no record is ON.
    void freshChains()
    {
        const QVector<KIT_CHAIN> chains = KitChains::makeChains();
        QCOMPARE(chains.size(), 9);
        for (int n = 0; n < 9; ++n) {
            QCOMPARE(int(chains.at(n).kit_chain_No), n);
            QCOMPARE(int(chains.at(n).isChainOpen), 0);
            QCOMPARE(int(chains.at(n).kit_chain), 0);
            for (int r = 0; r < 9; ++r)
                QCOMPARE(steps(chains.at(n), r), QVector<int>(20, 0));
        }
        QCOMPARE(KitChains::chainOn(chains), 0);
    }

    // Each row fills steps of chain 3 and expects kit_chain to become the index of the first
    // filled step: with steps 5 and 8 filled it becomes 5. With no step filled, the old kit_chain
    // stays.
    void confirmOnSetsFirstFilledStep_data()
    {
        QTest::addColumn<QVector<int>>("filled");  // step, kit, step, kit ...
        QTest::addColumn<int>("kitChainBefore");
        QTest::addColumn<int>("kitChain");
        QTest::newRow("first step") << QVector<int>{0, 3, 1, 4} << 9 << 0;
        QTest::newRow("steps 0 to 4 empty, step 5 kit 12") << QVector<int>{5, 12, 8, 1} << 0 << 5;
        QTest::newRow("last step only") << QVector<int>{19, 100} << 0 << 19;
        QTest::newRow("empty chain keeps its kit_chain") << QVector<int>{} << 7 << 7;
    }
    void confirmOnSetsFirstFilledStep()
    {
        QFETCH(QVector<int>, filled);
        QFETCH(int, kitChainBefore);
        QFETCH(int, kitChain);
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        chains[3].kit_chain = quint8(kitChainBefore);
        // Reads filled as step, kit pairs; an odd trailing entry would be skipped.
        for (int i = 0; i + 1 < filled.size(); i += 2)
            QVERIFY(KitChains::setStep(chains, 3, filled.at(i), filled.at(i + 1)));
        // Another chain was ON before.
        chains[6].isChainOpen = 1;
        chains[6].kit_chain = 4;

        // Confirming ON leaves chain 3 as the only record ON and switches record 6 off.
        KitChains::confirm(chains, 3, true);
        QCOMPARE(chainsOn(chains), QVector<int>{3});
        QCOMPARE(int(chains.at(3).kit_chain), kitChain);
        QCOMPARE(int(chains.at(6).kit_chain), 4);  // only the chain ON is fixed
        QCOMPARE(KitChains::chainOn(chains), 3);
    }

    // Confirming OFF switches every record off, zeroes every kit_chain and numbers the records
    // anew by index, whichever chain is shown. The steps themselves are kept.
    void confirmOffSwitchesEveryRecordOff()
    {
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        for (int n = 0; n < 9; ++n) {
            chains[n].kit_chain = quint8(n + 1);
            chains[n].kit_chain_No = quint8(8 - n);  // numbered anew by the confirm
        }
        chains[2].isChainOpen = 1;
        KitChains::setStep(chains, 2, 0, 5);
        KitChains::confirm(chains, 2, false);
        for (int n = 0; n < 9; ++n) {
            QCOMPARE(int(chains.at(n).isChainOpen), 0);
            QCOMPARE(int(chains.at(n).kit_chain), 0);
            QCOMPARE(int(chains.at(n).kit_chain_No), n);
        }
        QCOMPARE(KitChains::stepKit(chains, 2, 0), 5);  // the steps stay
    }

    void switchingChainWhileOnSwitchesItOnAtOnce()
    {
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        KitChains::setStep(chains, 4, 2, 9);
        // Chain 4's only step is step 2, so its kit_chain becomes 2 once it is confirmed below.
        KitChains::confirm(chains, 3, true);
        chains[3].kit_chain = 1;

        // The chain number changes with ON selected: chain 4 is ON, but its
        // kit_chain follows only at the next confirm.
        KitChains::showChain(chains, 4, true);
        QCOMPARE(chainsOn(chains), QVector<int>{4});
        QCOMPARE(int(chains.at(4).kit_chain), 0);
        KitChains::confirm(chains, 4, true);
        QCOMPARE(int(chains.at(4).kit_chain), 2);

        // With OFF selected every record is OFF.
        KitChains::showChain(chains, 5, false);
        QVERIFY(chainsOn(chains).isEmpty());
    }

    // Records 0 and 7 start ON. Switching a chain on leaves only that chain ON, while chain 0 or 9
    // leaves every record OFF.
    void onAndOffButtons_data()
    {
        QTest::addColumn<int>("chain");
        QTest::addColumn<QVector<int>>("on");
        QTest::newRow("chain 1") << 1 << QVector<int>{1};
        QTest::newRow("chain 8") << 8 << QVector<int>{8};
        QTest::newRow("chain 0 is never switched on") << 0 << QVector<int>{};
        QTest::newRow("chain 9 does not exist") << 9 << QVector<int>{};
    }
    void onAndOffButtons()
    {
        QFETCH(int, chain);
        QFETCH(QVector<int>, on);
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        chains[0].isChainOpen = 1;
        chains[7].isChainOpen = 1;
        KitChains::switchOn(chains, chain);
        QCOMPARE(chainsOn(chains), on);
        // switchOff turns every record off, whichever was ON.
        KitChains::switchOff(chains);
        QVERIFY(chainsOn(chains).isEmpty());
    }

    // Record 0's row 0 holds 1 to 20 and row 1 holds 7. Showing chain 0 with ON empties only row
    // 0, switches no chain on or off, and leaves chain 1's step alone.
    void chainZeroClearsRowZeroOnly()
    {
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        for (int j = 0; j < 20; ++j) {
            chains[0].curKitChain[0][j] = quint8(j + 1);
            chains[0].curKitChain[1][j] = 7;
        }
        chains[2].isChainOpen = 1;
        KitChains::setStep(chains, 1, 0, 3);

        KitChains::showChain(chains, 0, true);
        QCOMPARE(steps(chains.at(0), 0), QVector<int>(20, 0));
        QCOMPARE(steps(chains.at(0), 1), QVector<int>(20, 7));
        QCOMPARE(KitChains::stepKit(chains, 1, 0), 3);
        QCOMPARE(chainsOn(chains), QVector<int>{2});
        // Chain 0 never yields a step name, whatever its steps hold.
        for (int j = 0; j < 20; ++j)
            QVERIFY(KitChains::stepName(chains, hundredNames(), 0, j).isEmpty());
    }

    void clearEmptiesTheShownChain()
    {
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        for (int n = 1; n <= 8; ++n) {
            for (int j = 0; j < 20; ++j)
                KitChains::setStep(chains, n, j, n * 10 + j);
        }
        // A value in record 0's row 0 shows that clearing chain 5 leaves chain 0's row alone.
        chains[0].curKitChain[0][3] = 44;
        QVector<KIT_CHAIN> expected = chains;
        std::fill_n(expected[5].curKitChain[5], 20, quint8(0));

        QVERIFY(KitChains::clearChain(chains, 5));
        QCOMPARE(bytes(chains), bytes(expected));

        // Chains 0 and 9 cannot be cleared: false is returned and no byte changes.
        QVERIFY(!KitChains::clearChain(chains, 0));
        QVERIFY(!KitChains::clearChain(chains, 9));
        QCOMPARE(bytes(chains), bytes(expected));
    }

    // Kit k's text is names[k - 1]. Kit 0 marks an empty step, kit 3 loses its name below, 101
    // lies past the list, and chain 0 gives no text at all.
    void stepText_data()
    {
        QTest::addColumn<int>("chain");
        QTest::addColumn<int>("kit");
        QTest::addColumn<QString>("text");
        QTest::newRow("named kit") << 2 << 7 << "Kit7";
        QTest::newRow("kit 100") << 8 << 100 << "Kit100";
        QTest::newRow("empty step") << 2 << 0 << "";
        QTest::newRow("kit without a name") << 2 << 3 << "";
        QTest::newRow("kit beyond the list") << 2 << 101 << "";
        QTest::newRow("chain 0") << 0 << 7 << "";
    }
    void stepText()
    {
        QFETCH(int, chain);
        QFETCH(int, kit);
        QFETCH(QString, text);
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        // Writes step 4 into the record's own row, the row its chain number selects.
        chains[chain].curKitChain[chain][4] = quint8(kit);
        QVector<QString> names = hundredNames();
        names[2].clear();
        QCOMPARE(KitChains::stepName(chains, names, chain, 4), text);
        // Step indices outside 0 to 19 give no text.
        QVERIFY(KitChains::stepName(chains, names, chain, 20).isEmpty());
        QVERIFY(KitChains::stepName(chains, names, chain, -1).isEmpty());
    }

    // setStep takes chains 1 to 8, steps 0 to 19 and kits 1 to 100. Anything else is refused and
    // leaves every byte as it was.
    void setStepRefusesWhatNamesNoStep_data()
    {
        QTest::addColumn<int>("chain");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("kit");
        QTest::addColumn<bool>("stored");
        QTest::newRow("chain 1, step 0, kit 1") << 1 << 0 << 1 << true;
        QTest::newRow("chain 8, step 19, kit 100") << 8 << 19 << 100 << true;
        QTest::newRow("chain 0") << 0 << 0 << 1 << false;
        QTest::newRow("chain 9") << 9 << 0 << 1 << false;
        QTest::newRow("step 20") << 1 << 20 << 1 << false;
        QTest::newRow("kit 0") << 1 << 0 << 0 << false;
        QTest::newRow("kit 101") << 1 << 0 << 101 << false;
    }
    void setStepRefusesWhatNamesNoStep()
    {
        QFETCH(int, chain);
        QFETCH(int, step);
        QFETCH(int, kit);
        QFETCH(bool, stored);
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        const QByteArray before = bytes(chains);
        QCOMPARE(KitChains::setStep(chains, chain, step, kit), stored);
        if (stored)
            QCOMPARE(KitChains::stepKit(chains, chain, step), kit);
        else
            QCOMPARE(bytes(chains), before);
    }

    // exchangeKits swaps kit numbers a and b in the chains' steps.
    void stepsFollowMovedKits_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::newRow("kit 5 up") << 5 << 4;
        QTest::newRow("kit 5 down") << 5 << 6;
        QTest::newRow("kit 99 down") << 99 << 100;
    }
    void stepsFollowMovedKits()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        // Every chain holds a, b, a kit between and beyond, and a number past
        // the 100 kits; row 0 and the rows a record does not use too.
        const int kits[] = {a, b, 1, 100, 0, 150, a};
        // Record n gets the kits in its own row n and in row (n + 1) % 9, so record 8 also writes
        // row 0 and record 0 also writes row 1.
        for (int n = 0; n <= 8; ++n) {
            for (int j = 0; j < 7; ++j) {
                chains[n].curKitChain[n][j] = quint8(kits[j]);
                chains[n].curKitChain[(n + 1) % 9][j] = quint8(kits[j]);
            }
        }
        const QVector<KIT_CHAIN> before = chains;

        // With a = 5 and b = 4, the row 5, 4, 1, 100, 0, 150, 5 should become 4, 5, 1, 100, 0, 0,
        // 4: kits past the count of 100 are cleared and 0 stays empty.
        KitChains::exchangeKits(chains, a, b, 100);

        auto moved = [a, b](int k) { return k == a ? b : k == b ? a : k > 100 ? 0 : k; };
        for (int n = 1; n <= 8; ++n) {
            for (int j = 0; j < 7; ++j)
                QCOMPARE(KitChains::stepKit(chains, n, j), moved(kits[j]));
            // Only row n of record n carries steps.
            QCOMPARE(steps(chains.at(n), (n + 1) % 9), steps(before.at(n), (n + 1) % 9));
        }
        // Row 0 keeps its numbers.
        QCOMPARE(steps(chains.at(0), 0), steps(before.at(0), 0));
    }

    // usesKit looks only at row n of record n, including row 0 of record 0. So 56 in record 4's
    // row 5 does not count, and kit 0 never counts as used.
    void usesKitLooksAtEveryChainsOwnRow()
    {
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        chains[0].curKitChain[0][19] = 12;
        chains[4].curKitChain[4][0] = 34;
        chains[4].curKitChain[5][0] = 56;  // not record 4's row
        QVERIFY(KitChains::usesKit(chains, 12));
        QVERIFY(KitChains::usesKit(chains, 34));
        QVERIFY(!KitChains::usesKit(chains, 56));
        QVERIFY(!KitChains::usesKit(chains, 0));
    }

    // Row r of record n in the source holds 10n + r, so each record's own row holds 11n and every
    // other row holds a different value.
    void takeChainsCopiesEachRecordsOwnRow()
    {
        QVector<KIT_CHAIN> from = KitChains::makeChains();
        for (int n = 0; n < 9; ++n) {
            from[n].kit_chain = quint8(n + 2);
            for (int r = 0; r < 9; ++r)
                std::fill_n(from[n].curKitChain[r], 20, quint8(10 * n + r));
        }
        from[6].isChainOpen = 1;
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        // takeChains copies kit_chain, the ON state and each record's own row, keeps kit_chain_No
        // as the index, and returns whether anything changed.
        QVERIFY(KitChains::takeChains(chains, from));
        QCOMPARE(KitChains::chainOn(chains), 6);
        // The same records again change nothing; nor do rows a record does
        // not take.
        QVERIFY(!KitChains::takeChains(chains, from));
        QVERIFY(!KitChains::takeChains(chains, chains));
        // Row 4 is not record 3's own row, so changing it is ignored and nothing changes.
        from[3].curKitChain[4][0] = 99;
        QVERIFY(!KitChains::takeChains(chains, from));
        from[3].curKitChain[3][19] = 99;
        QVERIFY(KitChains::takeChains(chains, from));
        QCOMPARE(int(chains.at(3).curKitChain[3][19]), 99);
        // Back to 33, which is 11 × 3, so the loop below sees the same pattern in every record.
        from[3].curKitChain[3][19] = 33;
        QVERIFY(KitChains::takeChains(chains, from));
        for (int n = 0; n < 9; ++n) {
            QCOMPARE(int(chains.at(n).kit_chain), n + 2);
            QCOMPARE(int(chains.at(n).kit_chain_No), n);
            for (int r = 0; r < 9; ++r)
                QCOMPARE(steps(chains.at(n), r), QVector<int>(20, r == n ? 11 * n : 0));
        }
        // A shorter list leaves the other records alone.
        QVector<KIT_CHAIN> two = from.mid(0, 2);
        QVector<KIT_CHAIN> mixed = KitChains::makeChains();
        // Only the first two records are taken: record 1 gets kit_chain 3 (1 + 2) and record 2
        // keeps 0.
        KitChains::takeChains(mixed, two);
        QCOMPARE(int(mixed.at(1).kit_chain), 3);
        QCOMPARE(int(mixed.at(2).kit_chain), 0);
    }

    // Names of up to ten characters pass. Empty is Blank, a leading blank or only blanks is
    // BadCharacters, and eleven characters is TooLong.
    void renameInTheKitList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("verdict");
        QTest::newRow("valid") << "Rock 2" << int(Verdict::Ok);
        QTest::newRow("ten characters") << "ABCDEFGHIJ" << int(Verdict::Ok);
        QTest::newRow("empty") << "" << int(Verdict::Blank);
        QTest::newRow("leading blank") << " Rock" << int(Verdict::BadCharacters);
        QTest::newRow("only blanks") << "   " << int(Verdict::BadCharacters);
        QTest::newRow("eleven characters") << "ABCDEFGHIJK" << int(Verdict::TooLong);
    }
    void renameInTheKitList()
    {
        QFETCH(QString, name);
        QFETCH(int, verdict);
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        // Kit 8 (list index 7) is used in chain 2, step 6, so renaming it changes a shown step.
        KitChains::setStep(chains, 2, 6, 8);
        QVector<QString> names = hundredNames();
        names[7] = QStringLiteral("Pending");  // renamed in the list, not yet in the kit

        const KitChains::Rename r = KitChains::renameKit(chains, names, 7, name);
        QCOMPARE(int(r.verdict), verdict);
        QCOMPARE(r.accepted, verdict == int(Verdict::Ok));
        // An accepted name goes into the list. A refused one leaves the pending entry in place and
        // hands it back as the text to restore, not Kit8, along with a non-empty message.
        if (r.accepted) {
            QCOMPARE(names.at(7), name);
            QVERIFY(r.shownInSteps);
        } else {
            QCOMPARE(names.at(7), QStringLiteral("Pending"));
            QCOMPARE(r.restore, QStringLiteral("Pending"));
            QVERIFY(!KitNameRule::message(r.verdict).isEmpty());
        }
        // The neighbouring entry is never touched.
        QCOMPARE(names.at(6), QStringLiteral("Kit7"));
    }

    void renameOfAKitInNoStep()
    {
        QVector<KIT_CHAIN> chains = KitChains::makeChains();
        QVector<QString> names = hundredNames();
        // Kit 1 (index 0) is in no step, so the rename is accepted without touching any step text.
        const KitChains::Rename r = KitChains::renameKit(chains, names, 0, QStringLiteral("Solo"));
        QVERIFY(r.accepted);
        QVERIFY(!r.shownInSteps);
        QCOMPARE(names.at(0), QStringLiteral("Solo"));

        // Index 100 lies past the hundred names: the rename is refused even though the name itself
        // passes the rule, and the list does not grow.
        const KitChains::Rename outside = KitChains::renameKit(chains, names, 100, QStringLiteral("Solo"));
        QVERIFY(!outside.accepted);
        QCOMPARE(int(outside.verdict), int(Verdict::Ok));
        QCOMPARE(names.size(), 100);
    }
};

QTEST_GUILESS_MAIN(TestKitChains)
#include "tst_kitchains.moc"
