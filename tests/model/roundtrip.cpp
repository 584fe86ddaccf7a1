/*
 * Runs one round trip per call: Trip::run clears the reused Scratch parts, reads the bytes into
 * codec a and image ia, then picks a routine by Kind. That routine builds codec b and image ib
 * from what was read, writes them into the in-memory m_out, reads m_out back into c and ic, and
 * compares. Records are compared as Dump byte strings made from the KitFileIo field lists, and
 * firstDifference names the first byte that differs. Sound table entries point at the original
 * bytes, which placeSource writes to the scratch file. The `first` lookup is filled only around
 * compareKit and is reset to -1 afterwards.
 */
#include "roundtrip.h"

#include "filekindscope.h"
#include "kitfilewriter.h"
#include "kitmodel.h"
#include "kitrecords_p.h"
#include "percussionpadfile1.h"

#include <QBuffer>
#include <QDir>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace RoundTrip {

using namespace Fixtures;
using KitModel::KitImage;

struct Scratch::Parts {
    percussionpadfile pristine;
    percussionpadfile a;  // reads the original bytes
    percussionpadfile b;  // the fresh codec that writes them again
    percussionpadfile c;  // reads the output back
    KitImage ia{};
    KitImage ib{};
    KitImage ic{};
    int ibSounds = 0;      // entries of ib.sound0 in use
    // Indexed by any 16-bit wave number, so it has 65536 entries. -1 means no entry in ib's table
    // has that number; otherwise it holds the lowest table index that does.
    std::vector<qint32> first = std::vector<qint32>(0x10000, -1);
    // Lets placeSource skip rewriting the file when the same bytes arrive again.
    QByteArray onDisk;     // what the source file holds now
};

// Only the path is fixed here; the file itself is first written by placeSource.
Scratch::Scratch(const QString& folder)
    : m_parts(std::make_unique<Parts>()),
      m_sourcePath(QDir(folder).filePath(QStringLiteral("roundtrip-source.bin")))
{
}

Scratch::~Scratch()
{
    // The source file may never have been written, for example when no trip had sounds; the remove
    // result is ignored.
    QFile::remove(m_sourcePath);
}

namespace {

constexpr quint32 ID_WAV1 = 0x31564157;  // "WAV1"
constexpr quint32 ID_WAV2 = 0x32564157;  // "WAV2"
constexpr quint32 ID_SKIT = 0x54494B53;  // "SKIT"

// ---- every field of a record as bytes --------------------------------------

// Walks the records' field lists and appends every field, reserved bytes
// included, so that two records compare field by field (padding between the
// members never counts).
class Dump
{
public:
    // Fields are appended little-endian, one after another, with nothing between them.
    QByteArray out;

