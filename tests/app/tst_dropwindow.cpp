// Drops in the window: real drag and drop events on a pad cell pass the
// window's event filter and reach the document, the pad cell and the sound
// list; a drop into the sound list leaves both sound panels ready for the
// next drag; files from another program are answered as the groups take
// them.
#include "apptests.h"

#include "app/mainwindow1.h"
#include "editor/elidedlabel.h"
#include "modulefixture.h"
#include "sounds/sounddrag.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundlistcontroller.h"
#include "sounds/soundselection.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

class TestDropWindow : public QObject {
    Q_OBJECT

    // The point at the centre of label, in the pad cell's coordinates.
    static QPoint centreOf(QWidget* cell, QWidget* label)
    {
        return label->mapTo(cell, label->rect().center());
    }

    // The centre of a row's cell, in the view's viewport.
    static QPoint centreOf(QTreeView* view, const QStandardItem* cell)
    {
        return view->visualRect(cell->index()).center();
    }

    // What the drop side of a drag does: the target's enter, then its drop.
    static bool dropOn(QWidget* target, const QPoint& pos, const QMimeData* data)
    {
        QDragEnterEvent enter(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    // A stored sound (a 16-bit stereo WAV) at path.
    static bool writeSound(const QString& path, int seed)
    {
        QFile f(path);
        const QByteArray bytes = ModuleFixture::wavBytes(8, seed);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
    }

    // A drag that notes its data in log and hands it to drop (none: the
    // drag ends without a drop).
    static SoundDrag::Runner noted(QStringList* log, std::function<bool(const QMimeData*)> drop = {})
    {
        return [log, drop](QWidget*, QMimeData* data) {
            *log << QString::fromUtf8(data->data(SoundDrag::mimeFormat()));
            const bool taken = drop && drop(data);
            delete data;
            return taken ? Qt::MoveAction : Qt::IgnoreAction;
        };
    }

    // The window with the sound `file` added to the groups panel's first
    // group, shown; returns the sound's row (column 0). Drags out of either
    // panel run `groupsDrag` and `listDrag`: the drag runs from the press and
    // takes the button's release with it.
    struct Panels {
        ScriptedDialogs dialogs;
        MainWindow1 w;
        QTreeView* groups = nullptr;
        QTreeView* list = nullptr;
    };
    static QStandardItem* openPanels(Panels& p, const QString& file, const SoundDrag::Runner& groupsDrag,
                                     const SoundDrag::Runner& listDrag)
    {
        p.groups = p.w.ui->waveGroupTreeView;
        p.list = p.w.ui->totalWaveTreeView;
        p.w.soundGroups->addFilesToRow(0, {file});
        p.groups->expandAll();
        p.w.soundGroups->setDragRunner(groupsDrag);
        p.w.soundSelection->setDragRunner(listDrag);
        p.w.show();
        // The group may hold sounds of earlier runs (the sound group file).
        QStandardItem* group = p.w.soundListItemModel->item(0);
        return group->child(group->rowCount() - 1, 0);
    }

    // A press with the left button on cell of view, whose drag (if any)
    // takes the release.
    static void pressOn(MainWindow1& w, QTreeView* view, const QStandardItem* cell)
    {
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(view, cell));
        QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    }

private slots:

    // A sound dragged from the groups panel into the sound list, then the
    // first drag out of the list onto a pad: the pad takes it, and the list
    // has not moved sideways. Every kind of file a group takes and the
    // preview plays is taken; a long name is kept whole and drawn shortened
    // on the pad.
    void dropIntoListThenDragToPad_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");  // empty: a WAV
        QTest::newRow("WAV") << QStringLiteral("snare.wav") << QByteArray();
        // "FORM", size, "AIFF", then an empty "COMM" chunk is enough for the drop.
        const QByteArray aiff = QByteArray("FORM\0\0\0\x0c" "AIFFCOMM\0\0\0\0", 20);
        QTest::newRow("AIFF of a 50-character name")
            << QStringLiteral("FIFTY CHARACTERS OF A SOUND NAME THAT WIDENS CELLS.aif") << aiff;
        QTest::newRow("Wave64") << QStringLiteral("snare.w64") << QByteArray("riff.\x91\xcf\x11", 8);
    }

