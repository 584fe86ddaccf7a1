// The group file's autosave on a bare group tree: a burst of changes is
// written once, a steady stream of changes is still written while it goes
// on, a change after a write is written again, a change that leaves the
// text as it was (or touches nothing the file holds) writes nothing, and a
// failing write is reported once until a write succeeds again. The writes
// run on a thread of their own, one at a time, the newest groups winning;
// the last write, when the window goes, waits for the one that runs and
// holds every change. The real writer: the file read back holds the
// groups; a write that fails says the system's reason.

#include "sounds/soundfilexml.h"
#include "sounds/soundgroupautosave.h"
#include "sounds/soundgroupmodel.h"
#include "tests/support/fullvolume.h"

#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <atomic>
#include <thread>

using Group = soundfilexml::strSoundGroup;
using Result = SoundGroupAutosave::Result;

namespace {

Group group(const QString& name, const QStringList& sounds)
{
    Group g;
    g.name = name;
    for (const QString& n : sounds) {
        soundfilexml::strSoundItem s;
        s.name = n;
        s.file = QStringLiteral("/s/") + n + QStringLiteral(".wav");
        g.soundList.append(s);
    }
    return g;
}

// A tree and an autosave whose writer records what it is given. The writer
// runs on the autosave's thread: what it saw is handed to the test's side
// with each answer (`written`), or read after the thread ended (seen()).
struct Fixture {
    QStandardItemModel model;
    QList<QByteArray> written;        // each document the writer was given, as answered
    QList<Result> answers;            // the writer's next answers (Written when empty)
    QStringList reports;              // each reason reported
    std::unique_ptr<SoundGroupAutosave> autosave;

    // The writer's side.
    QMutex mutex;
    QList<QByteArray> writing;        // given to the writer, not yet answered
    QList<QByteArray> all;            // every document the writer was given
    QList<QThread*> threads;          // the thread of each write
    std::atomic<bool> gated{false};   // each write waits for one release of `gate`
    QSemaphore gate;
    QSemaphore entered;               // one release as each write starts

    explicit Fixture(const QVector<Group>& start)
    {
        SoundGroupModel::fill(&model, start, QIcon());
        autosave = std::make_unique<SoundGroupAutosave>(
            &model,
            [this](const QByteArray& xml, QString* reason) {
                entered.release();
                if (gated)
                    gate.acquire();
                QMutexLocker lock(&mutex);
                writing << xml;
                all << xml;
                threads << QThread::currentThread();
                const Result r = answers.isEmpty() ? Result::Written : answers.takeFirst();
                if (r == Result::Failed)
                    *reason = QStringLiteral("No space left on device");
                return r;
            },
            [this](const QString& reason) { reports << reason; });
        QObject::connect(autosave.get(), &SoundGroupAutosave::wrote, autosave.get(), [this]() {
            QMutexLocker lock(&mutex);
            written += writing;
            writing.clear();
        });
    }

    ~Fixture()
    {
        // A test that fails while a write waits must not hang the thread's end.
        gated = false;
        gate.release(100);
        autosave.reset();
    }

    QList<QByteArray> seen()
    {
        QMutexLocker lock(&mutex);
        return all;
    }

    QByteArray now() const { return soundfilexml::toXml(SoundGroupModel::collect(&model)); }
    void addSound(int groupRow, const QString& name)
    {
        SoundGroupModel::appendSound(model.item(groupRow), name, QStringLiteral("/s/") + name + ".wav", QIcon());
    }
};

} // namespace