    void operator()(quint8 v) { out.append(char(v)); }
    // Low byte first: 0x1234 appends 0x34 and then 0x12.
    void operator()(quint16 v)
    {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    }
    void operator()(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    }
    // Enabled only for the types KitFileIo::isByteArray accepts; their sizeof bytes are appended
    // as they lie in memory.
    template<class A, std::enable_if_t<KitFileIo::isByteArray<A>(), int> = 0>
    void operator()(const A& bytes)
    {
        out.append(reinterpret_cast<const char*>(&bytes), int(sizeof bytes));
    }
    // Hooks the field lists call by name; each writes the same bytes as a plain field, so reserved
    // and numbered fields count like any other.
    void param(quint16 v) { (*this)(v); }
    void waveNo(quint16 v) { (*this)(v); }
    template<class A>
    void reserved(const A& bytes)
    {
        (*this)(bytes);
    }
};

// One kit's three records, copied out of a kit image.
struct Kit {
    P_KIT_BASE_PARA base;
    P_PEDAL_SETTING pedal;
    P_KIT_PAD_SETTING pads[KitModel::PAD_NUM_MAX];
};

// Copies kit k's base, pedal and pad records; k must be a valid kit index of the image.
Kit kitOf(const KitImage& im, int k)
{
    Kit kit;
    kit.base = im.base0[k];
    kit.pedal = im.pedal0[k];
    std::copy(std::begin(im.pad0[k]), std::end(im.pad0[k]), std::begin(kit.pads));
    return kit;
}

void putKit(KitImage& im, int k, const Kit& kit)
{
    im.base0[k] = kit.base;
    im.pedal0[k] = kit.pedal;
    std::copy(std::begin(kit.pads), std::end(kit.pads), std::begin(im.pad0[k]));
}

QByteArray bytesOf(const Kit& kit)
{
    // The order is base, then pedal, then each pad in array order, so a byte offset from
    // firstDifference maps to one field.
    Dump d;
    KitFileIo::baseFields(kit.base, d);
    KitFileIo::pedalFields(kit.pedal, d);
    for (const P_KIT_PAD_SETTING& pad : kit.pads)
        KitFileIo::padFields(pad, d);
    return d.out;
}

QByteArray bytesOf(const P_SOUND_INDEX& e)
{
    Dump d;
    KitFileIo::soundEntryFields(e, d);
    return d.out;
}

// The glob and size header is dumped before the field list, so a wrong chunk size also shows as a
// difference.
QByteArray bytesOf(const NEW_FILE_GLOBAL_CHUNK& g)
{
    Dump d;
    d(g.glob);
    d(g.size);
    KitFileIo::globalFields(g, d);
    return d.out;
}

// Every sound number of a kit with the start field of its sample data.
template<class Fn>
void forEachLayer(Kit& kit, Fn fn)
{
    // The layer order is fixed: pad a then pad b for each pad, then the five hi-hat layers.
    // compareKit walks three kits this way and pairs their layers by position.
    for (P_KIT_PAD_SETTING& pad : kit.pads) {
        fn(pad.aWaveNo, pad.aWaveStart);
        fn(pad.bWaveNo, pad.bWaveStart);
    }
    P_PEDAL_SETTING& p = kit.pedal;
    fn(p.hh_wave1_no, p.hh_wave1_start);
    fn(p.hh_wave2_no, p.hh_wave2_start);
    fn(p.hh_wave3_no, p.hh_wave3_start);
    fn(p.hh_wave4_no, p.hh_wave4_start);
    fn(p.hh_wave5_no, p.hh_wave5_start);
}

// A kit INI and a module kit file store every sound number one higher, 0
// and 0xFFFF both meaning no sound; the builders write that form and the
// readers give the editor's form back.
quint16 storedNumber(quint16 v)
{
    // For example 5 becomes 6 and 0xFFFF becomes 0.
    return v == 0xFFFF ? quint16(0) : quint16(v + 1);
}

quint16 editorNumber(quint16 v)
{
    // For example 6 becomes 5, and both 0 and 0xFFFF become 0xFFFF.
    return (v == 0 || v == 0xFFFF) ? quint16(0xFFFF) : quint16(v - 1);
}

Kit converted(Kit kit, quint16 (*convert)(quint16))
{
    // The kit is taken by value, so the caller's copy keeps its numbers.
    forEachLayer(kit, [convert](quint16& no, quint32&) { no = convert(no); });
    return kit;
}

QString hex(int v)
{
    // At least two hex digits: 10 gives "0x0a" and 300 gives "0x12c".
    return QStringLiteral("0x%1").arg(v, 2, 16, QLatin1Char('0'));
}

QString firstDifference(const QByteArray& expected, const QByteArray& got)
{
    if (expected == got)
        return QString();
    // The common prefix is scanned first. "abc" against "abd" gives "byte 2: expected 0x63, got
    // 0x64". When one array is a prefix of the other, the two sizes are reported instead.
    const int n = std::min(expected.size(), got.size());
    for (int i = 0; i < n; ++i) {
        if (expected.at(i) != got.at(i))
            return QStringLiteral("byte %1: expected %2, got %3")
                .arg(i)
                .arg(hex(quint8(expected.at(i))))
                .arg(hex(quint8(got.at(i))));
    }
    if (expected.size() != got.size())
        return QStringLiteral("%1 bytes expected, %2 found").arg(expected.size()).arg(got.size());
    return QString();
}

void resetCodec(percussionpadfile& c, const percussionpadfile& pristine)
{
    // This reads the previous trip's soundCount before soundChunk is overwritten below. It clears
    // only the entries that trip used, capped at WAVE_MAX_COUNT1.
    const int used = std::min<int>(c.soundChunk.soundCount, KitModel::WAVE_MAX_COUNT1);
    for (int i = 0; i < used; ++i)
        c.sound[i] = P_SOUND_INDEX();
    c.identityChunk = pristine.identityChunk;
    c.indexChunk = pristine.indexChunk;
    c.wn1Chunk = pristine.wn1Chunk;
    c.wn2Chunk = pristine.wn2Chunk;
    c.globalChunk = pristine.globalChunk;
    c.new_globalChunk = pristine.new_globalChunk;
    c.kitChunk = pristine.kitChunk;
    c.soundChunk = pristine.soundChunk;
    // The pointer is set after the copy from pristine, so it refers to c's own table and not
    // pristine's.
    c.soundChunk.soundIndex = c.sound;
    c.kitSoundList.clear();
    c.rvkdFileName.clear();
}

void resetKits(KitImage& im)
{
    std::fill(std::begin(im.base0), std::end(im.base0), P_KIT_BASE_PARA());
    std::fill(std::begin(im.pedal0), std::end(im.pedal0), P_PEDAL_SETTING());
    for (auto& kit : im.pad0)
        std::fill(std::begin(kit), std::end(kit), P_KIT_PAD_SETTING());
}

// Every codec and image is cleared, so whatever c and ic hold afterwards came from this trip's
// read back.
void reset(Scratch::Parts& p)
{
    resetCodec(p.a, p.pristine);
    resetCodec(p.b, p.pristine);
    resetCodec(p.c, p.pristine);
    resetKits(p.ia);
    resetKits(p.ib);
    resetKits(p.ic);
    for (int i = 0; i < p.ibSounds; ++i)
        p.ib.sound0[i] = P_SOUND_INDEX();
    p.ibSounds = 0;
}

// ---- one round trip ---------------------------------------------------------

class Trip
{
public:
    // The bytes and the parts are held by reference; the caller's bytes must outlive the Trip.
    Trip(Kind kind, const QByteArray& bytes, Scratch& scratch, int moduleSlot)
        : m_kind(kind), m_bytes(bytes), m_scratch(scratch), m_p(scratch.parts()), m_moduleSlot(moduleSlot)
    {
    }

