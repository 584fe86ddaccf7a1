// libFuzzer target for the round trip of the kit-file codec. The first byte
// chooses the file kind the rest is read as (BIN, global INI, kit INI,
// index and sounds, module kit file, or all of them) and the slot a module
// kit file goes to, as in the reader fuzzer, so the two share their seeds.
// What is read is written again with a fresh codec through the file writer,
// sample data included, and read back; any record or sample byte that
// differs, or a writer that fails on what the readers accepted, aborts.

#include "roundtrip.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The folder holding the input while its sample data is copied; removed
// when the fuzzer ends.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

RoundTrip::Scratch& scratch()
{
    static RoundTrip::Scratch* s = new RoundTrip::Scratch(folder().path());
    return *s;
}

void tripOne(Fixtures::Kind kind, const QByteArray& bytes, int slot)
{
    const RoundTrip::Outcome outcome = RoundTrip::run(kind, bytes, scratch(), slot);
    if (outcome.result == RoundTrip::Outcome::Differs) {
        std::fprintf(stderr, "round trip of file kind %d (slot %d): %s\n", int(kind), slot,
                     outcome.reason.toLocal8Bit().constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (!folder().isValid()) {
        std::fprintf(stderr, "no temporary folder for the round trip\n");
        std::abort();
    }
    const int selector = data[0] % 6;
    const int slot = int(data[0] / 6) * 3 - 2;  // -2 .. 127: in and out of range
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    if (selector < 5) {
        tripOne(Fixtures::Kind(selector), bytes, slot);
    } else {
        for (int k = 0; k < 5; ++k)
            tripOne(Fixtures::Kind(k), bytes, slot);
    }
    return 0;
}