class TestSoundGroupAutosave : public QObject {
    Q_OBJECT

private slots:
    // Groups added, renamed, removed, sounds added, moved and removed, all
    // at once: one write, of the tree as it stands after the last change,
    // and nothing left to write.
    void burstWritesOnce()
    {
        Fixture f({group("Default", {}), group("Drums", {"Kick", "Snare"})});
        QVERIFY(!f.autosave->pending());
        for (int i = 0; i < 20; ++i)
            f.model.appendRow(new QStandardItem(QStringLiteral("G%1").arg(i)));
        f.model.item(1)->setText(QStringLiteral("Drums 2"));
        for (int i = 0; i < 30; ++i)
            f.addSound(1, QStringLiteral("Tom%1").arg(i));
        f.model.item(1)->removeRow(0);
        f.model.insertRow(0, f.model.takeRow(2));
        f.model.item(1)->insertRow(3, f.model.item(1)->takeRow(0));
        f.model.removeRows(5, 3);
        QVERIFY(f.autosave->pending());
        QTRY_COMPARE(f.written.size(), 1);
        QCOMPARE(f.written.first(), f.now());
        QVERIFY(!f.autosave->pending());
        QCOMPARE(f.autosave->attempts(), 1);
        QVERIFY(f.reports.isEmpty());

        // The next change schedules the next write.
        f.addSound(0, QStringLiteral("Clap"));
        QVERIFY(f.autosave->pending());
        QTRY_COMPARE(f.written.size(), 2);
        QCOMPARE(f.written.last(), f.now());
        QVERIFY(f.written.last().contains("<name>Clap</name>"));
    }

    // Changes that never pause (one every 20 ms, for as long as no write
    // came) do not hold the write back.
    void steadyChangesStillWrite()
    {
        Fixture f({group("Default", {})});
        int changes = 0;
        QTimer stream;
        stream.setInterval(20);
        connect(&stream, &QTimer::timeout, [&] {
            f.addSound(0, QStringLiteral("S%1").arg(++changes));
            if (!f.written.isEmpty())
                stream.stop();
        });
        stream.start();
        QElapsedTimer bound;
        bound.start();
        while (f.written.isEmpty() && bound.elapsed() < 20000)
            QTest::qWait(10);
        QVERIFY2(!f.written.isEmpty(), "a stream of changes held the write back");
        QVERIFY(f.written.first().contains("<name>S1</name>"));
        stream.stop();
    }