    void dropIntoListThenDragToPad()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString snare = QDir::toNativeSeparators(dir.filePath(fileName));
        const QString name = QFileInfo(fileName).completeBaseName();
        if (bytes.isEmpty()) {
            QVERIFY(writeSound(snare, 1));
        } else {
            QFile f(snare);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        Panels p;
        QWidget* listArea = p.w.ui->right_stackedWidgetPage1;
        QStringList toList;
        QStringList toPad;
        const MainWindow1::strPadWidgetGroup& cell = p.w.padWidgetGroup[2];
        QStandardItem* sound = openPanels(p, snare,
            noted(&toList, [&](const QMimeData* data) {
                return dropOn(listArea, p.list->mapTo(listArea, p.list->rect().center()), data);
            }),
            noted(&toPad, [&](const QMimeData* data) {
                return dropOn(cell.group, centreOf(cell.group, cell.lableA), data);
            }));
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        const QString dragged = name + QLatin1Char('*') + snare;

        QCOMPARE(sound->parent()->child(sound->row(), 1)->text(), snare);
        pressOn(p.w, p.groups, sound);
        QCOMPARE(toList, QStringList{dragged});
        QVERIFY(p.w.totalGroup);
        QCOMPARE(p.w.totalGroup->rowCount(), 1);
        QCOMPARE(p.w.totalGroup->child(0, 2)->text(), snare);
        // The dragged sound stays picked in the groups panel.
        QVERIFY(p.groups->selectionModel()->hasSelection());

        pressOn(p.w, p.list, p.w.totalGroup->child(0, 1));
        QCOMPARE(toPad, QStringList{dragged});
        QCOMPARE(p.w.kitAttrList.at(0).kpadChunk[2].soundName0, name);
        QCOMPARE(p.w.kitAttrList.at(0).kpadChunk[2].soundFile0, snare);
        QCOMPARE(cell.lableA->text(), name);
        auto* label = qobject_cast<ElidedLabel*>(cell.lableA);
        QVERIFY(label);
        QCOMPARE(label->shortened(), name.size() == 50);
        if (label->shortened())
            QVERIFY2(label->shownText().endsWith(QChar(0x2026)), qPrintable(label->shownText()));
        QCOMPARE(p.list->selectionModel()->selectedRows().size(), 1);
        QVERIFY(!p.groups->selectionModel()->hasSelection());
        QCOMPARE(p.list->horizontalScrollBar()->value(), 0);
        QCOMPARE(p.list->header()->sectionViewportPosition(0), 0);
        QVERIFY(p.dialogs.messages.isEmpty());
    }

    // The other way round: with a sound picked in the sound list, the first
    // press on a sound of the groups panel drags it.
    void listPickThenDragFromGroups()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString kick = QDir::toNativeSeparators(dir.filePath(QStringLiteral("kick.wav")));
        QVERIFY(writeSound(kick, 2));
        Panels p;
        QStringList fromGroups;
        QStringList fromList;
        QStandardItem* sound = openPanels(p, kick, noted(&fromGroups), noted(&fromList));
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        QCOMPARE(p.w.soundListPage->appendSound(QStringLiteral("kick"), kick), SoundListController::Append::Added);
        const QString dragged = QStringLiteral("kick*") + kick;

        pressOn(p.w, p.list, p.w.totalGroup->child(0, 1));
        QCOMPARE(fromList, QStringList{dragged});
        QVERIFY(p.list->selectionModel()->hasSelection());

