// The light and dark looks: the tables, the palette test, the icon refreshes
// of the two sound models and, in the macOS program, the window following
// palette changes of the application style.
#include "apptests.h"

#include "app/appearance.h"
#include "app/mainwindow1.h"
#include "app/palettelook.h"
#include "sounds/soundgroupmodel.h"
#include "sounds/soundlistcontroller.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"
#if ZQE_FLAVOUR_MAC
#include "platform/macos/kittreeview.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>
#include <QIcon>
#include <QLabel>
#include <QMetaMethod>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QHash>
#include <QToolButton>
#include <QStackedWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A style whose standard palette has the given window colour.
class PaletteStyle : public QProxyStyle {
public:
    explicit PaletteStyle(const QColor& window)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
        , windowColour(window)
    {
    }
    QPalette standardPalette() const override
    {
        QPalette p = QProxyStyle::standardPalette();
        p.setColor(QPalette::Window, windowColour);
        p.setColor(QPalette::WindowText, windowColour.lightness() < 128 ? Qt::white : Qt::black);
        return p;
    }

private:
    QColor windowColour;
};


// Notes, at each widget's Polish event, the sheet the widget has then. An
// application filter installed before the one under test sees the event
// after it, and both before the widget is polished.
class SheetAtPolish : public QObject {
public:
    SheetAtPolish() { QCoreApplication::instance()->installEventFilter(this); }
    ~SheetAtPolish() override { QCoreApplication::instance()->removeEventFilter(this); }
    QHash<QString, QString> sheets; // object name -> sheet when polished

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType() && !watched->objectName().isEmpty()
            && !sheets.contains(watched->objectName()))
            sheets.insert(watched->objectName(), static_cast<QWidget*>(watched)->styleSheet());
        return false;
    }
};

QString lookSheet(const QString& name, bool dark)
{
    for (const PaletteLook::Row& row : PaletteLook::styleSheets()) {
        if (row.object == name)
            return row.value(dark);
    }
    return QString();
}

#if ZQE_FLAVOUR_MAC
const QColor DarkWindow(35, 35, 35);
const QColor LightWindow(236, 236, 236);

// What a change of the system's appearance does: a style with the other
// standard palette, and the application palette that follows it (which is
// what emits paletteChanged).
// The styles stay alive until the test ends: a widget may hold on to the
// style it was given (the sound list's context menu keeps the application
// style of its start), and QApplication::setStyle deletes the style it
// replaces when it owns it.
std::vector<std::unique_ptr<QStyle>>& keptStyles()
{
    static std::vector<std::unique_ptr<QStyle>> styles;
    return styles;
}

void switchLook(const QColor& window)
{
    auto* style = new PaletteStyle(window);
    QApplication::setStyle(style);
    style->setParent(nullptr);
    keptStyles().emplace_back(style);
    QApplication::setPalette(QApplication::style()->standardPalette());
}
#endif

