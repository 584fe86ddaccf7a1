// The widget classes that the main window form creates by name: their
// context menus, the actions every view of a class shares, and the macOS
// kit list's double-click flag.
#include "editor/lineedit.h"
#include "sounds/classactions.h"
#include "sounds/totaltreeview.h"
#include "sounds/wavetreeview1.h"
#if ZQE_FLAVOUR_MAC
#include "platform/macos/kittreeview.h"
#endif

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QStringList menuEntries(const QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}

#if ZQE_FLAVOUR_MAC
class KitTreeViewProbe : public KitTreeView {
public:
    using KitTreeView::KitTreeView;
    using KitTreeView::mouseDoubleClickEvent;
};
#endif

} // namespace

class TestPromoted : public QObject {
    Q_OBJECT

private slots:
    void totalTreeViewMenu()
    {
        QWidget page;
        TotalTreeView view(&page);
        QVERIFY(view.menu);
        QCOMPARE(view.menu->parent(), &view);
        QCOMPARE(view.menu->width(), 200);
        QCOMPARE(view.menu->minimumWidth(), 200);
        QCOMPARE(view.menu->maximumWidth(), 200);
        QCOMPARE(menuEntries(view.menu),
                 QStringList({QStringLiteral("Export Sound"), QStringLiteral("|"),
                              QStringLiteral("Delete Sound")}));
        const QString sheet = ZQE_FLAVOUR_MAC ? QStringLiteral("QMenu::item:disabled{color:grey;}")
                                              : QStringLiteral("QMenu::item:disabled{color: grey;}");
        QCOMPARE(view.menu->styleSheet(), sheet);
        QCOMPARE(view.menu->actions().at(0), TotalTreeView::right_export_sound());
        QCOMPARE(view.menu->actions().at(2), TotalTreeView::right_del_sound());
        QVERIFY(!view.dclFlag);
    }

    void waveTreeViewMenu()
    {
        WaveTreeView1 view;
        QVERIFY(view.menu);
        QCOMPARE(view.menu->parent(), &view);
        QCOMPARE(view.menu->width(), 200);
        QCOMPARE(menuEntries(view.menu), QStringList({QStringLiteral("Delete Sound")}));
        QCOMPARE(view.menu->actions().at(0), WaveTreeView1::del_sound());
    }

    // Every view of a class shows the same action objects, so the window's
    // one connection per action serves them all; the classes do not share
    // with each other.
    void viewsShareTheClassActions()
    {
        auto a = std::make_unique<TotalTreeView>();
        auto b = std::make_unique<TotalTreeView>();
        QCOMPARE(a->menu->actions().at(0), b->menu->actions().at(0));
        QCOMPARE(a->menu->actions().at(2), b->menu->actions().at(2));
        QVERIFY(TotalTreeView::right_export_sound() != TotalTreeView::right_del_sound());

        auto w1 = std::make_unique<WaveTreeView1>();
        auto w2 = std::make_unique<WaveTreeView1>();
        QCOMPARE(w1->menu->actions().at(0), w2->menu->actions().at(0));
        QVERIFY(WaveTreeView1::del_sound() != TotalTreeView::right_del_sound());

        // The actions have no parent and outlive the views.
        QAction* del = TotalTreeView::right_del_sound();
        QVERIFY(!del->parent());
        QPointer<QAction> guard(del);
        a.reset();
        b.reset();
        QVERIFY(guard);
        QCOMPARE(TotalTreeView::right_del_sound(), del);

        // A triggered action reaches one connection whichever view shows it.
        QSignalSpy spy(WaveTreeView1::del_sound(), &QAction::triggered);
        w2->menu->actions().at(0)->trigger();
        QCOMPARE(spy.count(), 1);
    }

    // Releasing the shared actions early (before the application object goes)
    // empties the views' menus safely; the next use makes new ones.
    void releaseIsSafe()
    {
        TotalTreeView view;
        QPointer<QAction> old(TotalTreeView::right_del_sound());
        ClassActions::releaseAll();
        QVERIFY(!old);
        QCOMPARE(view.menu->actions().size(), 1); // only the separator is left
        QVERIFY(TotalTreeView::right_del_sound());
        TotalTreeView second;
        QCOMPARE(menuEntries(second.menu).size(), 3);
    }

    void totalTreeViewSignal()
    {
        TotalTreeView view;
        QSignalSpy spy(&view, &TotalTreeView::sendSelectItem);
        QVERIFY(spy.isValid());
    }

    void waveTreeViewMacSignal()
    {
        WaveTreeView1 view;
        const int idx = view.metaObject()->indexOfSignal("leftbuttonSignal(QModelIndex)");
        if (ZQE_FLAVOUR_MAC)
            QVERIFY2(idx >= 0, "the macOS view has leftbuttonSignal(QModelIndex)");
        else
            QVERIFY2(idx < 0, "only the macOS view has leftbuttonSignal");
    }

    void lineEditMenuAndSignals()
    {
        LineEdit edit;
        QVERIFY(edit.kit_menu);
        QCOMPARE(edit.kit_menu->parent(), &edit);
        QCOMPARE(menuEntries(edit.kit_menu), QStringList({QStringLiteral("Kit Copy")}));
        QCOMPARE(edit.kit_copy->parent(), &edit);
        QCOMPARE(edit.dst_kit, 1);

        QSignalSpy click(&edit, &LineEdit::sendClickRight);
        edit.kit_copy->trigger();
        QCOMPARE(click.count(), 1);
        QCOMPARE(click.at(0).at(0).toInt(), 1);

        QSignalSpy src(&edit, &LineEdit::sendSrcKit);
        edit.recvSrcKit(42);
        QCOMPARE(edit.current_kit_index, 42);
        QCOMPARE(src.count(), 1);
        QCOMPARE(src.at(0).at(0).toInt(), 42);

        QSignalSpy dst(&edit, &LineEdit::sendMainDstKit);
        edit.recvDstCopyKit(7);
        QCOMPARE(dst.count(), 1);
        QCOMPARE(dst.at(0).at(0).toInt(), 7);
    }

    void kitTreeViewDoubleClick()
    {
#if ZQE_FLAVOUR_MAC
        KitTreeViewProbe view;
        view.resize(200, 200);
        isKitDoubleClick = false;
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY2(isKitDoubleClick, "a double click sets the flag");

        // Any other event reaching the double-click handler clears it.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        view.mouseDoubleClickEvent(&press);
        QVERIFY(!isKitDoubleClick);

        // A plain click does not reach the handler: the flag stays until the
        // kit list's press handler clears it.
        isKitDoubleClick = true;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(isKitDoubleClick);
        isKitDoubleClick = false;
#else
        QSKIP("KitTreeView exists in the macOS program only");
#endif
    }
};

QTEST_MAIN(TestPromoted)
#include "tst_promoted.moc"