        pressOn(p.w, p.groups, sound);
        QCOMPARE(fromGroups, QStringList{dragged});
        QVERIFY(p.groups->selectionModel()->hasSelection());
        QVERIFY(!p.list->selectionModel()->hasSelection());
    }

    // Files dragged from another program (their addresses as URLs and as
    // text, as file managers send them): while the drag moves and when it
    // is dropped. The groups take audio files and answer a copy (they keep
    // the path); a drag offered only for a move, or of nothing the place
    // takes, is refused. Pads and the sound list take sounds, not files; the
    // kit name takes text, not files.
    void filesFromAnotherProgram_data()
    {
        QTest::addColumn<QString>("target");    // groups, pad, list, name
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("actions");       // offered
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("added");         // rows of the bottom group
        const int copyOrMove = int(Qt::CopyAction | Qt::MoveAction);
        const int none = int(Qt::NoModifier);
        const QStringList wav{"snare.wav"};
        const QStringList text{"notes.txt"};
        QTest::newRow("a text file onto the groups: refused") << "groups" << text << copyOrMove << none << false << 0;
        QTest::newRow("a WAV offered only for a move onto the groups: refused")
            << "groups" << wav << int(Qt::MoveAction) << none << false << 0;
        QTest::newRow("a WAV offered for copy or move, Shift proposing the move: a copy")
            << "groups" << wav << copyOrMove << int(Qt::ShiftModifier) << true << 1;
        QTest::newRow("a text file and a WAV onto the groups: the WAV, as a copy")
            << "groups" << QStringList{"notes.txt", "snare.wav"} << copyOrMove << none << true << 1;
        QTest::newRow("a WAV onto a pad: refused") << "pad" << wav << copyOrMove << none << false << 0;
        QTest::newRow("a WAV onto the sound list: refused") << "list" << wav << copyOrMove << none << false << 0;
        QTest::newRow("a WAV offered only for a move onto the kit name: refused")
            << "name" << wav << int(Qt::MoveAction) << none << false << 0;
    }
    void filesFromAnotherProgram()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, files);
        QFETCH(int, actions);
        QFETCH(int, modifiers);
        QFETCH(bool, taken);
        QFETCH(int, added);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QList<QUrl> urls;
        for (const QString& name : qAsConst(files)) {
            const QString path = dir.filePath(name);
            QVERIFY(writeSound(path, 3));
            urls << QUrl::fromLocalFile(path);
        }
        QMimeData data;
        data.setUrls(urls);
        data.setText(urls.value(0).toString());
        ScriptedDialogs dialogs;
        MainWindow1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget* to = target == QLatin1String("groups") ? w.ui->left_stackedSoundWidget
                      : target == QLatin1String("pad")  ? w.padWidgetGroup[2].group
                      : target == QLatin1String("name") ? static_cast<QWidget*>(w.ui->kitNameLineEdit)
                                                        : w.ui->right_stackedWidgetPage1;
        const QString name = w.ui->kitNameLineEdit->text();
        const QPoint at = target == QLatin1String("pad")
                              ? centreOf(w.padWidgetGroup[2].group, w.padWidgetGroup[2].lableA)
                              : to->rect().center();
        QStandardItem* bottom = w.soundListItemModel->item(w.soundListItemModel->rowCount() - 1);
        QVERIFY(bottom);
        const int before = bottom->rowCount();
        const auto offered = Qt::DropActions(actions);
        const auto held = Qt::KeyboardModifiers(modifiers);

        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, held);
        QCoreApplication::sendEvent(to, &enter);
        QCOMPARE(enter.isAccepted(), taken);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, held);
        QCoreApplication::sendEvent(to, &move);
        QCOMPARE(move.isAccepted(), taken);
        // Dropped even after a refusal: refused alike, nothing taken.
        QDropEvent drop(at, offered, &data, Qt::LeftButton, held);
        QCoreApplication::sendEvent(to, &drop);
        QCOMPARE(drop.isAccepted(), taken);
        if (taken) {
            QCOMPARE(enter.dropAction(), Qt::CopyAction);
            QCOMPARE(move.dropAction(), Qt::CopyAction);
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
        }
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(bottom->rowCount(), before + added);
        const QString snare = QDir::toNativeSeparators(dir.filePath(QStringLiteral("snare.wav")));
        if (added > 0)
            QCOMPARE(bottom->child(bottom->rowCount() - 1, 1)->text(), snare);
        QVERIFY(w.kitAttrList.at(0).kpadChunk[2].soundFile0.isEmpty());
        QVERIFY(!w.totalGroup || w.totalGroup->rowCount() == 0);
        QCOMPARE(w.ui->kitNameLineEdit->text(), name);
    }

    void dropOnPadCell()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString snare = QDir::toNativeSeparators(dir.filePath(QStringLiteral("snare.wav")));
        {
            QFile f(snare);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("RIFF");
        }
        ScriptedDialogs dialogs;
        MainWindow1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        const MainWindow1::strPadWidgetGroup& cell = w.padWidgetGroup[2];
        const QPoint onB = centreOf(cell.group, cell.lableB);
        QVERIFY(!cell.lableA->geometry().contains(cell.lableA->parentWidget()->mapFrom(cell.group, onB)));
        std::unique_ptr<QMimeData> data(SoundDrag::mimeData(QStringLiteral("Snare"), snare));

        QDragEnterEvent enter(onB, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell.group, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(onB, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell.group, &drop);
        QVERIFY(drop.isAccepted());

        QVERIFY(dialogs.messages.isEmpty());
        const MainWindow1::KIT_PAD_SETTING& pad = w.kitAttrList.at(0).kpadChunk[2];
        QCOMPARE(pad.soundName1, QStringLiteral("Snare"));
        QCOMPARE(pad.soundFile1, snare);
        QVERIFY(pad.soundName0.isEmpty());
        QCOMPARE(cell.lableB->text(), QStringLiteral("Snare"));
        QVERIFY(w.totalGroup);
        QCOMPARE(w.totalGroup->rowCount(), 1);
        QCOMPARE(w.totalGroup->child(0, 2)->text(), snare);
        QCOMPARE(w.soundList, QVector<QString>{QStringLiteral("Snare")});
        // The pick list mirrors the sound list.
        QVERIFY(w.hhGroup);
        QCOMPARE(w.hhGroup->rowCount(), 1);

        // The same sound on another pad is listed once. (The application
        // delivers a drop to the widget that accepted the drag's enter.)
        const MainWindow1::strPadWidgetGroup& other = w.padWidgetGroup[4];
        const QPoint onA = centreOf(other.group, other.lableA);
        QDragEnterEvent enterOther(onA, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(other.group, &enterOther);
        QVERIFY(enterOther.isAccepted());
        QDropEvent again(onA, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(other.group, &again);
        QVERIFY(again.isAccepted());
        QCOMPARE(w.kitAttrList.at(0).kpadChunk[4].soundName0, QStringLiteral("Snare"));
        QCOMPARE(w.totalGroup->rowCount(), 1);

        // Several sounds picked: the pads refuse the drag.
        w.dropToPadOrRight = true;
        QDragEnterEvent refused(onB, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell.group, &refused);
        QVERIFY(!refused.isAccepted());
    }
};

ZQE_APP_TEST(TestDropWindow);
#include "tst_dropwindow.moc"
