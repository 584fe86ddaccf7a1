// The kit chain page: the fresh page, building a chain and switching it ON
// and OFF, confirming, clearing, renaming kits in the list (with the three
// messages), moving kits with their steps renumbered, a loaded file's
// chains and the drag data of a kit row.
#include "editorfixture.h"
#include "editortests.h"

#include "editor/kitselection.h"
#include "tests/support/scripteddialogs.h"

#include <QGroupBox>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {

// Names every kit "Kit N" with N counting from 1 in all three name lists, then resets the kit
// views, so a step that holds kit 17 shows "Kit 17".
void nameKits(KitDocument& doc)
{
    for (int k = 0; k < doc.kitAttrList.size(); ++k) {
        const QString name = QStringLiteral("Kit %1").arg(k + 1);
        doc.kitAttrList[k].kit_name = name;
        doc.kitNameList[k] = name;
        doc.kitChainNameList[k] = name;
    }
    doc.notifyKitsReset();
}

// Reads every step of one chain through stepKit; the tests compare against 20 zeros, which is the
// length this gives.
QVector<int> stepsOf(const KitDocument& doc, int chain)
{
    QVector<int> out;
    for (int s = 0; s < KitChains::STEP_COUNT; ++s)
        out << KitChains::stepKit(doc.kitChainList, chain, s);
    return out;
}

// The ON flag of each chain in list order; the tests expect nine entries with at most one of them
// set.
QVector<int> openFlags(const KitDocument& doc)
{
    QVector<int> out;
    for (const KitChains::KIT_CHAIN& c : doc.kitChainList)
        out << c.isChainOpen;
    return out;
}

} // namespace

class TestKitChainPage : public QObject {
    Q_OBJECT

private slots:
    void freshPage()
    {
        EditorFixture f;
        QCOMPARE(f.c.chainNo->value(), 1);
        QVERIFY(f.c.off->isChecked());
        QVERIFY(!f.c.on->isChecked());
        for (QLabel* l : f.c.stepLabel)
            QCOMPARE(l->text(), QString());
        // Nine chains, each numbered by its position from 0 to 8.
        QCOMPARE(f.doc.kitChainList.size(), 9);
        for (int n = 0; n < 9; ++n)
            QCOMPARE(int(f.doc.kitChainList[n].kit_chain_No), n);
        QCOMPARE(f.doc.kitChainNameList, f.doc.kitNameList);
        QStandardItemModel* model = f.chains->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kit No."));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QStandardItem* group = f.chains->groupItem();
        QCOMPARE(group->text(), QStringLiteral("Kit List"));
        QVERIFY(!group->isEditable());
        // One row per kit, 100 rows, whose number column counts from 1; only the name column can
        // be edited, and an unnamed kit shows "New Kit".
        QCOMPARE(group->rowCount(), 100);
        QCOMPARE(group->child(99, 0)->text(), QStringLiteral("100"));
        QVERIFY(!group->child(0, 0)->isEditable());
        QVERIFY(group->child(0, 1)->isEditable());
        QCOMPARE(group->child(41, 1)->text(), QStringLiteral("New Kit"));
        // An empty string means the page's views all agree with the document.
        QCOMPARE(f.viewsDisagree(), QString());
    }

