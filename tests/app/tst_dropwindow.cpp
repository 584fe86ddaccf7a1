// Drops in the window: real drag and drop events on a pad cell pass the
// window's event filter and reach the document, the pad cell and the sound
// list.
#include "apptests.h"

#include "app/mainwindow1.h"
#include "sounds/sounddrag.h"
#include "sounds/soundlistcontroller.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestDropWindow : public QObject {
    Q_OBJECT

    // The point at the centre of label, in the pad cell's coordinates.
    static QPoint centreOf(QWidget* cell, QWidget* label)
    {
        return label->mapTo(cell, label->rect().center());
    }

private slots:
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