    // A change that leaves the text as it was (an icon, a name set to
    // itself or put back) writes nothing.
    void unchangedTextWritesNothing()
    {
        Fixture f({group("Drums", {"Kick"})});
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::red);
        f.model.item(0)->child(0, 0)->setIcon(QIcon(pixmap));
        f.model.item(0)->setText(QStringLiteral("Drums X"));
        f.model.item(0)->setText(QStringLiteral("Drums"));
        QVERIFY(f.autosave->pending());
        QTRY_VERIFY(!f.autosave->pending());
        QCOMPARE(f.autosave->attempts(), 0);
        QVERIFY(f.written.isEmpty());
    }

    // A failing write is reported once; the next failures stay quiet; a
    // write that succeeds ends the quiet, so the next failure is reported.
    // A refusal is never reported (the start said so) and is tried again.
    void failureReportedOnceUntilSuccess()
    {
        Fixture f({group("Default", {})});
        f.answers << Result::Failed << Result::Failed << Result::Written << Result::Failed << Result::Refused
                  << Result::Written;
        const QStringList names{"A", "B", "C", "D", "E", "F"};
        const QList<int> reportsAfter{1, 1, 1, 2, 2, 2};
        for (int i = 0; i < names.size(); ++i) {
            f.addSound(0, names.at(i));
            QTRY_COMPARE(f.written.size(), i + 1);
            QCOMPARE(f.reports.size(), reportsAfter.at(i));
        }
        QCOMPARE(f.reports.first(), QStringLiteral("No space left on device"));
        // Each write after a failure or refusal carries every change since
        // the last one written.
        QVERIFY(f.written.at(1).contains("<name>A</name>"));
        QVERIFY(f.written.at(5).contains("<name>E</name>"));
    }

    // Nothing after stop(): the window writes the file itself when it goes.
    void stopEndsWrites()
    {
        Fixture f({group("Default", {})});
        f.addSound(0, QStringLiteral("A"));
        QVERIFY(f.autosave->pending());
        f.autosave->stop();
        QVERIFY(!f.autosave->pending());
        f.addSound(0, QStringLiteral("B"));
        QVERIFY(!f.autosave->pending());
        f.autosave->writeNow();
        QCOMPARE(f.autosave->attempts(), 0);
    }

    // What the file does not hold schedules nothing: the sounds' icons (a
    // theme change), a selection, an expand or collapse.
    void nothingTheFileHoldsSchedulesNothing()
    {
        Fixture f({group("Drums", {"Kick", "Snare"}), group("Keys", {"Piano"})});
        QTreeView view;
        view.setModel(&f.model);
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::red);
        for (int g = 0; g < f.model.rowCount(); ++g) {
            for (int r = 0; r < f.model.item(g)->rowCount(); ++r)
                f.model.item(g)->child(r, 0)->setIcon(QIcon(pixmap));
        }
        f.model.item(0)->child(0, 0)->setToolTip(QStringLiteral("a tip"));
        view.expandAll();
        view.collapse(f.model.index(1, 0));
        view.selectionModel()->select(f.model.index(0, 0, f.model.index(0, 0)), QItemSelectionModel::Select);
        view.setCurrentIndex(f.model.index(1, 0));
        QVERIFY(!f.autosave->pending());
        QTest::qWait(SoundGroupAutosave::DELAY_MS + 100);
        QCOMPARE(f.autosave->attempts(), 0);
        QVERIFY(f.seen().isEmpty());
    }

    // The copy handed to the writing thread is renewed only in the groups
    // that changed: whatever changes (sounds added, removed, renamed, moved
    // between groups, a file replaced, groups added, removed, renamed,
    // moved, sorted), each write holds the tree as it stands.
    void eachWriteHoldsTheTree()
    {
        Fixture f({group("Default", {"A"}), group("Drums", {"Kick", "Snare", "Tom"}), group("Keys", {})});
        QByteArray last = f.now();
        quint32 seed = 7;
        auto next = [&seed](int bound) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % quint32(bound));
        };
        for (int round = 0; round < 40; ++round) {
            for (int op = 0; op < 3; ++op) {
                const int groups = f.model.rowCount();
                QStandardItem* g = f.model.item(next(groups));
                const int sounds = g->rowCount();
                switch (next(9)) {
                case 0:
                    f.addSound(g->row(), QStringLiteral("N%1_%2").arg(round).arg(op));
                    break;
                case 1:
                    if (sounds > 0)
                        g->removeRow(next(sounds));
                    break;
                case 2:
                    if (sounds > 0)
                        g->child(next(sounds), 0)->setText(QStringLiteral("R%1").arg(round));
                    break;
                case 3:
                    if (sounds > 0)
                        g->child(next(sounds), 1)->setText(QStringLiteral("/f/%1.wav").arg(round));
                    break;
                case 4:
                    if (sounds > 0) {
                        QStandardItem* to = f.model.item(next(groups));
                        const QList<QStandardItem*> row = g->takeRow(next(sounds));
                        to->insertRow(next(to->rowCount() + 1), row);
                    }
                    break;
                case 5:
                    g->setText(QStringLiteral("G%1_%2").arg(round).arg(op));
                    break;
                case 6:
                    f.model.insertRow(next(groups + 1), new QStandardItem(QStringLiteral("New%1").arg(round)));
                    break;
                case 7:
                    if (groups > 2)
                        f.model.removeRow(next(groups));
                    break;
                case 8:
                    if (groups > 1)
                        f.model.insertRow(next(groups - 1), f.model.takeRow(next(groups)));
                    else
                        f.model.sort(0, round % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
                    break;
                }
            }
            if (round % 10 == 9)
                f.model.sort(0);
            f.autosave->writeNow();
            QTRY_VERIFY(!f.autosave->pending());
            if (!f.written.isEmpty())
                last = f.written.last();
            QCOMPARE(last, f.now());
        }
        QVERIFY(f.written.size() > 20);
    }

    // Every write runs on the autosave's own thread, never on the window's.
    void writesOffTheWindowsThread()
    {
        Fixture f({group("Default", {})});
        f.addSound(0, QStringLiteral("A"));
        QTRY_COMPARE(f.written.size(), 1);
        f.addSound(0, QStringLiteral("B"));
        QTRY_COMPARE(f.written.size(), 2);
        QString reason;
        QCOMPARE(f.autosave->finish(&reason), Result::Written);
        const QList<QThread*> threads = [&] {
            QMutexLocker lock(&f.mutex);
            return f.threads;
        }();
        QCOMPARE(threads.size(), 3);
        for (QThread* thread : threads) {
            QVERIFY(thread != QThread::currentThread());
            QVERIFY(thread != qApp->thread());
        }
        QCOMPARE(threads.at(0), threads.at(2));
    }

    // One write at a time: the groups handed over while one runs wait, and
    // newer ones replace them; when it ends, the newest groups are written
    // once.
    void newestGroupsWinWhileAWriteRuns()
    {
        Fixture f({group("Default", {})});
        f.gated = true;
        f.addSound(0, QStringLiteral("A"));
        f.autosave->writeNow();
        QVERIFY(f.entered.tryAcquire(1, 10000));
        for (const char* name : {"B", "C", "D"}) {
            f.addSound(0, QString::fromLatin1(name));
            f.autosave->writeNow();
        }
        QVERIFY(f.autosave->pending());
        f.gated = false;
        f.gate.release();
        QTRY_VERIFY(!f.autosave->pending());
        QCOMPARE(f.autosave->attempts(), 2);
        QCOMPARE(f.written.size(), 2);
        QVERIFY(f.written.at(0).contains("<name>A</name>") && !f.written.at(0).contains("<name>B</name>"));
        QCOMPARE(f.written.at(1), f.now());
    }

    // The last write, when the window goes: it waits for the write that
    // runs, then writes every change made since, whole, even when nothing
    // changed; nothing is written or reported after it.
    void finishWritesEveryChange_data()
    {
        QTest::addColumn<bool>("writeRuns");
        QTest::addColumn<bool>("changed");
        QTest::newRow("a write runs, changes after it") << true << true;
        QTest::newRow("scheduled changes") << false << true;
        QTest::newRow("nothing changed") << false << false;
    }

    void finishWritesEveryChange()
    {
        QFETCH(bool, writeRuns);
        QFETCH(bool, changed);
        Fixture f({group("Default", {"Kick"})});
        if (writeRuns) {
            f.gated = true;
            f.addSound(0, QStringLiteral("A"));
            f.autosave->writeNow();
            QVERIFY(f.entered.tryAcquire(1, 10000));
        }
        if (changed) {
            for (int i = 0; i < 50; ++i)
                f.addSound(0, QStringLiteral("S%1").arg(i));
            f.model.item(0)->setText(QStringLiteral("Drums"));
        }
        // The write that runs ends a moment after the last one was asked for.
        std::thread release([&f]() {
            QThread::msleep(200);
            f.gated = false;
            f.gate.release();
        });
        QString reason;
        const Result result = f.autosave->finish(&reason);
        release.join();
        QCOMPARE(result, Result::Written);
        QVERIFY(reason.isEmpty());
        const QList<QByteArray> seen = f.seen();
        QCOMPARE(seen.size(), writeRuns ? 2 : 1);
        QCOMPARE(seen.last(), f.now());
        if (changed)
            QVERIFY(seen.last().contains("<group name=\"Drums\">") && seen.last().contains("<name>S49</name>"));

        // Nothing more.
        f.addSound(0, QStringLiteral("Late"));
        f.autosave->writeNow();
        QCOMPARE(f.autosave->finish(&reason), Result::Refused);
        QTest::qWait(50);
        QCOMPARE(f.seen().size(), writeRuns ? 2 : 1);
        QCOMPARE(f.autosave->attempts(), 0);
        QVERIFY(f.reports.isEmpty());
    }

    // A last write that fails gives its reason to the window (which puts it
    // on the error output) and shows nothing.
    void finishFailureGivesTheReason()
    {
        Fixture f({group("Default", {})});
        f.answers << Result::Failed;
        f.addSound(0, QStringLiteral("A"));
        QString reason;
        QCOMPARE(f.autosave->finish(&reason), Result::Failed);
        QCOMPARE(reason, QStringLiteral("No space left on device"));
        QCoreApplication::processEvents();
        QVERIFY(f.reports.isEmpty());
    }

    // The writer of the file: the whole document replaces the file, which
    // reads back as the groups; a write that cannot be made gives the
    // system's reason and leaves the file as it was.
    void fileWriter()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = QDir(dir.path()).filePath(QStringLiteral("soundlist.xml"));
        const QVector<Group> groups{group("Drums", {"Kick", "Snare"}), group("Empty", {})};
        QString reason;
        QVERIFY2(soundfilexml::writeXml(path, soundfilexml::toXml(groups), &reason), qPrintable(reason));
        QVector<Group> back;
        QVERIFY(soundfilexml().readSoundFileList(path, back).ok());
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.at(0).soundList.size(), 2);
        QCOMPARE(back.at(0).soundList.at(1).file, QStringLiteral("/s/Snare.wav"));

        const QString inMissing = QDir(dir.path()).filePath(QStringLiteral("missing/soundlist.xml"));
        reason.clear();
        QVERIFY(!soundfilexml::writeXml(inMissing, "<groups/>\n", &reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(!QFileInfo::exists(inMissing));
        // A folder under the name is not replaced.
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("folder.xml"));
        QVERIFY(QDir().mkpath(folder));
        reason.clear();
        QVERIFY(!soundfilexml().writeSoundFileListXml(folder, groups, &reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(QFileInfo(folder).isDir());
    }

    // The real writer on a full disk (a small group file: all of it is in
    // the write buffer until the flush): the file keeps the groups it had,
    // the system's reason is reported once for two failed writes, and with
    // room again the next change writes every change since.
    void fullDiskReportedOnceFileKept()
    {
        FullVolume volume;
        if (!volume.isMounted())
            QSKIP(qPrintable(volume.why()));
        const QString path = volume.filePath(QStringLiteral("soundlist.xml"));
        const QVector<Group> start{group("Default", {}), group("Drums", {"Kick"})};
        const QByteArray old = soundfilexml::toXml(start);
        QString reason;
        QVERIFY2(soundfilexml::writeXml(path, old, &reason), qPrintable(reason));
        auto fileBytes = [&path]() {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        QStandardItemModel model;
        SoundGroupModel::fill(&model, start, QIcon());
        QStringList reports;
        SoundGroupAutosave autosave(
            &model,
            [&path](const QByteArray& xml, QString* why) {
                return soundfilexml::writeXml(path, xml, why) ? Result::Written : Result::Failed;
            },
            [&reports](const QString& why) { reports << why; });
        QVERIFY(volume.fill());
        SoundGroupModel::appendSound(model.item(1), QStringLiteral("Snare"), QStringLiteral("/s/Snare.wav"), QIcon());
        QTRY_COMPARE(autosave.attempts(), 1);
        SoundGroupModel::appendSound(model.item(1), QStringLiteral("Tom"), QStringLiteral("/s/Tom.wav"), QIcon());
        QTRY_COMPARE(autosave.attempts(), 2);
        QCOMPARE(reports, QStringList{QString::fromLocal8Bit(std::strerror(ENOSPC))});
        QCOMPARE(fileBytes(), old);
        QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"soundlist.xml"});

        QVERIFY(volume.release());
        SoundGroupModel::appendSound(model.item(1), QStringLiteral("Clap"), QStringLiteral("/s/Clap.wav"), QIcon());
        QTRY_COMPARE(autosave.attempts(), 3);
        QCOMPARE(reports.size(), 1);
        const QByteArray now = fileBytes();
        QVERIFY(now.contains("<name>Snare</name>") && now.contains("<name>Tom</name>") && now.contains("<name>Clap</name>"));
    }
};

QTEST_MAIN(TestSoundGroupAutosave)
#include "tst_soundgroupautosave.moc"