    Outcome run();

private:
    Outcome differs(const QString& reason) const { return {Outcome::Differs, reason}; }

    bool placeSource();
    quint64 sampleBytes() const;
    void copyTable(int numberShift);
    Outcome readBack(Kind kind, int slot = 0);
    QString compareTable(int numberShift);
    QString compareKit(int k, bool singleKit);
    void indexFirstEntries(bool index);
    QString compareUntouchedKits(int from, int to, int except = -1);
    QString compareIndex(std::initializer_list<int> indexSlots) const;

    Outcome bin();
    Outcome kitIni();
    Outcome globalIni();
    Outcome indexAndSounds();
    Outcome moduleKit();

    const Kind m_kind;
    const QByteArray& m_bytes;
    Scratch& m_scratch;
    Scratch::Parts& m_p;
    const int m_moduleSlot;
    QByteArray m_out;
    // The kit slot the first read reported; readBack expects the same slot back.
    int m_slot = -1;
};

Outcome Trip::run()
{
    reset(m_p);
    // moduleSlot is passed through so a module kit is read into that slot. A refused read ends the
    // trip as NotRead, with the failing step as its reason.
    const ReadResult r = readAs(m_kind, m_bytes, m_p.a, m_p.ia, m_moduleSlot);
    if (!r.accepted)
        return {Outcome::NotRead, r.failedStep};
    m_slot = r.kitSlot;
    switch (m_kind) {
    case Kind::Bin:
        return bin();
    case Kind::GlobalIni:
        return globalIni();
    case Kind::KitIni:
        return kitIni();
    case Kind::IndexAndSounds:
        return indexAndSounds();
    case Kind::ModuleKit:
        return moduleKit();
    }
    return {};
}

// The sample data is copied from the original bytes, so they go to disk.
bool Trip::placeSource()
{
    // The size check is cheap and runs before the full compare. onDisk is cleared before writing,
    // so a failed write cannot leave it describing old file contents.
    if (m_p.onDisk.size() == m_bytes.size() && m_p.onDisk == m_bytes)
        return true;
    m_p.onDisk.clear();
    if (!writeFile(m_scratch.sourcePath(), m_bytes))
        return false;
    m_p.onDisk = m_bytes;
    return true;
}

quint64 Trip::sampleBytes() const
{
    quint64 total = 0;
    // Summed as quint64 so that many long sounds cannot overflow before the MAX_SAMPLE_BYTES
    // check.
    for (int i = 0; i < m_p.a.soundChunk.soundCount; ++i)
        total += m_p.a.sound[i].wave_length;
    return total;
}

// The table as read, each entry's data taken from where it lies in the
// original bytes; numberShift 1 gives the stored numbers of a kit INI.
void Trip::copyTable(int numberShift)
{
    // Each entry points into the scratch source file at its old wave_start and wave_length, so the
    // writer copies the sample bytes from there. ibSounds is set so reset can clear exactly these
    // entries later.
    const int count = m_p.a.soundChunk.soundCount;
    for (int i = 0; i < count; ++i) {
        P_SOUND_INDEX e = m_p.a.sound[i];
        e.wave_No = quint16(e.wave_No + numberShift);
        e.fileName = m_scratch.sourcePath();
        e.fileOffset = e.wave_start;
        e.fileSize = e.wave_length;
        m_p.ib.sound0[i] = e;
    }
    m_p.ibSounds = count;
    m_p.b.setSoundTable(m_p.ib.sound0);
    m_p.b.soundChunk.soundCount = quint16(count);
}

Outcome Trip::readBack(Kind kind, int slot)
{
    const ReadResult r = readAs(kind, m_out, m_p.c, m_p.ic, slot);
    if (!r.accepted)
        return differs(QStringLiteral("the written file is refused by %1").arg(r.failedStep));
    // A read that is accepted but lands in another kit slot still counts as Differs.
    if (r.kitSlot != m_slot)
        return differs(QStringLiteral("the written kit reads back into slot %1, not %2").arg(r.kitSlot).arg(m_slot));
    return {Outcome::Equal, QString()};
}

// Every entry as written (the layout's addresses, the number as read) and
// every sample byte in its new place.
QString Trip::compareTable(int numberShift)
{
    // Each entry gets three checks. Entry as written, shift undone, against entry read back: with
    // shift 1, a written wave_No 6 is compared as 5. Entry first read against entry read back,
    // allowing only the address fields. Sample bytes at the old offset against those at the new
    // one.
    const int count = m_p.a.soundChunk.soundCount;
    if (m_p.c.soundChunk.soundCount != count)
        return QStringLiteral("%1 sounds read back, %2 written").arg(m_p.c.soundChunk.soundCount).arg(count);
    for (int i = 0; i < count; ++i) {
        const P_SOUND_INDEX& read = m_p.a.sound[i];
        P_SOUND_INDEX written = m_p.ib.sound0[i];
        written.wave_No = quint16(written.wave_No - numberShift);
        const P_SOUND_INDEX& back = m_p.c.sound[i];
        QString d = firstDifference(bytesOf(written), bytesOf(back));
        if (!d.isEmpty())
            return QStringLiteral("sound %1, table entry %2").arg(i).arg(d);
        // What the layout may change: the addresses and nothing else.
        P_SOUND_INDEX expected = read;
        expected.wave_start = back.wave_start;
        // The written wave_end must equal the length, and start_cluster must be 0, whatever the
        // original held.
        expected.wave_end = read.wave_length;
        expected.start_cluster = 0;
        d = firstDifference(bytesOf(expected), bytesOf(back));
        if (!d.isEmpty())
            return QStringLiteral("sound %1 differs from the sound read, entry %2").arg(i).arg(d);
        const int length = int(read.wave_length);
        // Both slices use the original length; a truncated output makes the sizes differ, and
        // firstDifference reports that.
        d = firstDifference(m_bytes.mid(int(read.wave_start), length), m_out.mid(int(back.wave_start), length));
        if (!d.isEmpty())
            return QStringLiteral("sound %1, sample data %2").arg(i).arg(d);
    }
    return QString();
}

// Kit k as read back against kit k as written, and as written against the
// kit first read: equal but for the start fields, which point at the data
// of the first table entry with the layer's number, or stay as they were
// when no entry has it. Needs the table indexed (indexFirstEntries).
QString Trip::compareKit(int k, bool singleKit)
{
    const Kit written = kitOf(m_p.ib, k);
    // In a kit INI, ib holds stored numbers and kit_no k+1. The expected kit turns them back into
    // editor numbers and kit_no k; for slot 3, a written kit_no of 4 is expected back as 3.
    Kit expected = singleKit ? converted(written, editorNumber) : written;
    if (singleKit)
        expected.base.kit_no = quint8(k);
    QString d = firstDifference(bytesOf(expected), bytesOf(kitOf(m_p.ic, k)));
    if (!d.isEmpty())
        return QStringLiteral("kit %1 read back, record %2").arg(k).arg(d);

    // Where each layer's data must start, looked up by the number as
    // written (the stored form in a kit INI), as the layout does.
    Kit read = kitOf(m_p.ia, k);
    std::vector<quint32> before;
    // The original start fields are saved in layer order and then zeroed, so the final comparison
    // ignores them.
    forEachLayer(read, [&](quint16&, quint32& start) {
        before.push_back(start);
        start = 0;
    });
    std::vector<quint32> want;
    Kit lookUp = written;
    forEachLayer(lookUp, [&](quint16& no, quint32&) {
        const qint32 i = m_p.first[no];
        // `first` is indexed by the number as written, the same form copyTable gave the table. A
        // layer with no entry must keep its original start; before[want.size()] is that same
        // layer's saved start.
        want.push_back(i >= 0 ? m_p.ib.sound0[i].wave_start : before[want.size()]);
    });
    size_t layer = 0;
    QString fault;
    // Only the first wrong layer is reported. Every start is then zeroed, so the read and expected
    // kits can be compared with their starts ignored.
    forEachLayer(expected, [&](quint16&, quint32& start) {
        if (start != want[layer] && fault.isEmpty())
            fault = QStringLiteral("layer %1 starts at %2, not %3").arg(layer).arg(start).arg(want[layer]);
        start = 0;
        ++layer;
    });
    if (!fault.isEmpty())
        return QStringLiteral("kit %1: %2").arg(k).arg(fault);
    d = firstDifference(bytesOf(read), bytesOf(expected));
    if (!d.isEmpty())
        return QStringLiteral("kit %1 differs from the kit read, record %2").arg(k).arg(d);
    return QString();
}

void Trip::indexFirstEntries(bool index)
{
    // Runs from the last entry down, so a number held by several entries ends at the lowest index.
    // With index false every touched slot returns to -1.
    for (int i = m_p.ibSounds - 1; i >= 0; --i)
        m_p.first[m_p.ib.sound0[i].wave_No] = index ? i : -1;
}

// Kits the file does not carry stay as they were.
QString Trip::compareUntouchedKits(int from, int to, int except)
{
    // Built once from a value-initialised kit. Because reset cleared ic, any slot in [from, to)
    // that is not `except` and does not match was changed by the read back.
    static const QByteArray empty = bytesOf(Kit());
    for (int k = from; k < to; ++k) {
        if (k == except)
            continue;
        const QString d = firstDifference(empty, bytesOf(kitOf(m_p.ic, k)));
        if (!d.isEmpty())
            return QStringLiteral("kit %1 is not in the file but was changed, record %2").arg(k).arg(d);
    }
    return QString();
}

QString Trip::compareIndex(std::initializer_list<int> indexSlots) const
{
    for (int slot : indexSlots) {
        // The index chunk the writer left in b is compared with the one read back, address and id
        // for each slot listed.
        const START_ADDRESS& w = m_p.b.indexChunk.chunkIndex[slot];
        const START_ADDRESS& r = m_p.c.indexChunk.chunkIndex[slot];
        if (w.address != r.address || w.id != r.id)
            return QStringLiteral("index slot %1 reads back as %2, written %3").arg(slot).arg(r.address).arg(w.address);
    }
    return QString();
}

Outcome Trip::bin()
{
    percussionpadfile& b = m_p.b;
    const int count = m_p.a.soundChunk.soundCount;
    // Too much sample data ends the trip before anything is written.
    if (sampleBytes() > quint64(MAX_SAMPLE_BYTES))
        return {Outcome::TooLarge, QString()};
    // With no sounds nothing needs copying, so no source file is written.
    if (count > 0 && !placeSource())
        return differs(QStringLiteral("the source file cannot be written"));

    {
        // The scope is held only while initFileChunk runs.
        const FileKindScope kind(FileKind::Bin);
        b.initFileChunk();
    }
    m_p.ib.attach(b);
    // The version and reserved identity bytes come from the input, so the first 8 output bytes can
    // later be compared with it directly.
    b.identityChunk.version = getU16(m_bytes, 0);
    std::memcpy(b.identityChunk.reserved, m_bytes.constData() + 2, sizeof b.identityChunk.reserved);
    std::memcpy(b.indexChunk.reserved, "ZELTOR", 6);
    b.new_globalChunk = m_p.a.new_globalChunk;
    b.kitChunk.skit = ID_SKIT;
    b.kitChunk.kit_count = m_p.a.kitChunk.kit_count;
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k)
        putKit(m_p.ib, k, kitOf(m_p.ia, k));
    copyTable(0);
    b.wn1Chunk.wave1 = ID_WAV1;
    b.wn2Chunk.wave2 = ID_WAV2;
    // Three fewer nodes than sounds, within [0, WAVE_NODE_MAX]: 5 sounds give 2 nodes and 2 sounds
    // give none. The values only need to be recognisable, because the node lists are checked as
    // raw bytes.
    const int nodes = std::clamp(count - 3, 0, KitModel::WAVE_NODE_MAX);
    for (int i = 0; i < nodes; ++i) {
        b.wn1Chunk.wn1[i] = {quint16(i * 7 + 1), quint16(~i)};
        b.wn2Chunk.wn2[i] = {quint16(~i), quint16(i * 5 + 2)};
    }

