#pragma once
// Kit files built byte by byte, independently of the codec, and the
// "read it as the editor would" helper shared by the unit tests and the
// fuzzer (which writes its seed corpus from these builders).

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <functional>
#include <memory>

class percussionpadfile;
namespace KitModel {
struct KitImage;
}

namespace Fixtures {

// --- little-endian bytes -----------------------------------------------------

class Bytes
{
public:
    Bytes& u8(quint8 v);
    Bytes& u16(quint16 v);
    Bytes& u32(quint32 v);
    Bytes& id(const char* fourChars);
    Bytes& text(const QByteArray& s, int width);  // zero-filled, cut to width
    Bytes& zeros(int count);
    Bytes& raw(const QByteArray& bytes);
    int size() const { return m_data.size(); }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

quint8 getU8(const QByteArray& b, int at);
quint16 getU16(const QByteArray& b, int at);
quint32 getU32(const QByteArray& b, int at);
void putU8(QByteArray& b, int at, quint8 v);
void putU16(QByteArray& b, int at, quint16 v);
void putU32(QByteArray& b, int at, quint32 v);

// --- records -------------------------------------------------------------------

// One kit record. Every byte that is not set explicitly carries a pattern
// derived from its offset and the seed, so a field read from the wrong
// offset shows. Reserved bytes of the pedal and input parts are zero unless
// patternReserved is set (the BIN reader drops them).
struct KitSpec {
    int seed = 0;
    quint8 kitNo = 0;
    QByteArray name = "Kit";
    bool oldBase = false;        // 45-byte base record with one-byte effect parameters
    bool patternReserved = false;
    quint16 padA[19];
    quint16 padB[19];
    quint32 padAStart[19];
    quint32 padBStart[19];
    quint16 hh[5];
    quint32 hhStart[5];
    KitSpec();
};

int kitRecordSize(bool oldBase);
QByteArray kitRecord(const KitSpec& desc);
// Offsets inside a kit record (current base record).
int padOffset(int input);         // first byte of input 0..18
constexpr int PEDAL_OFFSET = 54;

// Global chunk, current layout, 843 bytes: the codec's defaults.
QByteArray globalChunkDefaults();
// Current layout with every non-reserved byte patterned; reserved bytes 0.
QByteArray globalChunkPattern(int seed);
// Old layout: `sizeField` in the header, 488 bytes, every byte patterned.
QByteArray oldGlobalChunk(quint32 sizeField = 488, int seed = 5);

struct NodePair {
    quint16 next;
    quint16 last;
};
QByteArray nodeChunk(const char* id, const QVector<NodePair>& nodes);
// Chain c0..c(m-1) framed as the builders frame it, E = last + 1.
QVector<NodePair> chainNodes(const QVector<quint16>& chain);

struct FixtureSound {
    QByteArray name;
    quint16 number = 0;   // as stored in the file
    quint32 length = 0;
    quint8 lock = 0;
};
// Byte j of the sample data of table entry i.
quint8 sampleByte(int entry, quint32 j);
QByteArray sampleData(int entry, quint32 length);

// SOUN chunk at `address`: header, table, then the data when withData.
QByteArray sounChunk(quint32 address, const QVector<FixtureSound>& sounds, bool withData = true);

// --- files ---------------------------------------------------------------------

// The five metronome sounds (10000..10004) and `count` sounds numbered
// 0..count-1, each `length` bytes long.
QVector<FixtureSound> binSounds(int count, quint32 length);

struct BinLayout {
    quint32 glob = 64;
    quint32 skit = 907;
    quint32 wav1 = 199623;
    quint32 nodeSize = 0;
    quint32 wav2 = 0;
    quint32 soun = 0;
    quint32 dataStart = 0;
    quint32 sounSize = 0;
    quint64 fileSize = 0;
};
BinLayout binLayout(const QVector<FixtureSound>& sounds);

struct BinOptions {
    bool backup = false;
    QByteArray tag = "ZELTOR";
    bool withData = true;
    bool patternGlobal = true;   // else the codec defaults
};
// A BIN: 100 kits referring to its sounds, WAV1 in table order and WAV2 in
// reverse order. All addresses are what the layout computation gives.
QByteArray binFile(const QVector<FixtureSound>& sounds, const BinOptions& options = BinOptions());

// A kit INI of kit `kitNumber` (stored as is) with sounds numbered 1..n.
QByteArray kitIniFile(int kitNumber, const QVector<quint32>& lengths, bool oldBase = false);
QByteArray globalIniFile(bool pattern = true);
QByteArray moduleKitFile(int kitNumber);
// Index and sound table only: INDE at 0 (24 bytes), SOUN at 24.
QByteArray indexAndSoundFile(const QVector<quint32>& lengths);

// --- devices -------------------------------------------------------------------

// What `write` puts into an empty write-only buffer; *ok receives its result.
QByteArray written(const std::function<bool(QIODevice*)>& write, bool* ok = nullptr);

// A read-only buffer over its own copy of some bytes.
struct Reader {
    explicit Reader(const QByteArray& b) : bytes(b), buf(&bytes) { buf.open(QIODevice::ReadOnly); }
    QByteArray bytes;
    QBuffer buf;
};

// A read-only buffer over the caller's bytes.
std::unique_ptr<QBuffer> reader(QByteArray* bytes);

// A whole file's bytes (empty when it cannot be read), and a file written
// with exactly `bytes` (false when that failed).
QByteArray fileBytes(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

// Every entry under `dir` (hidden ones and links too, links not followed),
// as sorted paths relative to `dir`.
QStringList fileTree(const QString& dir);

// A PCM WAV file: the canonical 44-byte header, then `data`.
QByteArray wavFile(int rate, int channels, int bits, const QByteArray& data);

// Numbers stored in `bytes` bytes, little- and big-endian.
QByteArray le(quint64 v, int bytes);
QByteArray be(quint64 v, int bytes);
// A WAV format chunk's 16 bytes: PCM.
QByteArray pcmFormat(int rate, int channels, int bits);
// A RIFF WAVE whose format chunk comes after a chunk of `before` bytes.
QByteArray waveFileAfter(int before, int rate, int channels, int bits, const QByteArray& data);
// A Sony Wave64 file: GUID names, 8-byte sizes that count the chunk's
// 24-byte header, chunks aligned to 8 bytes.
QByteArray wave64File(int rate, int channels, int bits, const QByteArray& data);
// An AIFF (or AIFF-C, uncompressed) file: big-endian chunks; the common
// chunk gives the frames and the rate as an 80-bit extended number.
QByteArray aiffFile(bool aifc, int rate, int channels, int bits, const QByteArray& data);
// A FLAC file of 16-bit stereo at `rate` whose stream information (its one
// metadata block) gives `samples` samples, followed by `frameBytes` bytes
// that are no FLAC frames (a damaged stream: no decoder gets a sample).
QByteArray flacFile(int rate, quint64 samples, int frameBytes);

// A write-only device that accepts `capacity` bytes and then fails every
// write, like a full disk.
class LimitedDevice : public QIODevice
{
public:
    explicit LimitedDevice(qint64 capacity) : m_capacity(capacity) {}
    const QByteArray& written() const { return m_written; }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    qint64 m_capacity;
    QByteArray m_written;
};

// --- reading as the editor does ------------------------------------------------

enum class Kind { Bin = 0, GlobalIni = 1, KitIni = 2, IndexAndSounds = 3, ModuleKit = 4 };

struct ReadResult {
    bool accepted = false;
    QString failedStep;           // name of the check or reader that refused
    bool stateTouched = false;    // the refusing step changed codec or kit arrays
    int kitSlot = -1;
};

// Classifies, checks and reads `bytes` as a file of `kind` the way the
// import does, then runs the quick checks. The kit arrays of `image` are the
// targets of the kit readers. With checkUntouched, the codec and the kit
// arrays are compared before and after the step that refuses.
ReadResult readAs(Kind kind, const QByteArray& bytes, percussionpadfile& codec,
                  KitModel::KitImage& image, int moduleSlot = 0, bool checkUntouched = false);

// Bytes standing for the codec's tables and the kit arrays.
QByteArray stateSnapshot(const percussionpadfile& codec, const KitModel::KitImage& image);

} // namespace Fixtures
