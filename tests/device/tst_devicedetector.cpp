// The Select Disk window on drives served by the fake provider: the list,
// the module drive chosen in advance, the signal of Ok and Cancel, drives
// that come and go, and the window's texts in Chinese; and the messages of a
// module disk that fails its checks.

#include "device/devicedetector.h"
#include "services/driveprovider.h"
#include "device/modulemessages.h"
#include "modulefixture.h"
#include "tests/support/scripteddialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Gives the text of each combo entry in order, so whole lists, the default entry at index 0
// included, can be compared in one QCOMPARE.
QStringList itemTexts(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class TestDeviceDetector : public QObject
{
    Q_OBJECT

private:
    // Every drive folder of every test lives under this one directory. Tests use distinct subpaths
    // so that drives made by one test never appear in another.
    QTemporaryDir m_tmp;

    // A folder standing for a drive, holding a module unless `plain`.
    QString makeDrive(const QString& name, bool module = true)
    {
        // mkpath makes any missing parent folders too, so nested names such as "list/STICK" work.
        const QString root = QDir(m_tmp.path()).filePath(name);
        QDir().mkpath(root);
        if (module) {
            // Writes a module with one kit and one click sound. A failed write is only logged, so
            // the test then fails on its own checks of the list.
            ModuleFixture::Options o;
            o.kits = {1};
            o.clickSounds = 1;
            QString error;
            if (!ModuleFixture::write(root, o, &error))
                qWarning("%s", qPrintable(error));
        }
        return root;
    }

    // Widgets are found by object name, so renaming them in the form makes these lookups return
    // null.
    static QComboBox* combo(DeviceDetector& w) { return w.findChild<QComboBox*>(QStringLiteral("comboBox")); }
    static QPushButton* button(DeviceDetector& w, const char* name)
    {
        return w.findChild<QPushButton*>(QLatin1String(name));
    }

private slots:
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    void formAndTexts()
    {
        FakeDriveProvider drives;
        DeviceDetector w(&drives);
        // With no drives the window shows only the default entry; title, size, font and button
        // texts are pinned as they stand.
        QCOMPARE(w.windowTitle(), QStringLiteral("Select Disk"));
        QVERIFY(w.isWindow());
        QCOMPARE(w.size(), QSize(375, 82));
        QCOMPARE(w.font().family(), QStringLiteral("Microsoft YaHei"));
        QCOMPARE(button(w, "btnOk")->text(), QStringLiteral("Ok"));
        QCOMPARE(button(w, "btnCancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(itemTexts(combo(w)), QStringList{"Device Unconnect(Default)"});
    }

    // A window given a parent is still a window of its own.
    void staysAWindowWithAParent()
    {
        QWidget parent;
        FakeDriveProvider drives;
        // The parent owns the window and deletes it at the end of the test; the checks prove the
        // parent does not turn the window into a child widget.
        auto* w = new DeviceDetector(&drives, &parent);
        QVERIFY(w->isWindow());
        QCOMPARE(w->parentWidget(), &parent);
    }

    void noDrives()
    {
        FakeDriveProvider drives;
        DeviceDetector w(&drives);
        // getDevicePath returns only drive paths: the default entry is in the combo box but never
        // in this vector.
        QVERIFY(w.getDevicePath().isEmpty());
        QCOMPARE(itemTexts(combo(w)), QStringList{"Device Unconnect(Default)"});
        QCOMPARE(combo(w)->currentIndex(), 0);
    }

    void listsDrivesAndChoosesTheModule()
    {
        // Only the middle drive holds a module; the first and last are plain folders.
        const QString stick = makeDrive(QStringLiteral("list/STICK"), false);
        const QString module = makeDrive(QStringLiteral("list/MODULE"));
        const QString other = makeDrive(QStringLiteral("list/OTHER"), false);
        FakeDriveProvider drives;
        // The drive's label is not shown as item text; it becomes the tooltip of item 1, and the
        // item text is the path.
        drives.addDrive(stick, QStringLiteral("My stick"));
        drives.addDrive(module);
        drives.addDrive(other);
        DeviceDetector w(&drives);

        QCOMPARE(w.getDevicePath(), (QVector<QString>{stick, module, other}));
        QCOMPARE(itemTexts(combo(w)), (QStringList{"Device Unconnect(Default)", stick, module, other}));
        // The module drive is chosen although it is not first in the list.
        QCOMPARE(combo(w)->currentText(), module);
        QCOMPARE(combo(w)->itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("My stick"));
        // Asking again lists each drive once.
        QCOMPARE(w.getDevicePath().size(), 3);
        // Four entries: the default entry plus the three drives, with none repeated after the
        // second call.
        QCOMPARE(combo(w)->count(), 4);
    }

    void preselection_data()
    {
        // Drive B starts as a module like drive A, and second names the change made to it. current
        // is the expected index: 0 for the default entry, 1 for A, 2 for B. A later valid module
        // wins, a changed B falls back to A, and in the backup row nothing is chosen.
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("current");
        QTest::newRow("one module drive") << "" << 1;
        QTest::newRow("two module drives: the later") << "module" << 2;
        QTest::newRow("a file beside the module folder") << "rootFile" << 1;
        QTest::newRow("a fifth entry in the module folder") << "fifth" << 1;
        QTest::newRow("later drive with four other entries") << "backup" << 0;
        QTest::newRow("upper-case names") << "upper" << 2;
    }

    // The first drive always holds a module; the second one is varied.
    void preselection()
    {
        QFETCH(QString, second);
        QFETCH(int, current);
        // Counts across data rows so each row gets its own pair of folders, since m_tmp lasts for
        // the whole run.
        static int run = 0;
        const QString base = QStringLiteral("pre%1/").arg(++run);
        FakeDriveProvider drives;
        drives.addDrive(makeDrive(base + "A"));
        if (!second.isEmpty()) {
            const QString root = makeDrive(base + "B");
            QDir d(root);
            if (second == QLatin1String("rootFile")) {
                QFile f(d.filePath("photo.jpg"));
                QVERIFY(f.open(QIODevice::WriteOnly));
            } else if (second == QLatin1String("fifth")) {
                // Adds a SAVE folder inside the module folder; the table expects B to be passed
                // over for A.
                QVERIFY(d.mkpath("RM415/SAVE"));
            } else if (second == QLatin1String("backup")) {
                // Renames WAV_PRM so the module folder holds a folder of another name.
                QVERIFY(d.rename("RM415/WAV_PRM", "RM415/backup"));
            } else if (second == QLatin1String("upper")) {
                // Lower-case folder names still count, since the table expects B at index 2.
                QVERIFY(d.rename("RM415", "rm415"));
                QVERIFY(d.rename("rm415/KIT", "rm415/kit"));
            }
            drives.addDrive(root);
        }
        DeviceDetector w(&drives);
        // Reads the drives and chooses the preselected entry before the index is checked.
        w.getDevicePath();
        QCOMPARE(combo(w)->currentIndex(), current);
    }

    void okAndCancel()
    {
        const QString module = makeDrive(QStringLiteral("ok/MODULE"));
        FakeDriveProvider drives;
        drives.addDrive(module);
        DeviceDetector w(&drives);
        // Records each sendCurFilePath; takeFirst removes entries, so each later count covers only
        // one click.
        QSignalSpy sent(&w, &DeviceDetector::sendCurFilePath);
        w.getDevicePath();
        w.show();
        QTest::mouseClick(button(w, "btnOk"), Qt::LeftButton);
        // Ok hides the window and sends the chosen module path exactly once.
        QVERIFY(!w.isVisible());
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.takeFirst().at(0).toString(), module);

        w.show();
        // Choosing the default entry makes Ok send that entry's text. That text differs from the
        // empty string sent by Cancel, so a receiver can tell the two apart.
        combo(w)->setCurrentIndex(0);
        QTest::mouseClick(button(w, "btnOk"), Qt::LeftButton);
        QCOMPARE(sent.takeFirst().at(0).toString(), DeviceDetector::defaultEntryText());

        w.show();
        // Cancel also hides the window, and sends an empty string.
        QTest::mouseClick(button(w, "btnCancel"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.takeFirst().at(0).toString(), QString());
    }

    // Drives that are plugged in are added, drives that are pulled out go;
    // the user's choice stays while its drive is there.
    void followsDrives()
    {
        const QString a = makeDrive(QStringLiteral("follow/A"), false);
        const QString b = makeDrive(QStringLiteral("follow/B"), false);
        const QString c = makeDrive(QStringLiteral("follow/C"), false);
        FakeDriveProvider drives;
        drives.addDrive(a);
        drives.addDrive(b);
        DeviceDetector w(&drives);
        w.getDevicePath();
        // Index 2 is drive b, after the default entry and a.
        combo(w)->setCurrentIndex(2);

        drives.addDrive(c);
        // refreshDrives reads the provider again; the choice of b stays across an added drive and,
        // below, the removal of a that moves b's index.
        w.refreshDrives();
        QCOMPARE(itemTexts(combo(w)), (QStringList{"Device Unconnect(Default)", a, b, c}));
        QCOMPARE(combo(w)->currentText(), b);

        drives.removeDrive(a);
        w.refreshDrives();
        QCOMPARE(itemTexts(combo(w)), (QStringList{"Device Unconnect(Default)", b, c}));
        QCOMPARE(combo(w)->currentText(), b);

        drives.removeDrive(b);
        // Once the chosen drive is gone, the choice falls back to the default entry at index 0.
        w.refreshDrives();
        QCOMPARE(itemTexts(combo(w)), (QStringList{"Device Unconnect(Default)", c}));
        QCOMPARE(combo(w)->currentIndex(), 0);

        // An empty drive set leaves only the default entry.
        drives.setDrives({});
        w.refreshDrives();
        QCOMPARE(itemTexts(combo(w)), QStringList{"Device Unconnect(Default)"});
    }

    // Showing the window reads the drives.
    void showingRefreshes()
    {
        const QString a = makeDrive(QStringLiteral("show/A"), false);
        FakeDriveProvider drives;
        DeviceDetector w(&drives);
        // The drive is added after construction, so it can be listed only if show reads the
        // drives.
        drives.addDrive(a);
        w.show();
        QCOMPARE(itemTexts(combo(w)), (QStringList{"Device Unconnect(Default)", a}));
        w.close();
    }

    void chinese()
    {
        QTranslator cn;
        // The translator is loaded from the resources and installed before the window is built, so
        // the window's texts are translated when it is made.
        QVERIFY(cn.load(QStringLiteral(":/cn.qm")));
        QVERIFY(QCoreApplication::installTranslator(&cn));
        FakeDriveProvider drives;
        {
            DeviceDetector w(&drives);
            QSignalSpy sent(&w, &DeviceDetector::sendCurFilePath);
            QCOMPARE(w.windowTitle(), QStringLiteral("选择磁盘"));
            QCOMPARE(button(w, "btnOk")->text(), QStringLiteral("确定"));
            QCOMPARE(button(w, "btnCancel")->text(), QStringLiteral("取消"));
            QVERIFY(combo(w)->itemText(0).startsWith(QStringLiteral("设备未连接")));
            QTest::mouseClick(button(w, "btnOk"), Qt::LeftButton);
            // Ok on the default entry sends its translated text, and defaultEntryText returns that
            // same text. A receiver comparing the two therefore works in either language.
            QCOMPARE(sent.takeFirst().at(0).toString(), combo(w)->itemText(0));
            QCOMPARE(DeviceDetector::defaultEntryText(), combo(w)->itemText(0));
        }
        // failureBoxes returns the boxes without showing them, so their translated titles and
        // texts can be checked directly.
        const QVector<ModuleMessages::Box> boxes = ModuleMessages::failureBoxes(ModuleLayout::ModuleCheck::NoClick);
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes[0].text.startsWith(QStringLiteral("未找到节拍器音色")));
        QCOMPARE(boxes[1].title, QStringLiteral("错误"));
        QCoreApplication::removeTranslator(&cn);
    }

    // --- messages of a failed module check ------------------------------------------------

    void failureMessages_data()
    {
        // Each row lists the expected dialogs in order, as "Title|text". Every failure ends with
        // the same error, a check with a known cause puts a warning before it, and Ok shows
        // nothing.
        QTest::addColumn<int>("check");
        QTest::addColumn<QStringList>("shown");
        const QString notPad = QStringLiteral("Error|The current disk is not the sampler pad.");
        QTest::newRow("ok") << int(ModuleLayout::ModuleCheck::Ok) << QStringList();
        QTest::newRow("root holds a file") << int(ModuleLayout::ModuleCheck::RootHoldsFile) << QStringList{notPad};
        QTest::newRow("no module folder") << int(ModuleLayout::ModuleCheck::NoModuleFolder) << QStringList{notPad};
        QTest::newRow("folders missing") << int(ModuleLayout::ModuleCheck::FoldersMissing)
                                         << QStringList{"Warning|The target file was not found.", notPad};
        QTest::newRow("no CLICK") << int(ModuleLayout::ModuleCheck::NoClick)
                                  << QStringList{"Warning|Metronome sounds were not found.", notPad};
        QTest::newRow("bad WAV_PRM folder") << int(ModuleLayout::ModuleCheck::BadPrmFolder)
                                            << QStringList{"Warning|Wave prm file is error.", notPad};
    }

    void failureMessages()
    {
        QFETCH(int, check);
        QFETCH(QStringList, shown);
        ScriptedDialogs dialogs;
        // While dialogs lives, shown() lists what showFailure asked to show; a null parent is
        // passed.
        ModuleMessages::showFailure(nullptr, ModuleLayout::ModuleCheck(check));
        QCOMPARE(dialogs.shown(), shown);
        // Every message, warning or error, uses the warning icon and a single Ok button.
        for (const DialogService::Message& m : dialogs.messages) {
            QCOMPARE(m.icon, DialogService::Icon::Warning);
            QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
    }

    // A real module disk refused by the checks shows its messages in order.
    void strayFileInPrmFolderMessages()
    {
        // A valid fixture module gets one stray file in a numbered WAV_PRM folder. Here
        // scanModule's own verdict, not a chosen check, decides the messages.
        const QString root = makeDrive(QStringLiteral("stray/MODULE"));
        QVERIFY(QDir(root).mkpath(QStringLiteral("RM415/WAV_PRM/001")));
        QFile f(QDir(root).filePath(QStringLiteral("RM415/WAV_PRM/001/notes.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ModuleLayout::ModulePaths paths;
        const ModuleLayout::ModuleCheck c = ModuleLayout::scanModule(root, &paths);
        ScriptedDialogs dialogs;
        ModuleMessages::showFailure(nullptr, c);
        QCOMPARE(dialogs.shown(), (QStringList{"Warning|Wave prm file is error.",
                                               "Error|The current disk is not the sampler pad."}));
    }
};

QTEST_MAIN(TestDeviceDetector)
#include "tst_devicedetector.moc"