    // Entry q of the first CLICK_WAVE_COUNT entries must carry number 10000 + q. Without that the
    // writer must refuse; if it accepts, the trip counts as Differs.
    bool metronome = count >= KitModel::CLICK_WAVE_COUNT;
    for (int q = 0; metronome && q < KitModel::CLICK_WAVE_COUNT; ++q)
        metronome = m_p.ib.sound0[q].wave_No == 10000 + q;

    QBuffer out(&m_out);
    out.open(QIODevice::WriteOnly);
    const KitFileWriter::Status status = KitFileWriter::writeBin(b, &out);
    out.close();
    if (!metronome) {
        if (status != KitFileWriter::Status::Refused)
            return differs(QStringLiteral("a BIN without its metronome sounds was %1").arg(KitFileWriter::statusText(status)));
        return {Outcome::Refused, QStringLiteral("no metronome sounds")};
    }
    if (status != KitFileWriter::Status::Ok)
        return differs(QStringLiteral("the BIN writer failed: %1").arg(KitFileWriter::statusText(status)));

    // The checks run in order and the first failure is returned: identity, index slots, global
    // chunk, SKIT header, each kit, kits beyond kit_count, table, node lists.
    const Outcome back = readBack(Kind::Bin);
    if (back.result != Outcome::Equal)
        return back;
    QString d = firstDifference(m_bytes.left(8), m_out.left(8));
    if (!d.isEmpty())
        return differs(QStringLiteral("identity record %1").arg(d));
    d = compareIndex({percussionpadfile::GLOB_INDEX_NUM, percussionpadfile::SKIT_INDEX_NUM,
                      percussionpadfile::SOUN_INDEX_NUM, percussionpadfile::WAVE1_INDEX_NUM,
                      percussionpadfile::WAVE2_INDEX_NUM});
    if (!d.isEmpty())
        return differs(d);
    d = firstDifference(bytesOf(b.new_globalChunk), bytesOf(m_p.c.new_globalChunk));
    if (!d.isEmpty())
        return differs(QStringLiteral("global chunk %1").arg(d));