    // ON with chain 3, confirmed: the only chain ON, its first filled step
    // recorded; the steps show the kits' names.
    void buildAndConfirm()
    {
        EditorFixture f;
        nameKits(f.doc);
        // Chain 3 gets kits 17, 18 and 31 at steps 5, 6 and 19 (12 plus the step), and chain 1
        // gets kit 2 at step 0.
        for (int s : {5, 6, 19})
            QVERIFY(KitChains::setStep(f.doc.kitChainList, 3, s, 12 + s));
        QVERIFY(KitChains::setStep(f.doc.kitChainList, 1, 0, 2));
        // ON while chain 1 is shown opens chain 1 alone; changing the chain number moves the flag
        // to chain 3.
        f.c.on->click();
        QCOMPARE(openFlags(f.doc), (QVector<int>{0, 1, 0, 0, 0, 0, 0, 0, 0}));
        f.c.chainNo->setValue(3);
        QCOMPARE(openFlags(f.doc), (QVector<int>{0, 0, 0, 1, 0, 0, 0, 0, 0}));
        QCOMPARE(f.c.stepLabel[5]->text(), QStringLiteral("Kit 17"));
        QCOMPARE(f.c.stepLabel[19]->text(), QStringLiteral("Kit 31"));
        QCOMPARE(f.c.stepLabel[0]->text(), QString());
        // kit_chain follows at the confirm only.
        QCOMPARE(int(f.doc.kitChainList[3].kit_chain), 0);
        f.chains->confirm();
        // The confirm records 5, the first filled step of chain 3, because steps 0 to 4 are empty.
        QCOMPARE(int(f.doc.kitChainList[3].kit_chain), 5);
        QCOMPARE(openFlags(f.doc), (QVector<int>{0, 0, 0, 1, 0, 0, 0, 0, 0}));
        for (int n = 0; n < 9; ++n)
            QCOMPARE(int(f.doc.kitChainList[n].kit_chain_No), n);
        QCOMPARE(f.viewsDisagree(), QString());

        // OFF and confirm: nothing ON, no first step.
        f.c.off->click();
        // OFF clears every flag at once; the next confirm sets kit_chain back to 0 but keeps the
        // steps, so step 19 still holds 31.
        QCOMPARE(openFlags(f.doc), QVector<int>(9, 0));
        f.chains->confirm();
        QCOMPARE(int(f.doc.kitChainList[3].kit_chain), 0);
        QCOMPARE(stepsOf(f.doc, 3)[19], 31);
    }

    void clearEmptiesTheShownChainOnly()
    {
        EditorFixture f;
        // Kit 9 sits at step 4 of chains 2 and 5; it has no name, so its label shows "New Kit".
        QVERIFY(KitChains::setStep(f.doc.kitChainList, 2, 4, 9));
        QVERIFY(KitChains::setStep(f.doc.kitChainList, 5, 4, 9));
        f.c.chainNo->setValue(2);
        QCOMPARE(f.c.stepLabel[4]->text(), QStringLiteral("New Kit"));
        // Clear empties only the shown chain, 2; chain 5 keeps its step.
        f.chains->clearSteps();
        QCOMPARE(stepsOf(f.doc, 2), QVector<int>(20, 0));
        QCOMPARE(stepsOf(f.doc, 5)[4], 9);
        QCOMPARE(f.c.stepLabel[4]->text(), QString());
    }

    void moveRenumbersSteps_data()
    {
        // The target is the row above for Up and the row below for Down, including the moves into
        // rows 0 and 99 at the ends.
        QTest::addColumn<int>("kit");   // kit index moved
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("to");
        QTest::newRow("kit 5 up") << 4 << true << 3;
        QTest::newRow("kit 5 down") << 4 << false << 5;
        QTest::newRow("kit 2 up") << 1 << true << 0;
        QTest::newRow("kit 99 down") << 98 << false << 99;
    }

