// Benchmark (not a test): how long the window's thread stalls while the
// sound group file is written during a stream of changes of the groups.
//
//   build/bench/zqe_bench_groupautosave [--sounds N] [--seconds S] [--rounds N] [--every MS] [--dir PATH]
//
// Builds the group tree with --sounds sounds (default 100,000, the most a
// file may hold) in groups of 1,000, then runs, in alternating rounds, a
// stream of changes for --seconds seconds (default 5) under each autosave:
//   before  the earlier autosave, kept here as it was: at its timer the
//           window's thread collects the groups, makes the document,
//           compares it with the last one and writes it;
//   after   the program's autosave (SoundGroupAutosave): the window's
//           thread only copies the groups, a thread of its own makes,
//           compares and writes the document.
// The stream changes the tree every --every ms (default 50): a sound
// renamed; every 5th change a sound added; every 7th change the icon of a
// sound (nothing the file holds). A 1 ms timer measures the event loop:
// each gap between two of its ticks beyond the millisecond is a stall of
// the window's thread. Printed per round and autosave: the longest stall,
// the 99th percentile of the gaps, the stalls over 50 ms and the writes;
// before the rounds, the parts of a write on their own (the copy of the
// groups, the document, the write of the file), best / median / worst of
// 10; after them, best / median of the longest stall of each autosave.

#include "sounds/soundfilexml.h"
#include "sounds/soundgroupautosave.h"
#include "sounds/soundgroupmodel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using Group = soundfilexml::strSoundGroup;
using Sound = soundfilexml::strSoundItem;

namespace {

// The earlier autosave, as it was: everything on the window's thread.
class SyncAutosave : public QObject {
public:
    SyncAutosave(QAbstractItemModel* groups, QString path)
        : m_groups(groups)
        , m_path(std::move(path))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(SoundGroupAutosave::DELAY_MS);
        connect(&m_timer, &QTimer::timeout, this, &SyncAutosave::writeNow);
        m_written = currentXml();
        auto changed = [this]() { schedule(); };
        connect(groups, &QAbstractItemModel::dataChanged, this, changed);
        connect(groups, &QAbstractItemModel::rowsInserted, this, changed);
        connect(groups, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(groups, &QAbstractItemModel::rowsMoved, this, changed);
        connect(groups, &QAbstractItemModel::layoutChanged, this, changed);
        connect(groups, &QAbstractItemModel::modelReset, this, changed);
    }
    int writes() const { return m_writes; }

private:
    QByteArray currentXml() const { return soundfilexml::toXml(SoundGroupModel::collect(m_groups)); }
    void schedule()
    {
        if (!m_timer.isActive())
            m_timer.start();
    }
    void writeNow()
    {
        const QByteArray xml = currentXml();
        if (xml == m_written)
            return;
        QString reason;
        if (soundfilexml::writeXml(m_path, xml, &reason)) {
            m_written = xml;
            ++m_writes;
        } else {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(reason));
        }
    }

    QAbstractItemModel* m_groups;
    QString m_path;
    QTimer m_timer;
    QByteArray m_written;
    int m_writes = 0;
};

void fillTree(QStandardItemModel* model, int sounds, const QIcon& icon)
{
    QVector<Group> groups;
    for (int i = 0; i < sounds; ++i) {
        if (i % 1000 == 0) {
            groups.append(Group());
            groups.last().name = QStringLiteral("Group %1").arg(i / 1000 + 1);
        }
        Sound s;
        s.name = QStringLiteral("Snare %1").arg(i + 1, 6, 10, QLatin1Char('0'));
        s.file = QStringLiteral("/home/drummer/Samples/Pack %1/").arg(i / 1000 + 1) + s.name + QStringLiteral(".wav");
        groups.last().soundList.append(s);
    }
    SoundGroupModel::fill(model, groups, icon);
}

struct Round {
    double longest = 0;   // ms beyond the probe's 1 ms
    double p99 = 0;
    int over50 = 0;
    int writes = 0;
    int changes = 0;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

// Runs the stream of changes for `ms` and measures the event loop.
Round runStream(QStandardItemModel* model, int ms, int every, const QIcon& icon, const QIcon& otherIcon)
{
    Round round;
    std::vector<double> gaps;
    gaps.reserve(size_t(ms) * 2);
    QElapsedTimer clock;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    qint64 last = -1;
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            gaps.push_back(std::max(0.0, double(now - last) / 1e6 - 1.0));
        last = now;
    });
    QTimer stream;
    stream.setInterval(every);
    int k = 0;
    QObject::connect(&stream, &QTimer::timeout, [&]() {
        ++k;
        const int groups = model->rowCount();
        QStandardItem* group = model->item((k * 37) % groups);
        if (k % 7 == 0) {
            group->child((k * 11) % group->rowCount(), 0)->setIcon(k % 2 ? otherIcon : icon);
        } else if (k % 5 == 0) {
            SoundGroupModel::appendSound(group, QStringLiteral("Added %1").arg(k),
                                         QStringLiteral("/home/drummer/Added/%1.wav").arg(k), icon);
        } else {
            group->child((k * 13) % group->rowCount(), 0)->setText(QStringLiteral("Edit %1").arg(k));
        }
    });
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    clock.start();
    probe.start();
    stream.start();
    loop.exec();
    probe.stop();
    stream.stop();
    round.changes = k;
    round.longest = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    round.p99 = percentile(gaps, 0.99);
    round.over50 = int(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 50.0; }));
    return round;
}

