// Benchmark of the sound list with many sounds, in the main window (Windows
// program) on the offscreen platform:
//   - adding 9,999 sounds in one request, every third file badly named so
//     that it takes a fallback name "SOUND~nnnnn" (goal: under one second),
//   - deleting 1,000 of them, scattered over the list, while the 100 kits
//     use 1,900 other sounds, so the in-use check has work (goal: under one
//     second),
//   - resident memory of the whole program with 9,999 sounds listed (goal:
//     under 150 MB),
// side by side with the baseline the editor had before, run on the same
// kind of data without the window: every fallback name looked for by
// asking the model for each candidate, and for each deleted sound a scan of
// the records for its lock, of every kit field for its use and of the
// records for its record, removed one at a time. The baseline adds fewer
// sounds (its time grows with the cube of the bad names); its count is
// printed with it.
//
// Usage: QT_QPA_PLATFORM=offscreen zqe_bench_soundlist
//            [--sounds N] [--delete N] [--baseline-sounds N]

#include "app/mainwindow1.h"
#include "model/soundlistrules.h"
#include "model/soundnames.h"
#include "sounds/soundlistcontroller.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelection>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>

using namespace KitModel;

namespace {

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

// Every third name breaks the name rule ("(Room)"), the others are fine.
QStringList makeFiles(int n)
{
    QStringList files;
    files.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const QString name = i % 3 == 0 ? QStringLiteral("Snare %1 (Room)").arg(i) : QStringLiteral("Kick %1").arg(i);
        files << QDir::toNativeSeparators(QStringLiteral("/home/user/sounds/library/") + name + QStringLiteral(".wav"));
    }
    return files;
}

// The kits use the files at positions 0, 5, 10, ... (up to 1,900 of them).
void useSounds(QVector<soundKit>& kits, const QStringList& files)
{
    int next = 0;
    for (soundKit& k : kits) {
        for (KIT_PAD_SETTING& pad : k.kpadChunk) {
            if (next < files.size())
                pad.soundFile0 = files.at(next);
            next += 5;
        }
    }
}

// Rows to delete: every 7th row not used by a kit, n of them.
QVector<int> rowsToDelete(int rows, int n)
{
    QVector<int> picked;
    for (int r = 1; r < rows && picked.size() < n; r += 7) {
        if (r % 5 != 0)
            picked << r;
    }
    return picked;
}

// ---- the baseline: the old search and scans --------------------------------------

double baselineAdd(const QStringList& files, QStandardItemModel& model, QStandardItem* top,
                   QVector<SOUND_INDEX>& records)
{
    QElapsedTimer t;
    t.start();
    for (const QString& file : files) {
        QString name = SoundNames::nameFromFile(file);
        if (SoundListRules::checkName(name) != SoundListRules::NameFault::None) {
            name = SoundNames::fallbackName(name, QStringLiteral("SOUND"), 16, [&](const QString& candidate) {
                return SoundNames::modelHasSound(&model, candidate, 1);
            });
        }
        const quint16 number = records.isEmpty() ? 1 : quint16(records.last().wave_No + 1);
        records.append(SoundListRules::newRecord(name, file, number));
        top->appendRow({new QStandardItem(QString::number(number)), new QStandardItem(name), new QStandardItem(file)});
    }
    return double(t.nsecsElapsed()) / 1e6;
}

bool baselineInUse(const QVector<soundKit>& kits, const QString& file)
{
    for (const soundKit& k : kits) {
        for (const KIT_PAD_SETTING& pad : k.kpadChunk) {
            if (pad.soundFile0 == file || pad.soundFile1 == file)
                return true;
        }
        const PEDAL_SETTING& p = k.pedalChunk;
        for (const QString* f : {&p.hh_wave1_file, &p.hh_wave2_file, &p.hh_wave3_file, &p.hh_wave4_file,
                                 &p.hh_wave5_file}) {
            if (*f == file)
                return true;
        }
    }
    return false;
}

