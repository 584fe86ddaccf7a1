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
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <memory>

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

// The sound list, noting the rows it is asked to bring into view.
class ScrollProbeList : public TotalTreeView {
public:
    QVector<int> scrolledTo;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        scrolledTo << index.row();
        TotalTreeView::scrollTo(index, hint);
    }
};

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

    // A right press opens the view's menu on the row pointed at: a row
    // outside the selection becomes the only selected row before the menu
    // opens, a row of the selection keeps it, a press beside the rows
    // changes nothing. The menu's Delete Sound acts on that selection.
    void rightPressSelectsTheRowPointedAt_data()
    {
        QTest::addColumn<bool>("groups");  // the groups view, else the sound list
        QTest::addColumn<QVector<int>>("before");
        QTest::addColumn<int>("pressed");  // -1: below the rows
        QTest::addColumn<QVector<int>>("acted");
        for (bool groups : {false, true}) {
            const QByteArray view = groups ? "groups: " : "list: ";
            QTest::newRow(QByteArray(view + "second with the first selected").constData()) << groups << QVector<int>{0} << 1 << QVector<int>{1};
            QTest::newRow(QByteArray(view + "one of the selected").constData()) << groups << QVector<int>{0, 2} << 2 << QVector<int>{0, 2};
            QTest::newRow(QByteArray(view + "nothing selected").constData()) << groups << QVector<int>{} << 0 << QVector<int>{0};
            QTest::newRow(QByteArray(view + "below the rows").constData()) << groups << QVector<int>{0} << -1 << QVector<int>{0};
        }
    }
    void rightPressSelectsTheRowPointedAt()
    {
        QFETCH(bool, groups);
        QFETCH(QVector<int>, before);
        QFETCH(int, pressed);
        QFETCH(QVector<int>, acted);
        QStandardItemModel model;
        QStandardItem* top = fillList(model, 3);
        std::unique_ptr<QTreeView> view;
        QMenu* menu = nullptr;
        if (groups) {
            auto* v = new WaveTreeView1;
            menu = v->menu;
            view.reset(v);
        } else {
            auto* v = new TotalTreeView;
            menu = v->menu;
            view.reset(v);
        }
        view->setModel(&model);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->expandAll();
        view->resize(400, 300);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        for (int r : before)
            view->selectionModel()->select(top->child(r, 0)->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QAction* del = menu->actions().last();
        QVERIFY(del->isEnabled());
        QVector<int> seen;
        QObject context;
        connect(del, &QAction::triggered, &context, [&] {
            for (const QModelIndex& i : view->selectionModel()->selectedRows())
                seen << i.row();
            std::sort(seen.begin(), seen.end());
        });
        bool clicked = false;
        QTimer chooser;
        connect(&chooser, &QTimer::timeout, &context, [&] {
            if (clicked || !menu->isVisible())
                return;
            clicked = true;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(del).center());
        });
        chooser.start(20);
        const QRect last = view->visualRect(top->child(2, 1)->index());
        const QPoint at = pressed < 0 ? QPoint(last.center().x(), last.bottom() + 20)
                                      : centreOf(*view, top->child(pressed, 1)->index());
        QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
        chooser.stop();
        QVERIFY(clicked);
        QCOMPARE(seen, acted);
        if (pressed < 0)
            return;
        // The ordinary press after the menu keeps what the menu acted on.
        QVector<int> after;
        for (const QModelIndex& i : view->selectionModel()->selectedRows())
            after << i.row();
        std::sort(after.begin(), after.end());
        QCOMPARE(after, acted);
        QCOMPARE(view->currentIndex().row(), pressed);
    }

    // A press on a sound of the list, a click or the start of a drag, may
    // bring its row into view but moves no column out of it: the header
    // stays where it stood, during the press and after it.
    void pressKeepsTheColumnsInView_data()
    {
        QTest::addColumn<bool>("stretched");  // the name column stretched to the view's edge
        QTest::addColumn<bool>("drag");       // the press starts a drag, which takes the release
        QTest::newRow("stretched name, click") << true << false;
        QTest::newRow("stretched name, drag") << true << true;
        QTest::newRow("fixed name, click") << false << false;
        QTest::newRow("fixed name, drag") << false << true;
    }
    void pressKeepsTheColumnsInView()
    {
        QFETCH(bool, stretched);
        QFETCH(bool, drag);
        QStandardItemModel model;
        QStandardItem* top = fillList(model, 40);
        top->child(30, 1)->setText(QString(80, QLatin1Char('W')));
        ScrollProbeList view;
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.setColumnWidth(0, 78);
        view.setColumnWidth(1, stretched ? 180 : 190);
        view.header()->setStretchLastSection(stretched);
        view.setColumnHidden(2, true);
        view.expandAll();
        view.setFirstColumnSpanned(0, QModelIndex(), true);
        view.resize(240, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QScrollBar* across = view.horizontalScrollBar();
        QVERIFY(across->maximum() > 0);
        QCOMPARE(across->value(), 0);

        // A row partly below the view: the press may scroll down to it.
        const QModelIndex row = top->child(30, 1)->index();
        view.scrollTo(row, QAbstractItemView::PositionAtBottom);
        across->setValue(0);
        const QRect cell = view.visualRect(row);
        const QPoint at(cell.left() + 20, qMin(cell.center().y(), view.viewport()->height() - 2));
        // Through the window, as the window system delivers them: the
        // application knows the button is down during the press.
        QWindow* window = view.windowHandle();
        QVERIFY(window);
        const QPoint inWindow = view.viewport()->mapTo(&view, at);
        QVector<int> duringDrag;
        connect(&view, &QAbstractItemView::pressed, this, [&] {
            if (!drag)
                return;
            duringDrag << across->value();
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        });
        view.scrolledTo.clear();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        if (!drag)
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        QCOMPARE(view.currentIndex().row(), 30);
        QCOMPARE(duringDrag, drag ? QVector<int>{0} : QVector<int>{});
        QCOMPARE(across->value(), 0);
        // The view brings the pressed row into view once the double-click
        // time has passed.
        QTRY_VERIFY_WITH_TIMEOUT(view.scrolledTo.contains(30), 10000);
        QCOMPARE(across->value(), 0);
        QCOMPARE(view.header()->sectionViewportPosition(0), 0);
        QVERIFY(view.visualRect(row).bottom() < view.viewport()->height() + 2);

        // Away from presses the view scrolls as before.
        view.scrollTo(top->child(5, 1)->index());
        QVERIFY(view.visualRect(top->child(5, 1)->index()).top() >= 0);
    }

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