    void moveRenumbersSteps()
    {
        QFETCH(int, kit);
        QFETCH(bool, up);
        QFETCH(int, to);
        EditorFixture f;
        nameKits(f.doc);
        // Marks on the moved kit (volume 77, a link value and a kit index of 0) let the test check
        // that everything of the kit follows it.
        f.doc.kitAttrList[kit].kit_volume = 77;
        f.doc.kitLinkList[kit][2].link_pad1 = 4;
        f.doc.kitIndexList[kit] = 0;
        // a and b are the numbers, counting from 1, of the moved kit and of the neighbour it swaps
        // with.
        const int a = kit + 1;
        const int b = to + 1;
        // Each chain writes its steps into curKitChain row equal to its own number, so chain 0
        // uses row 0 and chain 8 row 8.
        for (int chain : {0, 1, 8}) {
            KitChains::KIT_CHAIN& c = f.doc.kitChainList[chain];
            c.curKitChain[chain][0] = quint8(a);
            c.curKitChain[chain][1] = quint8(b);
            c.curKitChain[chain][2] = 50;
        }
        f.c.chainNo->setValue(8);
        QCOMPARE(f.c.stepLabel[0]->text(), QStringLiteral("Kit %1").arg(a));
        QSignalSpy moved(f.chains.data(), &KitChainPageController::kitMoved);
        f.selectListKit(kit);
        QVERIFY(f.chains->moveKit(up ? KitEdits::Direction::Up : KitEdits::Direction::Down));
        QCOMPARE(moved.count(), 1);
        // kitMoved carries the old and new kit index, for example 4 and 3 for kit 5 moved up.
        QCOMPARE(moved.at(0), (QList<QVariant>{kit, to}));
        for (int chain : {1, 8})
            QCOMPARE(stepsOf(f.doc, chain).mid(0, 3), (QVector<int>{b, a, 50}));
        QCOMPARE(stepsOf(f.doc, 0).mid(0, 3), (QVector<int>{a, b, 50}));  // row 0 stays
        // Everything of the kit went along.
        QCOMPARE(f.doc.kitAttrList[to].kit_volume, quint8(77));
        QCOMPARE(f.doc.kitAttrList[to].kit_name, QStringLiteral("Kit %1").arg(a));
        QCOMPARE(int(f.doc.kitLinkList[to][2].link_pad1), 4);
        QCOMPARE(f.doc.kitIndexList[to], 0);
        // The kit index entries swap too: the moved kit's 0 goes to the target and the neighbour's
        // 1 comes back.
        QCOMPARE(f.doc.kitIndexList[kit], 1);
        QCOMPARE(f.doc.kitAttrList[kit].kit_name, QStringLiteral("Kit %1").arg(b));
        // The list's current row follows the moved kit to its new position.
        QCOMPARE(f.c.kitList->currentIndex(), f.chains->groupItem()->child(to, 1)->index());
        QCOMPARE(f.c.stepLabel[0]->text(), QStringLiteral("Kit %1").arg(a));  // the same kit, renumbered
        QCOMPARE(f.viewsDisagree(), QString());
    }

    void moveAtTheEndsOrWithoutAKitRow()
    {
        EditorFixture f;
        nameKits(f.doc);
        QSignalSpy moved(f.chains.data(), &KitChainPageController::kitMoved);
        // Four refusals: no current row, the group row, the first kit moved up and the last kit
        // moved down; none of them sends kitMoved or renames a kit.
        QVERIFY(!f.chains->moveKit(KitEdits::Direction::Up));  // no current row
        f.c.kitList->setCurrentIndex(f.chains->groupItem()->index());
        QVERIFY(!f.chains->moveKit(KitEdits::Direction::Down));
        f.selectListKit(0);
        QVERIFY(!f.chains->moveKit(KitEdits::Direction::Up));
        f.selectListKit(99);
        QVERIFY(!f.chains->moveKit(KitEdits::Direction::Down));
        QCOMPARE(moved.count(), 0);
        QCOMPARE(f.doc.kitAttrList[0].kit_name, QStringLiteral("Kit 1"));
        QCOMPARE(f.doc.kitAttrList[99].kit_name, QStringLiteral("Kit 100"));
    }

