// Inventory test of the main window form, run once per program flavour.
#include "formchecks.h"
#include "app/mainwindow1_form.h"
#include "ui_mainwindow1.h"

#include <QComboBox>
#include <QLayout>
#include <QMap>
#include <QMainWindow>
#include <QSet>
#include <QStackedWidget>
#include <QtTest>

// The list is a function-local static, so registrars in other files can add to it during static
// initialisation whatever order those files are set up in.
QVector<FormCheckArea>& formCheckAreas()
{
    static QVector<FormCheckArea> areas;
    return areas;
}

class TestForm : public QObject {
    Q_OBJECT
    QMainWindow* window = nullptr;
    Ui_MainWindow1* ui = nullptr;
    // Fixed at build time, so each build of this test checks one flavour of the form.
    const bool mac = ZQE_FLAVOUR_MAC;

private slots:
    void initTestCase()
    {
        window = new QMainWindow;
        ui = new Ui_MainWindow1;
        // Builds the whole form into window before any test runs; the check after it fails if no
        // area table was linked in.
        setupMainWindowForm(ui, window);
        QVERIFY(!formCheckAreas().isEmpty());
    }

    void cleanupTestCase()
    {
        delete window;
        delete ui;
    }

    // Names that are empty or start with "qt_" are skipped, since Qt names its own internal
    // children that way. A name is listed once per extra copy: three objects named x give "x x".
    void objectNamesAreUnique()
    {
        QSet<QString> seen;
        QStringList dups;
        const auto all = window->findChildren<QObject*>();
        for (QObject* o : all) {
            const QString n = o->objectName();
            if (n.isEmpty() || n.startsWith(QLatin1String("qt_")))
                continue;
            if (seen.contains(n))
                dups << n;
            seen.insert(n);
        }
        QVERIFY2(dups.isEmpty(), qPrintable(dups.join(QLatin1Char(' '))));
    }

    // Covers every stacked widget in the form, not only those listed in the tables.
    void stackedWidgetsShowFirstPage()
    {
        const auto stacks = window->findChildren<QStackedWidget*>();
        for (QStackedWidget* s : stacks)
            QVERIFY2(s->currentIndex() == 0, qPrintable(s->objectName()));
    }

    // The Windows form holds 757 objects; counted by class over the named
    // objects that setupUi creates (the window itself excluded).
    void objectTotalsByClass()
    {
        if (mac)
            QSKIP("the totals are those of the Windows form");
        QMap<QString, int> got;
        int total = 0;
        const auto all = window->findChildren<QObject*>();
        for (QObject* o : all) {
            const QString n = o->objectName();
            // The window's own layout is left out of the counts.
            if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || o == window->layout())
                continue;
            ++got[QString::fromLatin1(o->metaObject()->className())];
            ++total;
            // Spacers are not QObjects and cannot be found by findChildren, so they are counted
            // through the layouts that hold them.
            if (auto* layout = qobject_cast<QLayout*>(o)) {
                for (int i = 0; i < layout->count(); ++i) {
                    if (layout->itemAt(i)->spacerItem()) {
                        ++got[QStringLiteral("QSpacerItem")];
                        ++total;
                    }
                }
            }
        }
        // These counts add up to 757, the total checked at the end.
        const QMap<QString, int> expected{
            {"QLabel", 188}, {"QHBoxLayout", 189}, {"QWidget", 96}, {"QVBoxLayout", 55},
            {"PadLabel", 36}, {"QGroupBox", 33}, {"QComboBox", 29}, {"QSpinBox", 28},
            {"QToolButton", 23}, {"QFrame", 14}, {"QGridLayout", 10}, {"QRadioButton", 8},
            {"QAction", 7}, {"QPushButton", 6}, {"QStackedWidget", 5}, {"QSpacerItem", 5},
            {"QTreeView", 3}, {"QMenu", 3}, {"QSlider", 2}, {"QLineEdit", 2},
            {"ElidedLabel", 8}, {"CustomComboBox", 1}, {"LineEdit", 1}, {"WaveTreeView1", 1}, {"TotalTreeView", 1},
            {"QSplitter", 1}, {"QMenuBar", 1}, {"QStatusBar", 1},
        };
        QStringList diffs;
        QSet<QString> classes;
        // Classes from both maps are compared, so an unexpected class shows as "X: 1 (expected
        // 0)", because value() gives 0 for a missing key.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            classes.insert(it.key());
        for (auto it = got.begin(); it != got.end(); ++it)
            classes.insert(it.key());
        for (const QString& c : classes) {
            if (got.value(c) != expected.value(c))
                diffs << QStringLiteral("%1: %2 (expected %3)").arg(c).arg(got.value(c)).arg(expected.value(c));
        }
        QVERIFY2(diffs.isEmpty(), qPrintable(diffs.join(QStringLiteral("; "))));
        QCOMPARE(total, 757);
    }

    // One data row per table row, tagged area/object; only the two indices are stored.
    void check_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("row");
        const auto& areas = formCheckAreas();
        for (int a = 0; a < areas.size(); ++a) {
            const FormCheckList list = areas[a].factory(mac);
            for (int r = 0; r < list.size(); ++r)
                QTest::addRow("%s/%s", areas[a].name, qPrintable(list[r].object)) << a << r;
        }
    }

    void check()
    {
        QFETCH(int, area);
        QFETCH(int, row);
        // Calls the factory again and picks the row by index, which relies on the factory
        // returning the same list each time.
        const FormCheck c = formCheckAreas()[area].factory(mac)[row];
        // findChild searches children only, so the window itself is matched by name first.
        QObject* o = window->objectName() == c.object ? window : window->findChild<QObject*>(c.object);
        QVERIFY2(o, qPrintable(QStringLiteral("missing object ") + c.object));
        if (!c.className.isEmpty())
            QCOMPARE(QString::fromLatin1(o->metaObject()->className()), c.className);
        if (!c.parent.isEmpty()) {
            QVERIFY2(o->parent(), "object has no parent");
            QCOMPARE(o->parent()->objectName(), c.parent);
        }
        for (const auto& p : c.props) {
            QVariant got = o->property(p.first);
            // Enum and flag properties (alignment, edit triggers ...) may be
            // expected as plain numbers.
            const int idx = o->metaObject()->indexOfProperty(p.first);
            // Lets a plain number stand for an enum or flag: AlignCenter can be expected as 132,
            // which is 0x80 (AlignVCenter) plus 0x4 (AlignHCenter).
            if (idx >= 0 && p.second.userType() == QMetaType::Int) {
                const QMetaProperty mp = o->metaObject()->property(idx);
                if ((mp.isEnumType() || mp.isFlagType()) && got.isValid())
                    got = QVariant(*static_cast<const int*>(got.constData()));
            }
            // An invalid value means the object has no property of that name.
            QVERIFY2(got.isValid(), qPrintable(QStringLiteral("no property ") + QLatin1String(p.first)));
            QVERIFY2(got == p.second,
                     qPrintable(QStringLiteral("%1.%2: got <%3>, expected <%4>")
                                    .arg(c.object, QLatin1String(p.first), got.toString(), p.second.toString())));
        }
        // Items are compared in order with the combo's texts, so the object must be a QComboBox.
        if (!c.items.isEmpty()) {
            auto* combo = qobject_cast<QComboBox*>(o);
            QVERIFY2(combo, "items expected on a non-combo object");
            QStringList got;
            for (int i = 0; i < combo->count(); ++i)
                got << combo->itemText(i);
            QCOMPARE(got, c.items);
        }
    }
};

QTEST_MAIN(TestForm)
#include "tst_form.moc"
