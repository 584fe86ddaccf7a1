// The press handling of the two sound views (left-button presses; a right
// press runs the context menu's own event loop): the sound list makes an
// already selected sound the only selected one, the groups view selects a
// pressed group row alone.

#include "sounds/totaltreeview.h"
#include "sounds/wavetreeview1.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// One top item with n sound rows of three cells.
QStandardItem* fillList(QStandardItemModel& model, int n)
{
    auto* top = new QStandardItem(QStringLiteral("waveList"));
    for (int r = 0; r < n; ++r) {
        top->appendRow({new QStandardItem(QString::number(r + 1)), new QStandardItem(QStringLiteral("S%1").arg(r)),
                        new QStandardItem(QStringLiteral("/s/%1.wav").arg(r))});
    }
    model.appendRow(top);
    model.setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Name"), QStringLiteral("File")});
    return top;
}

QPoint centreOf(QTreeView& view, const QModelIndex& index)
{
    return view.visualRect(index).center();
}

} // namespace

class TestSoundViews : public QObject {
    Q_OBJECT

private slots:
    void listMenuItems()
    {
        TotalTreeView view;
        QStringList texts;
        for (QAction* a : view.menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"Export Sound", "-", "Delete Sound"}));
        QCOMPARE(view.menu->width(), 200);
        WaveTreeView1 groups;
        QCOMPARE(groups.menu->actions().size(), 1);
        QCOMPARE(groups.menu->actions().at(0)->text(), QStringLiteral("Delete Sound"));
    }

    // A left press without modifiers on one of three selected sounds
    // leaves that sound alone selected.
    void listPressOnSelectedSound()
    {
        QStandardItemModel model;
        QStandardItem* top = fillList(model, 5);
        TotalTreeView view;
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.expandAll();
        view.setColumnWidth(0, 120);
        view.setColumnWidth(1, 120);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int r : {0, 2, 4})
            view.selectionModel()->select(top->child(r, 0)->index(),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QSignalSpy selected(&view, &TotalTreeView::sendSelectItem);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(view, top->child(2, 1)->index()));
        QVERIFY(!view.isRight);
        QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(view.selectionModel()->selectedRows().at(0).row(), 2);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toBool(), true);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(view, top->child(2, 1)->index()));

        // A press on an unselected sound: the ordinary selection, the
        // signals with false.
        selected.clear();
        view.dclFlag = true;
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(view, top->child(3, 1)->index()));
        QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(view.selectionModel()->selectedRows().at(0).row(), 3);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toBool(), false);
        QVERIFY(!view.dclFlag);
    }

    // A press on a group row selects that row alone.
    void groupsPressOnGroup()
    {
        QStandardItemModel model;
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("File")});
        for (const char* name : {"A", "B"}) {
            auto* g = new QStandardItem(QLatin1String(name));
            g->appendRow({new QStandardItem(QStringLiteral("x")), new QStandardItem(QStringLiteral("/x.wav"))});
            model.appendRow(g);
        }
        WaveTreeView1 view;
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.expandAll();
        view.setColumnWidth(0, 200);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.selectionModel()->select(model.item(0)->child(0, 0)->index(),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view.isLeftWave = true;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          centreOf(view, model.item(1)->index()));
        QVERIFY(!view.isLeftWave);
        const QModelIndexList rows = view.selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0), model.item(1)->index());
    }
};

QTEST_MAIN(TestSoundViews)
#include "tst_soundviews.moc"