    void renameInTheList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // empty: accepted
        // The message for names outside the allowed characters; blank and over-length names get
        // messages of their own.
        const QString rule = QStringLiteral(
            "The kit name must begin and end with an alphanumeric character and can be interspersed with an "
            "alphanumeric character, a space, and the following symbols:\r\n- _ . ~");
        QTest::newRow("blank") << "" << "Kit name can't be blank!";
        QTest::newRow("leading space") << " Rock" << rule;
        QTest::newRow("only spaces") << "   " << rule;
        QTest::newRow("exclamation mark") << "Rock!" << rule;
        QTest::newRow("eleven characters") << "Rock and Ro" << "The maximum number of kit name's character can't exceed 10!";
        QTest::newRow("ten characters") << "Rock and R" << "";
        QTest::newRow("symbols") << "K_2.b'x~y" << "";
        QTest::newRow("one digit") << "7" << "";
    }

    void renameInTheList()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Dialogs are scripted, so each message is recorded with its title, text and icon instead
        // of being shown.
        ScriptedDialogs dialogs;
        EditorFixture f;
        nameKits(f.doc);
        // Kit 6 sits at step 3 of chain 1 and is shown on the kit page, so a rename has to reach
        // the step label and the kit-name field as well.
        QVERIFY(KitChains::setStep(f.doc.kitChainList, 1, 3, 6));
        f.doc.notifyKitChainsChanged();
        f.typeKitNumber(QStringLiteral("6"));
        QCOMPARE(f.c.stepLabel[3]->text(), QStringLiteral("Kit 6"));
        f.editListName(5, name);
        // A refused name leaves "Kit 6" everywhere; an accepted one replaces it in all six places
        // checked below.
        const QString now = message.isEmpty() ? name : QStringLiteral("Kit 6");
        if (message.isEmpty()) {
            QVERIFY(dialogs.messages.isEmpty());
        } else {
            // One message, titled "Error" and shown with the Information icon.
            QCOMPARE(dialogs.shown(), QStringList{"Error|" + message});
            QVERIFY(dialogs.messages[0].icon == DialogService::Icon::Information);
        }
        QCOMPARE(f.chains->groupItem()->child(5, 1)->text(), now);
        QCOMPARE(f.doc.kitAttrList[5].kit_name, now);
        QCOMPARE(f.doc.kitNameList[5], now);
        QCOMPARE(f.doc.kitChainNameList[5], now);
        QCOMPARE(f.c.stepLabel[3]->text(), now);
        QCOMPARE(f.w.page.kitName->text(), now);
        QCOMPARE(f.viewsDisagree(), QString());
    }

    void loadedChains()
    {
        EditorFixture f;
        nameKits(f.doc);
        // Starts from a fresh set of chains and opens chain 4 with kit_chain 2, kit 33 at its step
        // 2 and kit 7 at row 0, step 0.
        QVector<KitChains::KIT_CHAIN> loaded = KitChains::makeChains();
        loaded[4].isChainOpen = 1;
        loaded[4].kit_chain = 2;
        loaded[4].curKitChain[4][2] = 33;
        loaded[0].curKitChain[0][0] = 7;
        // Loading shows the chain that is ON, with its number, the ON button and its step names,
        // and keeps row 0 while a chain is ON.
        f.chains->takeLoadedChains(loaded);
        QCOMPARE(f.c.chainNo->value(), 4);
        QVERIFY(f.c.on->isChecked());
        QCOMPARE(openFlags(f.doc), (QVector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
        QCOMPARE(int(f.doc.kitChainList[4].kit_chain), 2);
        QCOMPARE(f.c.stepLabel[2]->text(), QStringLiteral("Kit 33"));
        QCOMPARE(stepsOf(f.doc, 0)[0], 7);

        // A file without a chain ON: OFF, row 0 emptied, the shown chain's
        // steps stay on the page.
        loaded[4].isChainOpen = 0;
        // Loading the same chains with none ON switches the page to OFF and empties row 0.
        f.chains->takeLoadedChains(loaded);
        QVERIFY(f.c.off->isChecked());
        QCOMPARE(openFlags(f.doc), QVector<int>(9, 0));
        QCOMPARE(stepsOf(f.doc, 0), QVector<int>(20, 0));
        QCOMPARE(f.c.chainNo->value(), 4);
        QCOMPARE(f.c.stepLabel[2]->text(), QStringLiteral("Kit 33"));
        QCOMPARE(f.viewsDisagree(), QString());
    }

    void dragData()
    {
        EditorFixture f;
        // The kit gets a name in both lists and is announced, so its list row shows it.
        f.doc.kitChainNameList[11] = QStringLiteral("Kick");
        f.doc.kitAttrList[11].kit_name = QStringLiteral("Kick");
        f.doc.notifyKitChanged(11);
        // The caller owns the returned data, so the unique pointer releases it.
        std::unique_ptr<QMimeData> data(f.chains->dragData(f.chains->groupItem()->child(11, 0)->index()));
        QVERIFY(data);
        // The "mimeformat" payload is the kit's number counting from 1, a '*' and its name, so
        // index 11 gives "12*Kick"; the plain text is the name alone.
        QCOMPARE(data->data(QStringLiteral("mimeformat")), QByteArray("12*Kick"));
        QCOMPARE(data->text(), QStringLiteral("Kick"));
        // The group row and an invalid index are not kits, so neither gives drag data.
        QVERIFY(!f.chains->dragData(f.chains->groupItem()->index()));
        QVERIFY(!f.chains->dragData(QModelIndex()));
    }
};

ZQE_EDITOR_TEST(TestKitChainPage);
#include "tst_kitchainpage.moc"