    const FILE_KIT_CHUNK& skit = m_p.c.kitChunk;
    const int kits = b.kitChunk.kit_count;
    // For example, 2 kits give 12 + 2 × KIT_RECORD_SIZE + 4, while exactly one kit adds no extra
    // 4.
    const quint32 skitSize = quint32(12 + percussionpadfile::KIT_RECORD_SIZE * kits + (kits != 1 ? 4 : 0));
    if (skit.kit_count != kits || skit.baseSize != 54 || skit.pedalSize != 128 || skit.padSize != 95
        || skit.size != skitSize)
        return differs(QStringLiteral("SKIT header %1 kits, sizes %2/%3/%4, chunk %5")
                           .arg(skit.kit_count).arg(skit.baseSize).arg(skit.pedalSize).arg(skit.padSize).arg(skit.size));
    // The lookup is filled only for the kit loop and is cleared before any return, so it is all -1
    // again for the next trip.
    indexFirstEntries(true);
    for (int k = 0; k < kits && d.isEmpty(); ++k)
        d = compareKit(k, false);
    indexFirstEntries(false);
    if (!d.isEmpty())
        return differs(d);
    d = compareUntouchedKits(kits, KitModel::KIT_MAX_COUNT);
    if (!d.isEmpty())
        return differs(d);
    d = compareTable(0);
    if (!d.isEmpty())
        return differs(d);

