#include "kitsoundcopy.h"

#include "kitfileio_p.h"
#include "kitfileregistry.h"
#include "regularfile.h"
#include "safefilereplace.h"
#include "soundexportnames.h"

#include <QFile>
#include <QIODevice>

#include <vector>

namespace KitModel {

KitSoundWindow findKitSound(const QVector<READ_RVKD_FILE>& files, const QString& address)
{
    KitSoundWindow w;
    if (!SoundAddress::isAddress(address))
        return w;
    const KitFileRegistry::Location where = KitFileRegistry::resolve(files, address);
    if (where.record < 0) {
        w.status = KitSoundWindow::FileNotOpen;
        return w;
    }
    const READ_RVKD_FILE& record = files.at(where.record);
    w.kitFile = record.file;
    w.kitSize = record.fileTotalLength;
    const FILE_SOUND_CHUNK& chunk = record.info.soundChunk;
    if (where.position < 0 || !chunk.soundIndex || where.position >= int(chunk.soundCount)
        || where.position >= WAVE_MAX_COUNT1) {
        w.status = KitSoundWindow::NotInTable;
        return w;
    }
    const P_SOUND_INDEX& entry = chunk.soundIndex[where.position];
    w.offset = entry.wave_start;
    w.length = entry.wave_length;
    w.status = KitSoundWindow::Found;
    return w;
}

KitSoundCopyStatus copyKitSound(QIODevice* source, quint64 offset, quint64 length, QIODevice* target)
{
    if (!source || !source->isOpen() || source->isSequential())
        return KitSoundCopyStatus::SourceOpenFailed;
    if (!target || !target->isOpen() || !target->isWritable())
        return KitSoundCopyStatus::TargetOpenFailed;
    const qint64 size = source->size();
    if (size < 0 || offset > quint64(size) || quint64(size) - offset < length)
        return KitSoundCopyStatus::OutOfRange;
    if (!source->seek(qint64(offset)))
        return KitSoundCopyStatus::ReadFailed;

    std::vector<char> block(size_t(qMin<quint64>(length, quint64(KIT_SOUND_COPY_BLOCK))));
    quint64 left = length;
    while (left > 0) {
        const qint64 want = qint64(qMin<quint64>(left, quint64(KIT_SOUND_COPY_BLOCK)));
        const qint64 got = source->read(block.data(), want);
        if (got != want)
            return KitSoundCopyStatus::ReadFailed;
        // A short write is followed by the next one, which either goes on
        // or fails with the system's reason (the disk is full).
        if (!KitFileIo::writeAll(target, block.data(), got))
            return KitSoundCopyStatus::WriteFailed;
        left -= quint64(got);
    }
    return KitSoundCopyStatus::Ok;
}

KitSoundCopyStatus copyKitSoundToFile(const QString& kitFile, quint64 offset, quint64 length, const QString& target,
                                      quint64 expectedKitSize, QString* error)
{
    QFile source(kitFile);
    if (!RegularFile::openForReading(source))
        return KitSoundCopyStatus::SourceOpenFailed;
    if (expectedKitSize > 0 && quint64(source.size()) != expectedKitSize)
        return KitSoundCopyStatus::SourceChanged;
    const qint64 size = source.size();
    if (offset > quint64(size) || quint64(size) - offset < length)
        return KitSoundCopyStatus::OutOfRange;

    // The new file is made in the export folder and renamed over the name:
    // it replaces a regular file, a link there (never the file the link
    // leads to) or nothing; a folder, FIFO or device there fails the open.
    // A small sound is all in the write buffer until the commit's flush: a
    // full disk fails there, and the file that was there stays.
    SafeFileReplace out(target);
    out.setLinkAtNameReplaced(true);
    out.setKeepReadOnlyTarget(true);
    out.setCleanOncePerFolder(true);
    if (!out.open()) {
        if (error)
            *error = out.errorString();
        return KitSoundCopyStatus::TargetOpenFailed;
    }
    const KitSoundCopyStatus status = copyKitSound(&source, offset, length, out.device());
    if (status != KitSoundCopyStatus::Ok) {
        if (error && status == KitSoundCopyStatus::WriteFailed)
            *error = out.deviceError();
        out.cancel();
        return status;
    }
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return KitSoundCopyStatus::WriteFailed;
    }
    return KitSoundCopyStatus::Ok;
}

} // namespace KitModel
