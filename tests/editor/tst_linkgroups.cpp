// Link groups: storing, the refusal of equal inputs, group and kit changes.
#include "editorfixture.h"
#include "editortests.h"

#include "tests/support/scripteddialogs.h"

#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

class TestLinkGroups : public QObject {
    Q_OBJECT

private slots:
    void newKitGroupsOff()
    {
        EditorFixture f;
        // Each of the 100 kits has 5 link groups, all with the pair 0 and 0, and the selectors
        // show group 0 as OFF.
        for (int k = 0; k < 100; ++k) {
            QCOMPARE(f.doc.kitLinkList[k].size(), 5);
            for (const auto& g : f.doc.kitLinkList[k])
                QVERIFY(g.link_pad1 == 0 && g.link_pad2 == 0);
        }
        QCOMPARE(f.w.links.group->currentIndex(), 0);
        QCOMPARE(f.w.links.first->currentText(), QStringLiteral("OFF"));
    }

    // Equal inputs other than OFF: the message, and the selector just
    // changed falls back to OFF; the other keeps its input.
    void refusal_data()
    {
        // firstChanged picks which selector makes the duplicate; the expected message names that
        // selector's link first.
        QTest::addColumn<bool>("firstChanged");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << true
                               << "Except for the option 'OFF', the link1 parameter must not be the same as the "
                                  "link2 parameter.";
        QTest::newRow("second") << false
                                << "Except for the option 'OFF', the link2 parameter must not be the same as the "
                                   "link1 parameter.";
    }
    void refusal()
    {
        QFETCH(bool, firstChanged);
        QFETCH(QString, text);
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        QComboBox* changed = firstChanged ? f.w.links.first : f.w.links.second;
        QComboBox* other = firstChanged ? f.w.links.second : f.w.links.first;
        // The other selector is set first, so the changed one creates the duplicate and is the one
        // reset to OFF.
        other->setCurrentText("PAD2");
        changed->setCurrentText("PAD2");
        QCOMPARE(dialogs.shown(), QStringList{"Warning|" + text});
        QCOMPARE(changed->currentText(), QStringLiteral("OFF"));
        QCOMPARE(other->currentText(), QStringLiteral("PAD2"));
        // Group 0 keeps the other input as pad 2 and the reset one as 0; pad_link2 reads 2 only
        // when the second selector held PAD2, so it stores group 0's second input.
        const auto g = f.doc.kitLinkList[0][0];
        QCOMPARE(firstChanged ? g.link_pad1 : g.link_pad2, quint8(0));
        QCOMPARE(firstChanged ? g.link_pad2 : g.link_pad1, quint8(2));
        QCOMPARE(f.doc.kitAttrList[0].pad_link2, quint8(firstChanged ? 2 : 0));
    }

    void groupsStoredAndShown()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        // Group 0 gets PAD1 and Trig3; group 2 then shows OFF, PAD9 is set there, and returning to
        // group 0 shows its own pair again.
        f.w.links.first->setCurrentText("PAD1");
        f.w.links.second->setCurrentText("Trig3");
        f.w.links.group->setCurrentIndex(2);
        QCOMPARE(f.w.links.first->currentText(), QStringLiteral("OFF"));
        f.w.links.first->setCurrentText("PAD9");
        f.w.links.group->setCurrentIndex(0);
        QCOMPARE(f.w.links.first->currentText(), QStringLiteral("PAD1"));
        QCOMPARE(f.w.links.second->currentText(), QStringLiteral("Trig3"));
        const KitModel::soundKit& k = f.doc.kitAttrList[0];
        // Group 0's pair lands in pad_link1 and pad_link2, with Trig3 stored as 12, and group 2's
        // first input lands in the pedal chunk's pad_link3_1.
        QCOMPARE(k.pad_link1, quint8(1));
        QCOMPARE(k.pad_link2, quint8(12));
        QCOMPARE(k.pedalChunk.pad_link3_1, quint8(9));
        // OFF twice is accepted.
        f.w.links.first->setCurrentText("OFF");
        f.w.links.second->setCurrentText("OFF");
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A kit switch shows the selected group of the next kit without any
    // warning, even when that kit's pair holds one input twice.
    void kitSwitchShowsGroupQuietly()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        f.w.links.group->setCurrentIndex(1);
        // Kit 2's group 1 holds pad 3 twice, in both the link list and the pedal fields, an equal
        // pair the selectors would refuse if it were entered.
        f.doc.kitLinkList[1][1] = {3, 3};
        f.doc.kitAttrList[1].pedalChunk.pad_link2_1 = 3;
        f.doc.kitAttrList[1].pedalChunk.pad_link2_2 = 3;
        f.w.page.kitNo->setValue(2);
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.w.links.group->currentIndex(), 1);
        QCOMPARE(f.w.links.first->currentText(), QStringLiteral("PAD3"));
        QCOMPARE(f.w.links.second->currentText(), QStringLiteral("PAD3"));
        // Switching back to kit 1 commits kit 2, and its equal pair is kept as stored.
        f.w.page.kitNo->setValue(1);
        QCOMPARE(f.doc.kitAttrList[1].pedalChunk.pad_link2_1, quint8(3));
        QCOMPARE(f.doc.kitAttrList[1].pedalChunk.pad_link2_2, quint8(3));
    }
};

ZQE_EDITOR_TEST(TestLinkGroups);
#include "tst_linkgroups.moc"