    // The node lists: nothing reads them, so their bytes are checked here.
    const auto nodeList = [&](int slot, quint32 id, const WAVE_NODE* list) -> QString {
        // Expected bytes: id, size 8 + 4 × nodes, then next and last for each node. Two nodes give
        // a size of 16. They are compared at the address the index chunk gives.
        Bytes expected;
        expected.u32(id).u32(quint32(8 + 4 * nodes));
        for (int i = 0; i < nodes; ++i)
            expected.u16(list[i].nextNode).u16(list[i].lastNode);
        const quint32 at = m_p.c.indexChunk.chunkIndex[slot].address;
        const QString n = firstDifference(expected.data(), m_out.mid(int(at), expected.size()));
        return n.isEmpty() ? n : QStringLiteral("node list %1: %2").arg(slot).arg(n);
    };
    d = nodeList(percussionpadfile::WAVE1_INDEX_NUM, ID_WAV1, b.wn1Chunk.wn1);
    if (d.isEmpty())
        d = nodeList(percussionpadfile::WAVE2_INDEX_NUM, ID_WAV2, b.wn2Chunk.wn2);
    if (!d.isEmpty())
        return differs(d);
    return {Outcome::Equal, QString()};
}

Outcome Trip::kitIni()
{
    percussionpadfile& b = m_p.b;
    const int count = m_p.a.soundChunk.soundCount;
    if (sampleBytes() > quint64(MAX_SAMPLE_BYTES))
        return {Outcome::TooLarge, QString()};
    if (count > 0 && !placeSource())
        return differs(QStringLiteral("the source file cannot be written"));

    {
        const FileKindScope kind(FileKind::KitIni);
        b.initFileChunk();
    }
    m_p.ib.attach(b);
    std::memcpy(b.indexChunk.reserved, "ZELTOR", 6);
    // The kit in the stored form, its number one higher, as the builders
    // write it.
    Kit kit = converted(kitOf(m_p.ia, m_slot), storedNumber);
    kit.base.kit_no = quint8(m_slot + 1);
    putKit(m_p.ib, m_slot, kit);
    copyTable(1);

    QBuffer out(&m_out);
    out.open(QIODevice::WriteOnly);
    const KitFileWriter::Status status = KitFileWriter::writeKitIni(b, m_slot, &out);
    out.close();
    if (status != KitFileWriter::Status::Ok)
        return differs(QStringLiteral("the kit INI writer failed: %1").arg(KitFileWriter::statusText(status)));

    const Outcome back = readBack(Kind::KitIni);
    if (back.result != Outcome::Equal)
        return back;
    const FILE_KIT_CHUNK& skit = m_p.c.kitChunk;
    // A kit INI must read back as one kit with these fixed header sizes.
    if (skit.kit_count != 1 || skit.baseSize != 54 || skit.size != 1999)
        return differs(QStringLiteral("SKIT header %1 kits, base size %2, chunk %3")
                           .arg(skit.kit_count).arg(skit.baseSize).arg(skit.size));
    // Each check runs only if the one before it found nothing.
    QString d = compareIndex({percussionpadfile::SKIT_INDEX_NUM, percussionpadfile::SOUN_INDEX_NUM});
    if (d.isEmpty()) {
        indexFirstEntries(true);
        d = compareKit(m_slot, true);
        indexFirstEntries(false);
    }
    if (d.isEmpty())
        d = compareUntouchedKits(0, KitModel::KIT_MAX_COUNT, m_slot);
    if (d.isEmpty())
        d = compareTable(1);
    if (!d.isEmpty())
        return differs(d);
    return {Outcome::Equal, QString()};
}

