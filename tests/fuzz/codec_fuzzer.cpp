// libFuzzer target for the kit-file codec. The first byte chooses the file
// kind the rest is read as (BIN, global INI, kit INI, index and sounds,
// module kit file, or all of them) and the slot a module kit file goes to;
// every reader and quick check then runs as the import runs them. An
// accepted file is laid out and written again (without sample data); the
// round-trip fuzzer (roundtrip_fuzzer.cpp) writes with sample data, reads
// the result back and compares.

#include "filekindscope.h"
#include "fixtures.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"

#include <QBuffer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void writeBack(percussionpadfile& codec, Fixtures::Kind kind)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    FileKindScope fileKind{FileKind(int(kind))};
    codec.calculateChunkSize();
    codec.writeIdentityChunk(&buf);
    codec.writeIndexChunk(&buf);
    codec.writeGlobalChunk(&buf);
    codec.writeSkitChunk(&buf);
    codec.writeSkitChunkKit(&buf);
    codec.writeSkitChunkPad(&buf, 0);
    codec.writeWaveNodeChunk(&buf, 0);
    codec.writeWaveNodeChunk(&buf, 1);
    // The table of a read file names no sources: the table alone goes out.
    fileKind.set(FileKind::GlobalIni);
    codec.writeSoundChunk(&buf);
}

// One codec and one kit image serve every input; before each read they are
// brought back to the state of freshly constructed objects (constructing
// two 10240-entry tables per input would dominate the run time).
struct State {
    percussionpadfile pristine;
    percussionpadfile codec;
    KitModel::KitImage image{};
};

State& state()
{
    static State* s = new State();
    return *s;
}

void reset(State& s)
{
    percussionpadfile& c = s.codec;
    const int used = std::min<int>(c.soundChunk.soundCount, KitModel::WAVE_MAX_COUNT1);
    for (int i = 0; i < used; ++i)
        c.sound[i] = P_SOUND_INDEX();
    c.identityChunk = s.pristine.identityChunk;
    c.indexChunk = s.pristine.indexChunk;
    c.wn1Chunk = s.pristine.wn1Chunk;
    c.wn2Chunk = s.pristine.wn2Chunk;
    c.globalChunk = s.pristine.globalChunk;
    c.new_globalChunk = s.pristine.new_globalChunk;
    c.kitChunk = s.pristine.kitChunk;
    c.soundChunk = s.pristine.soundChunk;
    c.soundChunk.soundIndex = c.sound;
    c.kitSoundList.clear();
    c.rvkdFileName.clear();
    std::fill(std::begin(s.image.base0), std::end(s.image.base0), P_KIT_BASE_PARA());
    std::fill(std::begin(s.image.pedal0), std::end(s.image.pedal0), P_PEDAL_SETTING());
    for (auto& kit : s.image.pad0)
        std::fill(std::begin(kit), std::end(kit), P_KIT_PAD_SETTING());
}

void readOne(Fixtures::Kind kind, const QByteArray& bytes, int slot)
{
    State& s = state();
    reset(s);
    const Fixtures::ReadResult r = Fixtures::readAs(kind, bytes, s.codec, s.image, slot);
    if (r.accepted)
        writeBack(s.codec, kind);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int selector = data[0] % 6;
    const int slot = int(data[0] / 6) * 3 - 2;  // -2 .. 127: in and out of range
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    if (selector < 5) {
        readOne(Fixtures::Kind(selector), bytes, slot);
    } else {
        for (int k = 0; k < 5; ++k)
            readOne(Fixtures::Kind(k), bytes, slot);
    }
    return 0;
}