QImage picture(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool sameIcon(const QIcon& icon, const QString& file)
{
    return !icon.isNull() && picture(icon) == picture(QIcon(file));
}

KitModel::SOUND_INDEX record(quint16 number, quint8 lock)
{
    KitModel::SOUND_INDEX s{};
    s.wave_No = number;
    s.wave_lock = lock;
    return s;
}

// Records every signal of an object (its own class's signals only).
class SignalRecorder {
public:
    explicit SignalRecorder(QObject* object)
    {
        const QMetaObject* mo = object->metaObject();
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal)
                spies.push_back(std::make_unique<QSignalSpy>(object, m));
        }
    }
    int total() const
    {
        int n = 0;
        for (const auto& s : spies)
            n += s->count();
        return n;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

// Group tree: one group with two sounds (the second with a name that fails
// the sound-name rule). Sound list: one top item whose children carry the
// numbers 1 (locked), 2 (unlocked) and 3 (no record).
struct SoundModels {
    QStandardItemModel groups;
    QStandardItemModel list;
    QVector<KitModel::SOUND_INDEX> records{record(1, 0), record(2, 1)};

    SoundModels()
    {
        auto* group = new QStandardItem(QStringLiteral("My Drums"));
        group->appendRow({new QStandardItem(QStringLiteral("Kick")), new QStandardItem(QStringLiteral("/s/kick.wav"))});
        group->appendRow({new QStandardItem(QStringLiteral("bad:name?*")), new QStandardItem(QStringLiteral("/s/b.wav"))});
        groups.appendRow(group);
        auto* root = new QStandardItem(QStringLiteral("SOUND"));
        for (const char* n : {"1", "2", "3"})
            root->appendRow(new QStandardItem(QString::fromLatin1(n)));
        list.appendRow(root);
    }
};

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT

    QPalette savedPalette;

private slots:
    void darkTestAtTheBoundary_data()
    {
        QTest::addColumn<int>("grey");
        QTest::addColumn<bool>("dark");
        QTest::newRow("black") << 0 << true;
        QTest::newRow("lightness 127") << 127 << true;
        QTest::newRow("lightness 128") << 128 << false;
        QTest::newRow("white") << 255 << false;
    }
    void darkTestAtTheBoundary()
    {
        QFETCH(int, grey);
        QFETCH(bool, dark);
        QPalette p;
        p.setColor(QPalette::Window, QColor(grey, grey, grey));
        QCOMPARE(PaletteLook::isDark(p), dark);
    }

    void tablesNameEveryWidgetOnce()
    {
        QCOMPARE(PaletteLook::styleSheets().size(), 37);
        QCOMPARE(PaletteLook::buttonIcons().size(), 12);
        QSet<QString> seen;
        for (const PaletteLook::Row& row : PaletteLook::styleSheets()) {
            QVERIFY2(!seen.contains(row.object), qPrintable(row.object));
            seen.insert(row.object);
            QVERIFY(row.dark != row.light);
        }
        for (const PaletteLook::Row& row : PaletteLook::buttonIcons()) {
            QVERIFY2(QFile::exists(row.dark), qPrintable(row.dark));
            QVERIFY2(QFile::exists(row.light), qPrintable(row.light));
        }
    }

    // While a form is built, the look's sheets reach widgets before they
    // are polished: a container when its first child comes, a leaf once a
    // widget is made outside it, the last widgets of a page when the page
    // is put into its stack (which polishes it at once), a combo box whose
    // font builds its list (made without a parent first). Widgets outside
    // the window are left alone.
    void lookSheetsArriveBeforeThePolish()
    {
        SheetAtPolish seen;
        QWidget window;
        QWidget outsider;
        outsider.setObjectName(QStringLiteral("label_27"));
        {
            const PaletteLook::EarlySheets early(&window, true);
            auto* container = new QWidget(&window);
            container->setObjectName(QStringLiteral("widget_13"));
            auto* leaf = new QLabel(container);
            leaf->setObjectName(QStringLiteral("label_130"));
            auto* combo = new QComboBox(container);
            combo->setObjectName(QStringLiteral("bottomColorComboBox"));
            combo->addItem(QStringLiteral("red"));
            QFont font = combo->font();
            font.setPointSize(font.pointSize() + 1);
            combo->setFont(font);
            auto* next = new QLabel(container);
            next->setObjectName(QStringLiteral("label_132"));
            auto* stack = new QStackedWidget(&window);
            auto* page = new QWidget(stack);
            auto* last = new QToolButton(page);
            last->setObjectName(QStringLiteral("delWaveGroup"));
            auto* outsiderChild = new QLabel(&outsider);
            Q_UNUSED(outsiderChild);
            stack->addWidget(page);
            window.ensurePolished();
        }
        const QStringList early = {QStringLiteral("widget_13"), QStringLiteral("label_130"),
            QStringLiteral("bottomColorComboBox"), QStringLiteral("delWaveGroup")};
        for (const QString& name : early) {
            QVERIFY2(seen.sheets.contains(name), qPrintable(name));
            QCOMPARE(seen.sheets.value(name), lookSheet(name, true));
        }
        QVERIFY(outsider.styleSheet().isEmpty());
    }

    // A new icon is not an edit: neither itemChanged nor dataChanged (which
    // the model would turn into itemChanged) reaches a rename handler.
    void iconRefreshesAreNoEdits()
    {
        SoundModels m;
        QSignalSpy groupEdits(&m.groups, SIGNAL(itemChanged(QStandardItem*)));
        QSignalSpy listEdits(&m.list, SIGNAL(itemChanged(QStandardItem*)));
        QSignalSpy groupData(&m.groups, &QAbstractItemModel::dataChanged);
        QSignalSpy listData(&m.list, &QAbstractItemModel::dataChanged);

        const QString dark = Appearance::soundIcon(true);
        QCOMPARE(PaletteLook::refreshSoundIcons(&m.groups, QIcon(dark)), 2);
        QCOMPARE(PaletteLook::refreshLockIcons(&m.list, m.records, QIcon(Appearance::lockIcon(true))), 1);

        QCOMPARE(groupEdits.count(), 0);
        QCOMPARE(listEdits.count(), 0);
        QCOMPARE(groupData.count(), 0);
        QCOMPARE(listData.count(), 0);
        QStandardItem* group = m.groups.item(0);
        QVERIFY(sameIcon(group->child(0)->icon(), dark));
        QVERIFY(sameIcon(group->child(1)->icon(), dark));
        QVERIFY(group->icon().isNull());
        QCOMPARE(group->child(1)->text(), QStringLiteral("bad:name?*"));
        QStandardItem* root = m.list.item(0);
        QVERIFY(sameIcon(root->child(0)->icon(), Appearance::lockIcon(true)));
        QVERIFY(root->child(1)->icon().isNull());
        QVERIFY(root->child(2)->icon().isNull());

        // Missing or empty models leave nothing to do.
        QStandardItemModel empty;
        QCOMPARE(PaletteLook::refreshSoundIcons(nullptr, QIcon(dark)), 0);
        QCOMPARE(PaletteLook::refreshSoundIcons(&empty, QIcon(dark)), 0);
        QCOMPARE(PaletteLook::refreshLockIcons(&empty, m.records, QIcon(dark)), 0);
    }

    // The first record of a number decides; unlocked sounds keep their icon.
    void lockIconsFollowTheFirstRecord()
    {
        SoundModels m;
        m.list.item(0)->child(1)->setIcon(QIcon(QStringLiteral(":/images/unlock.png")));
        m.records = {record(2, 1), record(2, 0), record(4465, 0)};
        m.list.item(0)->appendRow(new QStandardItem(QStringLiteral("70001")));  // 70001 & 0xFFFF = 4465
        QCOMPARE(PaletteLook::refreshLockIcons(&m.list, m.records, QIcon(Appearance::lockIcon(false))), 1);
        QVERIFY(sameIcon(m.list.item(0)->child(1)->icon(), QStringLiteral(":/images/unlock.png")));
        QVERIFY(sameIcon(m.list.item(0)->child(3)->icon(), Appearance::lockIcon(false)));
    }

#if ZQE_FLAVOUR_MAC
    void initTestCase()
    {
        savedPalette = QApplication::palette();
        switchLook(LightWindow);
    }
    void cleanupTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(savedPalette);
        keptStyles().clear();
    }

    void windowFollowsThePalette()
    {
        ScriptedDialogs dialogs;
        MainWindow1 w;
        QVERIFY(!w.isDarkMode);
        checkLook(w, false);

        // A sound group whose second sound's name fails the rule, and the
        // sound list with one locked sound, as the lists fill them. The
        // group leaves again before the window writes its sound group file.
        const int groupsBefore = w.soundListItemModel->rowCount();
        const auto removeGroup = [&w, groupsBefore]() {
            w.soundListItemModel->removeRows(groupsBefore, w.soundListItemModel->rowCount() - groupsBefore);
        };
        const std::unique_ptr<void, std::function<void(void*)>> cleanUp(&w, [&](void*) { removeGroup(); });
        SoundModels m;
        QVERIFY(!w.checkDisplayName(QStringLiteral("bad:name?*")));
        w.soundListToItemModel(SoundGroupModel::collect(&m.groups), w.soundListItemModel);
        // (the sound list model belongs to the list's own code; a plain one
        // stands in when the window has none)
        if (!w.totalListItemModel)
            w.totalListItemModel = new QStandardItemModel(&w);
        if (!w.totalListItemModel->item(0, 0))
            w.totalListItemModel->appendRow(new QStandardItem(QStringLiteral("SOUND")));
        QStandardItem* root = w.totalListItemModel->item(0, 0);
        const int firstRow = root->rowCount();
        root->appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("bad:name?*")),
            new QStandardItem(QStringLiteral("/s/b.wav"))});
        root->appendRow({new QStandardItem(QStringLiteral("2")), new QStandardItem(QStringLiteral("Snare")),
            new QStandardItem(QStringLiteral("/s/snare.wav"))});
        w.waveLoadKitAttrList = m.records;
        // A pad whose sound name the user set.
        w.kitAttrList[0].kpadChunk[0].soundName0 = QStringLiteral("My Pad Name");
        w.kitAttrList[0].kpadChunk[0].soundFile0 = QStringLiteral("/s/b.wav");

        const QStringList namesBefore = names(w);
        SignalRecorder documentSignals(w.doc);
        QSignalSpy groupEdits(w.soundListItemModel, SIGNAL(itemChanged(QStandardItem*)));
        QSignalSpy listEdits(w.totalListItemModel, SIGNAL(itemChanged(QStandardItem*)));

        switchLook(DarkWindow);
        QVERIFY(w.isDarkMode);
        checkLook(w, true);
        QStandardItem* group = w.soundListItemModel->item(w.soundListItemModel->rowCount() - 1);
        QCOMPARE(group->text(), QStringLiteral("My Drums"));
        QVERIFY(sameIcon(group->child(1)->icon(), Appearance::soundIcon(true)));
        QVERIFY(sameIcon(root->child(firstRow)->icon(), Appearance::lockIcon(true)));
        QVERIFY(root->child(firstRow + 1)->icon().isNull());

        switchLook(LightWindow);
        QVERIFY(!w.isDarkMode);
        checkLook(w, false);
        QVERIFY(sameIcon(group->child(1)->icon(), Appearance::soundIcon(false)));
        QVERIFY(sameIcon(root->child(firstRow)->icon(), Appearance::lockIcon(false)));
        QVERIFY(root->child(firstRow + 1)->icon().isNull());

        QCOMPARE(names(w), namesBefore);
        QCOMPARE(w.kitAttrList[0].kpadChunk[0].soundName0, QStringLiteral("My Pad Name"));
        QCOMPARE(groupEdits.count(), 0);
        QCOMPARE(listEdits.count(), 0);
        QCOMPARE(documentSignals.total(), 0);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
    }

    // The pad panel's selectors take the look's sheets on a palette change.
    void padSelectorsFollowThePalette()
    {
        MainWindow1 w;
        switchLook(DarkWindow);
        const QString darkSheet = w.ui->loop->isEnabled() ? PaletteLook::padSelectorEnabledSheet(true)
                                                          : PaletteLook::padSelectorDisabledSheet(true);
        QCOMPARE(w.ui->loop->styleSheet(), darkSheet);
        switchLook(LightWindow);
        const QString lightSheet = w.ui->loop->isEnabled() ? PaletteLook::padSelectorEnabledSheet(false)
                                                           : PaletteLook::padSelectorDisabledSheet(false);
        QCOMPARE(w.ui->loop->styleSheet(), lightSheet);
    }

    // Rows made after a palette change take that look's icons: the lock of
    // a locked sound and the note of a sound added to a group.
    void rowsMadeLaterTakeTheLooksIcons()
    {
        ScriptedDialogs dialogs;
        MainWindow1 w;
        QVERIFY(w.soundListPage);
        KitModel::SoundRow row;
        row.number = QStringLiteral("7");
        row.name = QStringLiteral("Kick");
        row.file = QStringLiteral("/s/kick.wav");
        row.locked = true;
        row.record = 0;
        for (bool dark : {true, false}) {
            switchLook(dark ? DarkWindow : LightWindow);
            w.soundListPage->showRows({row});
            QStandardItem* top = w.totalListItemModel->item(0, 0);
            QVERIFY(top && top->child(0, 0));
            QVERIFY2(sameIcon(top->child(0, 0)->icon(), Appearance::lockIcon(dark)), dark ? "dark" : "light");
        }
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
    }

    // A window made while the look is dark starts dark.
    void windowStartsInTheDarkLook()
    {
        switchLook(DarkWindow);
        MainWindow1 w;
        QVERIFY(w.isDarkMode);
        checkLook(w, true);
        switchLook(LightWindow);
    }

    // A press that belongs to a double click on the kit list starts no
    // kit drag and clears the flag; the press after it drags again.
    void kitListDoubleClickStartsNoDrag()
    {
        MainWindow1 w;
        QTreeView* view = w.ui->kitListtreeView;
        QVERIFY(qobject_cast<KitTreeView*>(view));
        QAbstractItemModel* model = view->model();
        QVERIFY(model && model->rowCount() > 0);
        const QModelIndex group = model->index(0, 0);
        const QModelIndex kit = model->index(0, 0, group);
        QVERIFY(kit.isValid());
        const auto drags = [&w]() { return w.findChildren<QDrag*>().size(); };
        const int before = drags();

        isKitDoubleClick = false;
        const QPoint at = view->visualRect(kit).center();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &dbl);
        QVERIFY(isKitDoubleClick);

        QVERIFY(QMetaObject::invokeMethod(&w, "on_kitListtreeView_pressed", Q_ARG(QModelIndex, kit)));
        QVERIFY(!isKitDoubleClick);
        QCOMPARE(drags(), before);

        // The next press drags (the drag is cancelled at once).
        QTimer::singleShot(0, []() { QDrag::cancel(); });
        QVERIFY(QMetaObject::invokeMethod(&w, "on_kitListtreeView_pressed", Q_ARG(QModelIndex, kit)));
        QCOMPARE(drags(), before + 1);
        QVERIFY(!isKitDoubleClick);
    }