Outcome Trip::globalIni()
{
    // No sample data takes part, so no size limit or source file is needed.
    percussionpadfile& b = m_p.b;
    {
        const FileKindScope kind(FileKind::GlobalIni);
        b.initFileChunk();
    }
    b.new_globalChunk = m_p.a.new_globalChunk;
    QBuffer out(&m_out);
    out.open(QIODevice::WriteOnly);
    const KitFileWriter::Status status = KitFileWriter::writeGlobalIni(b, &out);
    out.close();
    if (status != KitFileWriter::Status::Ok)
        return differs(QStringLiteral("the global INI writer failed: %1").arg(KitFileWriter::statusText(status)));
    // The output must be exactly one global chunk long before it is read back.
    if (m_out.size() != percussionpadfile::GLOBAL_CHUNK_SIZE)
        return differs(QStringLiteral("a global INI of %1 bytes").arg(m_out.size()));
    const Outcome back = readBack(Kind::GlobalIni);
    if (back.result != Outcome::Equal)
        return back;
    const QString d = firstDifference(bytesOf(b.new_globalChunk), bytesOf(m_p.c.new_globalChunk));
    if (!d.isEmpty())
        return differs(QStringLiteral("global chunk %1").arg(d));
    return {Outcome::Equal, QString()};
}

