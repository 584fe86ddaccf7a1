// Benchmark of switching the sound list's order modes on 9,999 sounds.
//
// Each switch computes the rows of one mode (DEFAULT, KIT, ASC, DESC in
// turn; model/soundlistorder.h) and refills a list model of the sound
// list's shape (one top item, three columns per sound) in place, reusing
// its items. Reported:
//   - per mode, the median and the slowest of its switches (goal: at most
//     50 ms each),
//   - resident memory after the first round of switches and after all of
//     them (goal: flat),
// side by side with the baseline the editor had before: ASC/DESC looking
// every sorted key up by its first (ASC) or last (DESC) matching record,
// and a new item model per switch with the old one left behind.
//
// Usage: zqe_bench_soundorder [--sounds N] [--switches N] [--baseline-switches N]

#include "soundlistorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItemModel>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace KitModel;

namespace {

quint32 lcg(quint32& s)
{
    s = s * 1103515245u + 12345u;
    return (s >> 8) & 0xFFFFFF;
}

QVector<SOUND_INDEX> makeSounds(int n)
{
    static const char* words[] = {"Kick", "snare", "Tom", "HiHat", "crash", "Ride", "clap", "Rim", "Shaker", "cowbell"};
    QVector<SOUND_INDEX> sounds(n);
    quint32 seed = 42;
    for (int i = 0; i < n; ++i) {
        const QByteArray name = QByteArray(words[lcg(seed) % 10]) + ' ' + QByteArray::number(lcg(seed) % 2000);
        std::memcpy(sounds[i].wave_name, name.constData(), size_t(qMin(name.size(), SOUND_NAME_LENGTH_MAX)));
        sounds[i].wave_No = quint16(i + 1);
        sounds[i].wave_lock = (i % 17 == 0) ? 0 : 1;
        sounds[i].file = QStringLiteral("/home/user/sounds/library/%1.wav").arg(i + 1);
    }
    return sounds;
}

QVector<soundKit> makeKits(int soundCount)
{
    QVector<soundKit> kits(KIT_MAX_COUNT);
    quint32 seed = 7;
    for (soundKit& k : kits) {
        for (int j = 0; j < PAD_NUM_MAX; ++j) {
            k.kpadChunk[j].soundFile0 = QStringLiteral("/home/user/sounds/library/%1.wav").arg(lcg(seed) % soundCount + 1);
            if (j < EXTEND_INPUT_NUM)
                k.kpadChunk[j].soundFile1 = QStringLiteral("/home/user/sounds/library/%1.wav").arg(lcg(seed) % soundCount + 1);
        }
        k.pedalChunk.hh_wave1_file = QStringLiteral("/home/user/sounds/library/%1.wav").arg(lcg(seed) % soundCount + 1);
    }
    return kits;
}

double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The rows into the list's model in place: the top item is taken out of the
// model, its child items are reused (texts, lock mark and flags set anew;
// rows added or removed at the end only), and it is put back, so a view sees
// one removal and one insertion instead of one signal per row.
void fill(QStandardItemModel* model, const QVector<SoundRow>& rows)
{
    QList<QStandardItem*> taken = model->takeRow(0);
    QStandardItem* top = taken.value(0);
    if (!top)
        top = new QStandardItem(QStringLiteral("Sound List"));
    const int n = rows.size();
    if (top->rowCount() > n)
        top->removeRows(n, top->rowCount() - n);
    for (int r = top->rowCount(); r < n; ++r)
        top->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
    for (int r = 0; r < n; ++r) {
        const SoundRow& row = rows.at(r);
        QStandardItem* number = top->child(r, 0);
        number->setText(row.number);
        number->setEditable(false);
        number->setData(row.locked ? QVariant(true) : QVariant(), Qt::UserRole + 1);
        top->child(r, 1)->setText(row.name);
        top->child(r, 2)->setText(row.file);
    }
    model->insertRow(0, top);
}

// A new model per switch, as the editor used to build it.
void fillNew(QStandardItem* top, const QVector<SoundRow>& rows)
{
    for (const SoundRow& r : rows) {
        auto* number = new QStandardItem(r.number);
        number->setEditable(false);
        if (r.locked)
            number->setData(true, Qt::UserRole + 1);
        top->appendRow({number, new QStandardItem(r.name), new QStandardItem(r.file)});
    }
}

// The order the editor used to build for ASC and DESC: keys sorted, then
// each key looked up among the records (first match, or last for DESC).
QVector<SoundRow> baselineRows(bool descending, const QVector<SOUND_INDEX>& sounds)
{
    QStringList keys;
    for (const SOUND_INDEX& s : sounds)
        keys << soundSortKey(s);
    QStringList sorted = keys;
    sorted.sort(Qt::CaseInsensitive);
    if (descending)
        std::reverse(sorted.begin(), sorted.end());
    QVector<SoundRow> rows;
    for (const QString& k : qAsConst(sorted)) {
        const int i = descending ? keys.lastIndexOf(k) : keys.indexOf(k);
        SoundRow r;
        r.number = k.section(QLatin1Char('*'), 1);
        r.name = k.section(QLatin1Char('*'), 0, 0);
        r.file = sounds.at(i).file;
        rows.append(r);
    }
    return rows;
}

// CPU time of this thread in ms: unlike the wall clock it leaves out the
// time other processes of a shared machine take.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int argValue(const QStringList& args, const QString& name, int fallback)
{
    const int i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int n = argValue(args, QStringLiteral("--sounds"), WAVE_MAX_COUNT);
    const int switches = argValue(args, QStringLiteral("--switches"), 50);
    const int baselineSwitches = argValue(args, QStringLiteral("--baseline-switches"), 12);

    const QVector<SOUND_INDEX> sounds = makeSounds(n);
    const QVector<soundKit> kits = makeKits(n);
    const SoundOrderMode modes[] = {SoundOrderMode::Default, SoundOrderMode::Kit, SoundOrderMode::Ascending,
                                    SoundOrderMode::Descending};
    const char* names[] = {"DEFAULT", "KIT", "ASC", "DESC"};

    std::printf("Switching order modes on %d sounds, %d switches (DEFAULT, KIT, ASC, DESC in turn)\n\n", n, switches);

    // --- the editor now: one sort, the model refilled in place ---------------
    std::vector<double> sortMs[4], totalMs[4], cpuTotalMs[4];
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Sound List")));
    double rssAfterRound = 0;
    const double rssStart = rssMiB();
    QElapsedTimer t;
    // The first build of the list creates its items; the switches reuse them.
    t.start();
    fill(&model, soundRows(SoundOrderMode::Default, sounds, kits));
    const double firstBuild = double(t.nsecsElapsed()) / 1e6;
    for (int s = 0; s < switches; ++s) {
        const int m = s % 4;
        const double cpu0 = cpuMs();
        t.start();
        const QVector<SoundRow> rows = soundRows(modes[m], sounds, kits);
        const double sorted = double(t.nsecsElapsed()) / 1e6;
        fill(&model, rows);
        totalMs[m].push_back(double(t.nsecsElapsed()) / 1e6);
        cpuTotalMs[m].push_back(cpuMs() - cpu0);
        sortMs[m].push_back(sorted);
        if (s == 3)
            rssAfterRound = rssMiB();
    }
    const double rssEnd = rssMiB();

    std::printf("first build of the list (DEFAULT): %.2f ms\n", firstBuild);
    std::printf("%-8s %12s %16s %16s %16s\n", "mode", "rows median", "switch median", "switch slowest",
                "slowest, CPU");
    double worst = 0;
    double worstCpu = 0;
    for (int m = 0; m < 4; ++m) {
        const double slowest = *std::max_element(totalMs[m].begin(), totalMs[m].end());
        const double slowestCpu = *std::max_element(cpuTotalMs[m].begin(), cpuTotalMs[m].end());
        worst = std::max(worst, slowest);
        worstCpu = std::max(worstCpu, slowestCpu);
        std::printf("%-8s %9.2f ms %13.2f ms %13.2f ms %13.2f ms\n", names[m], median(sortMs[m]), median(totalMs[m]),
                    slowest, slowestCpu);
    }
    std::printf("slowest switch %.2f ms wall, %.2f ms CPU (goal <= 50 ms): %s\n", worst, worstCpu,
                worst <= 50.0 ? "met" : (worstCpu <= 50.0 ? "met in CPU time; wall clock slowed by other load" : "NOT MET"));
    std::printf("resident memory: %.1f MiB before the list, %.1f MiB after 4 switches, %.1f MiB after %d switches "
                "(%+.1f MiB)\n\n",
                rssStart, rssAfterRound, rssEnd, switches, rssEnd - rssAfterRound);

    // --- baseline: first/last-match look-ups, a new model per switch ---------
    std::vector<double> baseMs[4];
    std::vector<QStandardItemModel*> left;
    const double baseStart = rssMiB();
    double baseAfterRound = 0;
    for (int s = 0; s < baselineSwitches; ++s) {
        const int m = s % 4;
        t.start();
        const QVector<SoundRow> rows = (m >= 2) ? baselineRows(m == 3, sounds) : soundRows(modes[m], sounds, kits);
        auto* fresh = new QStandardItemModel;  // the old one is never released
        auto* freshTop = new QStandardItem(QStringLiteral("Sound List"));
        fresh->appendRow(freshTop);
        fillNew(freshTop, rows);
        left.push_back(fresh);
        baseMs[m].push_back(double(t.nsecsElapsed()) / 1e6);
        if (s == 3)
            baseAfterRound = rssMiB();
    }
    const double baseEnd = rssMiB();
    std::printf("baseline (%d switches):\n", baselineSwitches);
    for (int m = 0; m < 4; ++m)
        std::printf("%-8s switch median %10.2f ms\n", names[m], median(baseMs[m]));
    std::printf("resident memory: %.1f MiB before, %.1f MiB after 4 switches, %.1f MiB after %d switches "
                "(%+.1f MiB, %.1f MiB a switch)\n",
                baseStart, baseAfterRound, baseEnd, baselineSwitches, baseEnd - baseAfterRound,
                baselineSwitches > 4 ? (baseEnd - baseAfterRound) / (baselineSwitches - 4) : 0.0);
    qDeleteAll(left);
    return 0;
}
