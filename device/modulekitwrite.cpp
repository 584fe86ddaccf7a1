/*
 * Writes one kit record over the start of an existing kit file on the module. write first checks
 * that the path opens as a regular file at least one record long. It then tries a memory-mapped
 * write verified by reading it back, and if that fails, a positioned write synced to disk and read
 * back again. The Outcome tells which way landed or why neither did. Each file operation goes
 * through current, a replaceable FileAccess that setFileAccess swaps and a null argument restores
 * to ownAccess.
 */
#include "modulekitwrite.h"

#include "model/kitbuilder.h"
#include "model/percussionpadfile1.h"
#include "model/regularfile.h"
#include "platform/memorymapfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ModuleKitWrite {

namespace {

FileAccess ownAccess;
FileAccess* current = &ownAccess;

QString mw(const char* text)
{
    return QCoreApplication::translate("MainWindow1", text);
}

bool syncToDisk(QFile& file, QString* reason)
{
#ifdef Q_OS_WIN
    // On Windows the flush goes through the handle behind the file's descriptor; elsewhere fsync
    // does the same work.
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h)) {
        *reason = qt_error_string(int(GetLastError()));
        return false;
    }
#else
    if (::fsync(file.handle()) != 0) {
        *reason = qt_error_string(errno);
        return false;
    }
#endif
    return true;
}

Outcome done(Outcome::Status status, const QString& path, const QString& reason = QString())
{
    Outcome o;
    o.status = status;
    o.path = path;
    o.reason = reason;
    return o;
}

// Whether the file now starts with `record`, through an ordinary read.
bool landed(const QString& path, const QByteArray& record, QString* reason)
{
    QByteArray back;
    // The read-back also goes through current, so a replaced FileAccess governs the check as well.
    if (!current->readBack(path, record.size(), &back, reason))
        return false;
    // Only the first record.size() bytes are compared; the rest of the file is never touched.
    if (back == record)
        return true;
    *reason = mw("The data read back differs from the data written.");
    return false;
}

Outcome write(const QString& path, const QByteArray& record)
{
    QFile probe(path);
    if (!RegularFile::openForReading(probe)) {
        // Only a regular file is written; the file is never created.
        return done(Outcome::Missing, path,
                    probe.error() != QFileDevice::NoError ? probe.errorString() : qt_error_string(ENOENT));
    }
    const qint64 size = probe.size();
    probe.close();
    // For example, a file one byte shorter than the record gives Short, and neither write is
    // attempted.
    if (size < record.size())
        return done(Outcome::Short, path, mw("The file is shorter than one kit record."));

    QString reason;
    if (current->writeMapped(path, record, &reason) && landed(path, record, &reason))
        return done(Outcome::Written, path);
    qWarning() << "The mapped write of" << path << "did not land:" << reason << "- writing it plainly";
    // The reason is cleared so the plain attempt reports only its own failure.
    reason.clear();
    if (current->writePositioned(path, record, &reason) && landed(path, record, &reason))
        return done(Outcome::WrittenPlain, path);
    qWarning() << "The kit file" << path << "could not be written:" << reason;
    return done(Outcome::NotLanded, path, reason);
}

} // namespace

bool FileAccess::writeMapped(const QString& path, const QByteArray& record, QString* reason)
{
    MemoryMapFile map(path);
    if (!map.mapFile(false)) {
        qDebug() << "Mapping failed" << path;
        *reason = mw("The file cannot be mapped into memory.");
        return false;
    }
    // The record must fit into the file as it is: the file is never extended.
    if (!map.modifyData(0, record.constData(), static_cast<unsigned long>(record.size()))) {
        map.unmapFile();
        *reason = mw("The file is shorter than one kit record.");
        return false;
    }
    // Close runs even when flush failed, so the map is always closed on this path.
    const bool flushed = map.flush();
    const bool closed = map.close();
    if (!flushed || !closed)
        *reason = mw("The file cannot be mapped into memory.");
    return flushed && closed;
}

bool FileAccess::writePositioned(const QString& path, const QByteArray& record, QString* reason)
{
    if (!RegularFile::isRegular(path)) {
        *reason = qt_error_string(ENOENT);
        return false;
    }
    // ReadWrite never truncates, and the file is never created: it exists.
    QFile file(path);
    // ExistingOnly and the regular-file check mean the file is never created.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered | QIODevice::ExistingOnly)) {
        *reason = file.errorString();
        return false;
    }
    // The size is checked again here, because the file may have changed since write probed it.
    if (file.size() < record.size()) {
        *reason = mw("The file is shorter than one kit record.");
        return false;
    }
    if (!file.seek(0) || file.write(record) != record.size() || !file.flush()) {
        *reason = file.errorString();
        return false;
    }
    // The data is synced before close so the read-back that follows sees what reached the disk.
    if (!syncToDisk(file, reason))
        return false;
    file.close();
    // A close error is also treated as a failed write.
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

bool FileAccess::readBack(const QString& path, int size, QByteArray* out, QString* reason)
{
    QFile file(path);
    if (!RegularFile::openForReading(file, QIODevice::Unbuffered)) {
        *reason = file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(ENOENT);
        return false;
    }
    *out = file.read(size);
    // A short read means either a read error or a file shorter than the record.
    if (out->size() != size) {
        *reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                       : mw("The file is shorter than one kit record.");
        return false;
    }
    return true;
}

void setFileAccess(FileAccess* a)
{
    current = a ? a : &ownAccess;
}

bool writeKit(const QString& kitPath, int kitNumber, const KitModel::soundKit& kit, Outcome* outcome)
{
    Outcome o;
    const QString path = ModuleSync::kitFilePath(kitPath, kitNumber);
    // The record is built only for a valid path; a kit number that gives an empty path skips it.
    const QByteArray record = path.isEmpty() ? QByteArray() : KitModel::moduleKitRecord(kit, kitNumber);
    // A missing path or a record of the wrong size gives OutOfRange, and nothing is written.
    if (path.isEmpty() || record.size() != percussionpadfile::KIT_RECORD_SIZE) {
        qDebug() << "No kit" << kitNumber << "to write";
        o = done(Outcome::OutOfRange, path);
    } else {
        o = write(path, record);
    }
    if (outcome)
        *outcome = o;
    return o.ok();
}

bool refreshAndWriteKit(const QString& kitPath, int kitNumber, KitModel::soundKit& kit,
                        const QVector<ModuleSync::SoundRow>& rows, QVector<KitModel::SOUND_LIST_INFO>* waveList,
                        Outcome* outcome)
{
    // The sound numbers are refreshed before the write, and waveList receives them even if the
    // write fails.
    const QVector<KitModel::SOUND_LIST_INFO> used = ModuleSync::refreshKitSoundNumbers(kit, rows);
    if (waveList)
        *waveList = used;
    return writeKit(kitPath, kitNumber, kit, outcome);
}

} // namespace ModuleKitWrite