Outcome Trip::indexAndSounds()
{
    percussionpadfile& b = m_p.b;
    const int count = m_p.a.soundChunk.soundCount;
    if (sampleBytes() > quint64(MAX_SAMPLE_BYTES))
        return {Outcome::TooLarge, QString()};
    if (count > 0 && !placeSource())
        return differs(QStringLiteral("the source file cannot be written"));

    // Unlike bin, the scope stays in force for the whole write.
    const FileKindScope kind(FileKind::IndexAndSounds);
    b.initFileChunk();
    copyTable(0);
    QBuffer out(&m_out);
    out.open(QIODevice::WriteOnly);
    // Short-circuits in order: chunk sizes, then the index chunk, then the sound chunk; the first
    // false stops the rest.
    const bool ok = b.calculateChunkSize() && b.writeIndexChunk(&out) && b.writeSoundChunk(&out);
    out.close();
    if (!ok)
        return differs(QStringLiteral("the index-and-sounds sequence failed"));
    const Outcome back = readBack(Kind::IndexAndSounds);
    if (back.result != Outcome::Equal)
        return back;
    QString d = compareIndex({percussionpadfile::SOUN_INDEX_NUM});
    if (d.isEmpty())
        d = compareTable(0);
    if (!d.isEmpty())
        return differs(d);
    return {Outcome::Equal, QString()};
}

Outcome Trip::moduleKit()
{
    percussionpadfile& b = m_p.b;
    // Only the kit record is written here: no sound table and no sample data.
    const FileKindScope kind(FileKind::ModuleKit);
    b.initFileChunk();
    m_p.ib.attach(b);
    Kit kit = converted(kitOf(m_p.ia, m_slot), storedNumber);
    kit.base.kit_no = quint8(m_slot + 1);
    putKit(m_p.ib, m_slot, kit);
    QBuffer out(&m_out);
    out.open(QIODevice::WriteOnly);
    const bool ok = b.writeSkitChunkPad(&out, m_slot);
    out.close();
    // The output must be exactly one kit record long.
    if (!ok || m_out.size() != percussionpadfile::KIT_RECORD_SIZE)
        return differs(QStringLiteral("the module kit record was not written (%1 bytes)").arg(m_out.size()));
    const Outcome back = readBack(Kind::ModuleKit, m_slot);
    if (back.result != Outcome::Equal)
        return back;
    // No layout: the kit reads back exactly as it was first read.
    QString d = firstDifference(bytesOf(kitOf(m_p.ia, m_slot)), bytesOf(kitOf(m_p.ic, m_slot)));
    if (!d.isEmpty())
        d = QStringLiteral("kit %1 read back, record %2").arg(m_slot).arg(d);
    if (d.isEmpty())
        d = compareUntouchedKits(0, KitModel::KIT_MAX_COUNT, m_slot);
    if (!d.isEmpty())
        return differs(d);
    return {Outcome::Equal, QString()};
}

} // namespace

Outcome run(Kind kind, const QByteArray& bytes, Scratch& scratch, int moduleSlot)
{
    // A new Trip is made per call; everything reused lives in the Scratch.
    Trip trip(kind, bytes, scratch, moduleSlot);
    return trip.run();
}

QByteArray kitFields(const KitImage& image, int k)
{
    return bytesOf(kitOf(image, k));
}

QString difference(const QByteArray& expected, const QByteArray& got)
{
    return firstDifference(expected, got);
}

const char* resultName(Outcome::Result result)
{
    // Names every Result; any other value gives an empty string.
    switch (result) {
    case Outcome::NotRead:
        return "not read";
    case Outcome::Refused:
        return "refused";
    case Outcome::TooLarge:
        return "too large";
    case Outcome::Equal:
        return "equal";
    case Outcome::Differs:
        return "differs";
    }
    return "";
}

} // namespace RoundTrip