template <typename F>
std::vector<double> timed(int times, F f)
{
    std::vector<double> v;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        v.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(v.begin(), v.end());
    return v;
}

void printParts(const char* what, const std::vector<double>& v)
{
    std::printf("  %-30s best %8.1f / median %8.1f / worst %8.1f ms\n", what, v.front(), v[v.size() / 2], v.back());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int sounds = soundfilexml::MAX_SOUNDS;
    int seconds = 5;
    int rounds = 3;
    int every = 50;
    QString dirPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--sounds"))
            sounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--every"))
            every = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--dir"))
            dirPath = QString::fromLocal8Bit(argv[i + 1]);
    }
    QTemporaryDir tmp((dirPath.isEmpty() ? QDir::tempPath() : dirPath) + QStringLiteral("/zqe_bench_groupautosave-XXXXXX"));
    if (!tmp.isValid() || sounds < 1000 || seconds < 1 || rounds < 1 || every < 1) {
        std::fprintf(stderr, "cannot start\n");
        return 1;
    }
    const QString path = tmp.filePath(QStringLiteral("soundlist.xml"));
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    const QIcon icon(red);
    const QIcon otherIcon(blue);

    QStandardItemModel model;
    fillTree(&model, sounds, icon);
    std::printf("%d sounds in %d groups; %d s of changes every %d ms (every 5th an added sound, every 7th an icon), "
                "1 ms probe\n",
                sounds, model.rowCount(), seconds, every);

    // The parts of one write.
    QVector<Group> copy;
    const std::vector<double> collect = timed(10, [&]() { copy = SoundGroupModel::collect(&model); });
    QByteArray xml;
    const std::vector<double> document = timed(10, [&]() { xml = soundfilexml::toXml(copy); });
    const std::vector<double> write = timed(10, [&]() { soundfilexml::writeXml(path, xml); });
    std::printf("parts of a write (%.1f MiB):\n", double(xml.size()) / (1024.0 * 1024.0));
    printParts("copy of the groups (collect)", collect);
    printParts("document (toXml)", document);
    printParts("write of the file (writeXml)", write);

    std::vector<double> longest[2];
    std::vector<double> p99[2];
    const char* names[2] = {"before", "after"};
    for (int r = 0; r < rounds; ++r) {
        for (int m = 0; m < 2; ++m) {
            const int which = (m + r) % 2;
            Round round;
            QElapsedTimer quit;
            double quitMs = 0;
            if (which == 0) {
                SyncAutosave before(&model, path);
                round = runStream(&model, seconds * 1000, every, icon, otherIcon);
                round.writes = before.writes();
            } else {
                auto after = std::make_unique<SoundGroupAutosave>(
                    &model,
                    [&path](const QByteArray& bytes, QString* reason) {
                        return soundfilexml::writeXml(path, bytes, reason) ? SoundGroupAutosave::Result::Written
                                                                           : SoundGroupAutosave::Result::Failed;
                    },
                    [](const QString& reason) { std::fprintf(stderr, "write failed: %s\n", qPrintable(reason)); });
                round = runStream(&model, seconds * 1000, every, icon, otherIcon);
                round.writes = after->attempts();
                quit.start();
                QString reason;
                after->finish(&reason);
                quitMs = double(quit.nsecsElapsed()) / 1e6;
            }
            longest[which].push_back(round.longest);
            p99[which].push_back(round.p99);
            std::printf("round %d %-6s longest stall %7.1f ms, 99th percentile %6.1f ms, stalls > 50 ms: %3d, "
                        "writes %2d, changes %d",
                        r + 1, names[which], round.longest, round.p99, round.over50, round.writes, round.changes);
            if (which == 1)
                std::printf(", last write at the end %.0f ms", quitMs);
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    for (int m = 0; m < 2; ++m) {
        std::vector<double> v = longest[m];
        std::sort(v.begin(), v.end());
        std::printf("%-6s longest stall best %7.1f / median %7.1f ms; 99th percentile median %6.1f ms\n", names[m],
                    v.front(), v[v.size() / 2], percentile(p99[m], 0.5));
    }
    return 0;
}
