// Writes the fuzzer's seed corpus, one file per fixture: the kind byte the
// fuzzer reads first, then the fixture's bytes.

#include "fixtures.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace Fixtures;

// Takes exactly one argument, the corpus folder, which is created along with any missing parents.
// A usage error returns 2 and any other failure returns 1.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    struct Seed {
        const char* name;
        Kind kind;
        QByteArray bytes;
    };
    // Each seed's name becomes its file name inside the folder, so the names must stay unique or a
    // later seed overwrites an earlier one.
    const Seed seeds[] = {
        {"bin_metronome_only", Kind::Bin, binFile(binSounds(0, 4))},
        {"bin_sounds", Kind::Bin, binFile(binSounds(4, 16))},
        {"global_ini", Kind::GlobalIni, globalIniFile(true)},
        {"global_ini_defaults", Kind::GlobalIni, globalIniFile(false)},
        {"global_ini_old", Kind::GlobalIni, oldGlobalChunk(488)},
        {"kit_ini", Kind::KitIni, kitIniFile(7, {12, 0, 30})},
        {"kit_ini_old_base", Kind::KitIni, kitIniFile(42, {5}, true)},
        {"kit_ini_no_sounds", Kind::KitIni, kitIniFile(100, {})},
        {"index_and_sounds", Kind::IndexAndSounds, indexAndSoundFile({3, 4, 5})},
        {"module_kit", Kind::ModuleKit, moduleKitFile(9)},
    };
    for (const Seed& s : seeds) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(s.name));
        QByteArray bytes;
        // The fuzzer reads this byte as kind = byte % 6 and slot = byte / 6 * 3 - 2. Adding 18
        // keeps the kind (4 + 18 = 22, and 22 % 6 = 4) and gives every seed the slot 3 * 3 - 2 =
        // 7.
        bytes.append(char(int(s.kind) + 6 * 3));  // kind, and a module slot in range
        bytes.append(s.bytes);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", s.name);
            return 1;
        }
    }
    return 0;
}
