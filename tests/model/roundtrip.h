#pragma once
// The round trip of a kit file, shared by the unit tests and the round-trip
// fuzzer: bytes read as one file kind the way the import reads them, written
// again with a fresh codec through the file writer (sample data included,
// copied from the original bytes on disk), the output read back, and every
// record and every sample byte compared with what was read first.

#include "fixtures.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace KitModel {
struct KitImage;
}

namespace RoundTrip {

// Codecs and kit images reused from one round trip to the next (each holds
// 10,240-entry tables), and the folder that holds the bytes while their
// sample data is copied.
class Scratch
{
public:
    explicit Scratch(const QString& folder);
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    struct Parts;
    Parts& parts() { return *m_parts; }
    QString sourcePath() const { return m_sourcePath; }

private:
    std::unique_ptr<Parts> m_parts;
    QString m_sourcePath;
};

struct Outcome {
    enum Result {
        NotRead,     // the bytes are not a file of that kind: nothing to compare
        Refused,     // the writer refused what it was given, as it must (no metronome sounds)
        TooLarge,    // more sample data than a round trip copies
        Equal,       // written, read back, everything equal
        Differs,     // a record, a sample byte or the writer's result is wrong
    };
    Result result = NotRead;
    QString reason;  // for Differs and Refused: what was found
};

// Sample data above this many bytes is not copied (the round trip keeps the
// written file in memory).
constexpr qint64 MAX_SAMPLE_BYTES = 16 * 1024 * 1024;

// `moduleSlot` is the kit slot a module kit file is read into.
Outcome run(Fixtures::Kind kind, const QByteArray& bytes, Scratch& scratch, int moduleSlot = 0);

const char* resultName(Outcome::Result result);

// Every field of kit k (base, pedal and input records, reserved bytes
// included) as bytes, for comparing two kits field by field.
QByteArray kitFields(const KitModel::KitImage& image, int k);

// Empty when the two are equal, else where they first differ.
QString difference(const QByteArray& expected, const QByteArray& got);

} // namespace RoundTrip