double baselineDelete(QVector<int> rows, QStandardItem* top, QVector<SOUND_INDEX>& records,
                      const QVector<soundKit>& kits)
{
    QElapsedTimer t;
    t.start();
    int refused = 0;
    for (int r : rows) {
        const QString file = top->child(r, 2)->text();
        for (const SOUND_INDEX& s : records) {
            if (s.file == file && s.wave_lock == 0)
                ++refused;
        }
        if (baselineInUse(kits, file))
            ++refused;
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows) {
        const QString file = top->child(r, 2)->text();
        for (int i = 0; i < records.size(); ++i) {
            if (records.at(i).file == file) {
                records.remove(i);
                break;
            }
        }
        top->removeRow(r);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (refused)
        std::printf("  (baseline refused %d)\n", refused);
    return ms;
}

int argValue(const QStringList& args, const char* name, int fallback)
{
    const int i = args.indexOf(QLatin1String(name));
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int sounds = qBound(1, argValue(args, "--sounds", 9999), SoundListRules::MaxSounds);
    const int deletions = argValue(args, "--delete", 1000);
    const int baselineSounds = qBound(1, argValue(args, "--baseline-sounds", 1500), sounds);

    // The window reads and writes its sound group file in the working
    // folder: a folder of its own.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "no working folder\n");
        return 1;
    }
    ScriptedDialogs dialogs;  // the name boxes are recorded, not shown
    const double rssBefore = rssMiB();

    auto* w = new MainWindow1;
    const double rssWindow = rssMiB();
    const QStringList files = makeFiles(sounds);
    useSounds(w->kitAttrList, files);

    QElapsedTimer t;
    t.start();
    w->soundListPage->addFiles(files);
    const double addMs = double(t.nsecsElapsed()) / 1e6;
    QStandardItem* top = w->soundListPage->topItem();
    app.processEvents();
    const double rssListed = rssMiB();
    const int boxes = dialogs.messages.size();

    const QVector<int> doomed = rowsToDelete(top->rowCount(), deletions);
    QItemSelection selection;
    for (int r : doomed)
        selection.select(top->child(r, 0)->index(), top->child(r, 2)->index());
    dialogs.messages.clear();
    w->ui->totalWaveTreeView->selectionModel()->select(selection, QItemSelectionModel::Select);
    t.start();
    w->soundListPage->deleteSelected();
    const double deleteMs = double(t.nsecsElapsed()) / 1e6;
    const int left = top->rowCount();
    const int refusals = dialogs.messages.size();

    std::printf("Sound list in the window, %d sounds (%d name boxes), deleting %d:\n", sounds, boxes,
                int(doomed.size()));
    std::printf("  add:    %8.1f ms (goal < 1000)\n", addMs);
    std::printf("  delete: %8.1f ms (goal < 1000), %d rows left, %d refusals\n", deleteMs, left, refusals);
    std::printf("  memory: %6.1f MiB before the window, %6.1f with the window, %6.1f with %d sounds (goal < 150 MB)\n",
                rssBefore, rssWindow, rssListed, sounds);
    delete w;

    // The baseline on a bare model of the list's shape.
    {
        QStandardItemModel model;
        auto* base = new QStandardItem(QStringLiteral("waveList"));
        model.appendRow(base);
        QVector<SOUND_INDEX> records;
        QVector<soundKit> kits(KitModel::KIT_MAX_COUNT);
        const QStringList few = makeFiles(baselineSounds);
        useSounds(kits, few);
        const double baseAdd = baselineAdd(few, model, base, records);
        const double baseAddAll = baselineSounds == sounds ? baseAdd : 0;
        QStandardItemModel big;
        auto* bigTop = new QStandardItem(QStringLiteral("waveList"));
        big.appendRow(bigTop);
        QVector<SOUND_INDEX> bigRecords;
        QVector<soundKit> bigKits(KitModel::KIT_MAX_COUNT);
        useSounds(bigKits, files);
        // The rows of all sounds, named without the fallback search.
        for (int i = 0; i < files.size(); ++i) {
            bigRecords.append(SoundListRules::newRecord(QStringLiteral("S"), files.at(i), quint16(i + 1)));
            bigTop->appendRow({new QStandardItem(QString::number(i + 1)), new QStandardItem(QStringLiteral("S")),
                               new QStandardItem(files.at(i))});
        }
        const double baseDelete = baselineDelete(rowsToDelete(bigTop->rowCount(), deletions), bigTop, bigRecords,
                                                 bigKits);
        std::printf("Baseline (old search and scans, no window):\n");
        std::printf("  add %d sounds: %8.1f ms%s\n", baselineSounds, baseAdd,
                    baseAddAll > 0 ? "" : " (all sounds: grows with the cube of the bad names)");
        std::printf("  delete %d of %d: %8.1f ms\n", int(rowsToDelete(sounds, deletions).size()), sounds, baseDelete);
        // The new add on the same smaller count, for comparison.
        QTreeView v2;
        KitDocument doc;
        doc.kitAttrList.resize(KitModel::KIT_MAX_COUNT);
        ModuleSoundQueue q;
        SoundListWidgets sw;
        sw.view = &v2;
        SoundListController c(doc, q, sw);
        c.initTotalItemModel();
        t.start();
        c.addFiles(few);
        std::printf("  (new add of the same %d sounds, no window: %8.1f ms)\n", baselineSounds,
                    double(t.nsecsElapsed()) / 1e6);
    }
    return addMs < 1000 && deleteMs < 1000 && rssListed < 150 * 1000.0 * 1000.0 / (1024.0 * 1024.0) ? 0 : 2;
}
