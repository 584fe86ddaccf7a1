// The press handling of the two sound views (left-button presses; a right
// press runs the context menu's own event loop): the sound list makes an
// already selected sound the only selected one, the groups view selects a
// pressed group row alone.

#include "model/modulesoundqueue.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundpanelstate.h"
#include "sounds/totaltreeview.h"
#include "sounds/viewflags.h"
#include "sounds/wavetreeview1.h"

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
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

#if ZQE_FLAVOUR_MAC
// Sends one mouse event of the given type to the view's viewport.
void sendMouse(QTreeView& view, QEvent::Type type, const QPoint& at)
{
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

// The groups view with its drag start reachable.
class DragProbeView : public WaveTreeView1 {
public:
    using WaveTreeView1::startDrag;
};
#endif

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

    // A drag out of the list (run from the press, taking the release with
    // it) that scrolled the list sideways on its way out leaves the list
    // where it stood, its header whole.
    void listDragLeavesTheListInPlace()
    {
        QStandardItemModel model;
        QStandardItem* top = fillList(model, 5);
        TotalTreeView view;
        view.setModel(&model);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.header()->setStretchLastSection(false);
        view.expandAll();
        view.setColumnWidth(0, 150);
        view.setColumnWidth(1, 150);
        view.setColumnWidth(2, 150);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.horizontalScrollBar()->maximum() > 0);
        QCOMPARE(view.horizontalScrollBar()->value(), 0);
        int drags = 0;
        connect(&view, &QAbstractItemView::pressed, this, [&]() {
            ++drags;
            // What a drag does to the list: it scrolls as the pointer leaves
            // it sideways, and the drop ends with the button released.
            view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
            QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        });
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(view, top->child(1, 1)->index()));
        QCOMPARE(drags, 1);
        QCOMPARE(view.horizontalScrollBar()->value(), 0);
        QCOMPARE(view.header()->sectionViewportPosition(0), 0);
        QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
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

#if ZQE_FLAVOUR_MAC
    // A drag of three selected sounds: the view runs the press handler once
    // with leftbuttonflag set, the handler drags each sound with its MIME
    // data, and the flag is false afterwards. One selected sound: only the
    // ordinary drag start.
    void groupsMultiRowDrag()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStandardItemModel model;
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("File")});
        auto* g = new QStandardItem(QStringLiteral("Fx"));
        for (const char* n : {"Boom", "Zap", "Hit"}) {
            const QString path = QDir::toNativeSeparators(dir.path() + QLatin1Char('/') + QLatin1String(n) + ".wav");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            g->appendRow({new QStandardItem(QLatin1String(n)), new QStandardItem(path)});
        }
        model.appendRow(g);
        DragProbeView view;
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setColumnHidden(1, true);
        view.expandAll();

        SoundPanelState state;
        ModuleSoundQueue module;
        SoundGroupsWidgets w;
        w.view = &view;
        w.rightPress = [&view] { return view.isLeftWave; };
        w.mac = true;
        SoundGroupsController groups(state, &model, module, w);
        QVector<QByteArray> drags;
        groups.setDragRunner([&drags](QWidget*, QMimeData* data) -> Qt::DropAction {
            drags << data->data(QStringLiteral("mimeformat"));
            delete data;
            return Qt::MoveAction;
        });
        QVector<bool> flagWhenPassed;
        connect(&view, &WaveTreeView1::leftbuttonSignal, &groups, [&](const QModelIndex& index) {
            flagWhenPassed << leftbuttonflag;
            groups.pressed(index);
        });

        leftbuttonflag = false;
        isDoubleClick = false;
        const QModelIndex top = model.index(0, 0);
        for (int r : {2, 0, 1})
            view.selectionModel()->select(model.index(r, 0, top), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view.selectionModel()->setCurrentIndex(model.index(2, 0, top), QItemSelectionModel::NoUpdate);
        view.startDrag(Qt::MoveAction);
        QCOMPARE(flagWhenPassed, QVector<bool>{true});
        QVERIFY(!leftbuttonflag);
        const QString file = QDir::toNativeSeparators(dir.path() + QLatin1Char('/'));
        QCOMPARE(drags, (QVector<QByteArray>{(QStringLiteral("Hit*") + file + "Hit.wav").toUtf8(),
                                             (QStringLiteral("Boom*") + file + "Boom.wav").toUtf8(),
                                             (QStringLiteral("Zap*") + file + "Zap.wav").toUtf8()}));

        drags.clear();
        flagWhenPassed.clear();
        view.selectionModel()->clearSelection();
        view.selectionModel()->select(model.index(1, 0, top), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view.startDrag(Qt::MoveAction);
        QVERIFY(flagWhenPassed.isEmpty());
        QVERIFY(drags.isEmpty());
        QVERIFY(!leftbuttonflag);
    }

    // Each list's double click sets its own flag; a release on the groups
    // view clears leftbuttonflag.
    void doubleClickFlags()
    {
        QStandardItemModel model;
        fillList(model, 2);
        WaveTreeView1 groups;
        TotalTreeView list;
        for (QTreeView* v : {static_cast<QTreeView*>(&groups), static_cast<QTreeView*>(&list)}) {
            v->setModel(&model);
            v->expandAll();
            v->resize(300, 200);
        }
        isDoubleClick = false;
        isRightDoubleClick = false;
        const QPoint at = centreOf(groups, model.item(0)->child(0, 0)->index());
        sendMouse(groups, QEvent::MouseButtonDblClick, at);
        QVERIFY(isDoubleClick);
        QVERIFY(!isRightDoubleClick);
        isDoubleClick = false;
        sendMouse(list, QEvent::MouseButtonDblClick, at);
        QVERIFY(isRightDoubleClick);
        QVERIFY(!isDoubleClick);
        isRightDoubleClick = false;

        leftbuttonflag = true;
        sendMouse(groups, QEvent::MouseButtonRelease, at);
        QVERIFY(!leftbuttonflag);
    }
#endif

    // The sound list's context menu keeps the application's style as it is
    // at the time it opens: it holds no pointer of its own to a style, so
    // a new application style leaves it nothing dangling.
    void listMenuFollowsApplicationStyle()
    {
        TotalTreeView view;
        QVERIFY(!view.menu->testAttribute(Qt::WA_SetStyle));
    }
};

QTEST_MAIN(TestSoundViews)
#include "tst_soundviews.moc"
