/*
 * Turns a percussionpadfile image that the builders have filled into the bytes of a BIN, a kit INI
 * or a global INI. Each device writer sets its file kind, refuses an image that cannot make a
 * valid file, lays out the chunks, then writes them in file order. The BIN and kit INI writers ask
 * the stop between stages. The *File variants run a device writer through writeThroughSaveFile,
 * which cancels the SafeFileReplace on any status but Ok and commits otherwise. StopAsked
 * remembers a true answer, so a sound chunk that fails after a stop is reported as Stopped rather
 * than SoundDataFailed.
 */
#include "kitfilewriter.h"

#include "filekindscope.h"
#include "kitconstants.h"
#include "safefilereplace.h"

#include <QIODevice>

namespace KitFileWriter {

namespace {

// All three kit pointers must be set (KitImage::attach does it) before any chunk can be written.
bool kitArraysAttached(const percussionpadfile& cf)
{
    return cf.kitChunk.baseChunk && cf.kitChunk.pedalChunk && cf.kitChunk.kpadChunk;
}

bool tableUsable(const percussionpadfile& cf)
{
    // The count must fit the table's capacity, or the writers would read past the array.
    return cf.soundChunk.soundIndex && cf.soundChunk.soundCount <= KitModel::WAVE_MAX_COUNT1;
}

// A BIN's table starts with its five metronome sounds; the node lists
// (sound count less 3 nodes each) rely on it.
bool hasMetronomeEntries(const percussionpadfile& cf)
{
    // With fewer than five entries the metronome positions cannot exist; positions 0 to 4 must
    // hold exactly 10000 to 10004, in that order.
    if (cf.soundChunk.soundCount < KitModel::CLICK_WAVE_COUNT)
        return false;
    for (int q = 0; q < KitModel::CLICK_WAVE_COUNT; ++q) {
        if (cf.soundChunk.soundIndex[q].wave_No != 10000 + q)
            return false;
    }
    return true;
}

// The owner's stop, remembered once it has answered true (a write that
// fails after it tells the stop from a failure).
class StopAsked
{
public:
    // Only a reference to the owner's stop is kept, and asker() captures this, so neither may
    // outlive the call that made the StopAsked.
    explicit StopAsked(const Stop& stop) : m_stop(stop) {}
    bool operator()()
    {
        // Once it has answered true, the owner's stop is not asked again.
        if (!m_stopped && m_stop)
            m_stopped = m_stop();
        return m_stopped;
    }
    bool stopped() const { return m_stopped; }
    Stop asker()
    {
        return [this] { return (*this)(); };
    }

private:
    const Stop& m_stop;
    bool m_stopped = false;
};

template<class Write>
Status writeThroughSaveFile(const QString& path, Write write)
{
    // A FIFO, device or folder at the target is never written to or
    // replaced: the replacer's walk of the path refuses it at the open.
    SafeFileReplace file(path);
    file.setKeepReadOnlyTarget(true);
    if (!file.open())
        return Status::OpenFailed;
    const Status status = write(file.device());
    if (status != Status::Ok) {
        // Dropping the aside file leaves the target as it was.
        file.cancel();
        return status;
    }
    // Only the commit touches the target; its failure covers the last flush and the replacement.
    return file.commit() ? Status::Ok : Status::CommitFailed;
}

} // namespace

Status writeBin(percussionpadfile& cf, QIODevice* out, const Stop& stop)
{
    const FileKindScope kind(FileKind::Bin);
    // Every refusal comes before the first byte, so the device is left unwritten.
    if (!out || !kitArraysAttached(cf) || !tableUsable(cf) || !hasMetronomeEntries(cf)
        || cf.kitChunk.kit_count > KitModel::KIT_MAX_COUNT)
        return Status::Refused;
    if (!cf.calculateChunkSize())
        return Status::Refused;
    StopAsked asked(stop);
    if (!cf.writeIdentityChunk(out) || !cf.writeIndexChunk(out) || !cf.writeGlobalChunk(out)
        || !cf.writeSkitChunk(out) || !cf.writeSkitChunkKit(out))
        return Status::WriteFailed;
    // The stop is asked only after whole chunk groups; inside the sound chunk, asker() lets it be
    // asked between blocks.
    if (asked())
        return Status::Stopped;
    if (!cf.writeWaveNodeChunk(out, 0) || !cf.writeWaveNodeChunk(out, 1))
        return Status::WriteFailed;
    if (asked())
        return Status::Stopped;
    if (cf.writeSoundChunk(out, asked.asker()))
        return Status::Ok;
    // A false from writeSoundChunk after the stop answered true is the stop, not a data failure.
    return asked.stopped() ? Status::Stopped : Status::SoundDataFailed;
}

Status writeBinFile(percussionpadfile& cf, const QString& path)
{
    // No stop is passed, so these writes cannot be stopped.
    return writeThroughSaveFile(path, [&cf](QIODevice* out) { return writeBin(cf, out); });
}

Status writeKitIni(percussionpadfile& cf, int kitIndex, QIODevice* out, const Stop& stop)
{
    const FileKindScope kind(FileKind::KitIni);
    if (!out || kitIndex < 0 || kitIndex >= KitModel::KIT_MAX_COUNT || !kitArraysAttached(cf) || !tableUsable(cf))
        return Status::Refused;
    // The caller's image keeps kit_count 1 after this, and the layout then reserves a single kit
    // record.
    cf.kitChunk.kit_count = 1;  // a kit INI holds exactly one kit
    if (!cf.calculateChunkSize())
        return Status::Refused;
    if (!cf.writeIndexChunk(out) || !cf.writeSkitChunk(out) || !cf.writeSkitChunkPad(out, kitIndex))
        return Status::WriteFailed;
    // Made after the header chunks, so the stop is not asked before them.
    StopAsked asked(stop);
    if (asked())
        return Status::Stopped;
    if (cf.writeKitSoundChunk(out, kitIndex, asked.asker()))
        return Status::Ok;
    return asked.stopped() ? Status::Stopped : Status::SoundDataFailed;
}

Status writeKitIniFile(percussionpadfile& cf, int kitIndex, const QString& path)
{
    return writeThroughSaveFile(path, [&cf, kitIndex](QIODevice* out) { return writeKitIni(cf, kitIndex, out); });
}

Status writeGlobalIni(percussionpadfile& cf, QIODevice* out)
{
    const FileKindScope kind(FileKind::GlobalIni);
    if (!out)
        return Status::Refused;
    // Only the GLOB size is computed; a null device is the only refusal.
    cf.calculateGlobalChunkSize1();
    return cf.writeGlobalChunk(out) ? Status::Ok : Status::WriteFailed;
}

Status writeGlobalIniFile(percussionpadfile& cf, const QString& path)
{
    return writeThroughSaveFile(path, [&cf](QIODevice* out) { return writeGlobalIni(cf, out); });
}

const char* statusText(Status status)
{
    switch (status) {
    case Status::Ok:
        return "written";
    case Status::Refused:
        return "the image cannot make a valid file";
    case Status::OpenFailed:
        return "the file could not be opened for writing";
    case Status::WriteFailed:
        return "a chunk could not be written";
    case Status::SoundDataFailed:
        return "a sound's data could not be copied";
    case Status::CommitFailed:
        return "the finished file could not be written out or could not replace the target";
    case Status::Stopped:
        return "the write was stopped";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

} // namespace KitFileWriter