private:
    static QStringList names(MainWindow1& w)
    {
        QStringList out;
        for (QStandardItemModel* model : {w.soundListItemModel, w.totalListItemModel}) {
            for (int r = 0; r < model->rowCount(); ++r) {
                QStandardItem* top = model->item(r);
                out << top->text();
                for (int c = 0; c < top->rowCount(); ++c) {
                    for (int col = 0; col < top->columnCount(); ++col)
                        out << (top->child(c, col) ? top->child(c, col)->text() : QString());
                }
            }
        }
        for (const auto& kit : w.kitAttrList) {
            for (const auto& pad : kit.kpadChunk)
                out << pad.soundName0 << pad.soundName1;
        }
        return out;
    }

    static void checkLook(MainWindow1& w, bool dark)
    {
        for (const PaletteLook::Row& row : PaletteLook::styleSheets()) {
            QWidget* widget = w.findChild<QWidget*>(row.object);
            QVERIFY2(widget, qPrintable(row.object));
            QCOMPARE(widget->styleSheet(), row.value(dark));
        }
        for (const PaletteLook::Row& row : PaletteLook::buttonIcons()) {
            auto* button = w.findChild<QAbstractButton*>(row.object);
            QVERIFY2(button, qPrintable(row.object));
            QVERIFY2(sameIcon(button->icon(), row.value(dark)), qPrintable(row.object));
        }
        QCOMPARE(w.ui->labLogo2->styleSheet(),
            dark ? QStringLiteral("border-image:url(:/images/zeltor3.bmp); ")
                 : QStringLiteral("border-image:url(:/images/zeltor2.bmp);"));
        for (QLabel* logo : {w.ui->labLogo1, w.ui->labLogo2, w.ui->labLogo3}) {
            QVERIFY(logo->hasScaledContents());
            QCOMPARE(logo->alignment(), Qt::Alignment(Qt::AlignHCenter));
        }
        QCOMPARE(w.ui->rightwaveListIO->styleSheet(),
            dark ? QStringLiteral("color:white; font: 13pt 'PingFang SC'; border:none; border-left: 1px solid grey; "
                                  "border-top:1px solid grey;")
                 : QStringLiteral("color:black; font: 13pt 'PingFang SC'; border:none; border-left: 1px solid grey; "
                                  "border-top:1px solid grey;"));
    }
#endif
};

ZQE_APP_TEST(TestAppearance);

#include "tst_appearance.moc"
