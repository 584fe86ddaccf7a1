/*
 * Builds file identities by asking FileEntry::identity for a device and file number first, and by
 * falling back to path text when that fails. `of` falls back to the canonical path, which follows
 * links; `ofEntry` falls back to the absolute path, which keeps the link itself. Equality and
 * hashing agree: path identities match by their text, system identities by both numbers.
 */
#include "fileidentity.h"

#include "platform/files/fileentry.h"

#include <QFileInfo>
#include <QHash>

FileIdentity FileIdentity::of(const QString& path)
{
    FileIdentity id;
    if (path.isEmpty())
        return id;
    if (FileEntry::identity(path, false, &id.m_device, &id.m_file)) {
        id.m_kind = Kind::System;
        return id;
    }
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty()) {
        id.m_kind = Kind::Path;
        id.m_path = canonical;
    }
    return id;
}

FileIdentity FileIdentity::ofEntry(const QString& path)
{
    FileIdentity id;
    if (path.isEmpty())
        return id;
    if (FileEntry::identity(path, true, &id.m_device, &id.m_file)) {
        id.m_kind = Kind::System;
        return id;
    }
    const QFileInfo info(path);
    // QFileInfo::exists follows links, so a dangling link reports false; isSymLink keeps such an
    // entry valid.
    if (info.exists() || info.isSymLink()) {
        id.m_kind = Kind::Path;
        id.m_path = info.absoluteFilePath();
    }
    return id;
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    // An invalid identity equals nothing, not even another invalid one, so sameFile is false for
    // two missing paths.
    if (m_kind != other.m_kind || m_kind == Kind::None)
        return false;
    if (m_kind == Kind::Path)
        return m_path == other.m_path;
    return m_device == other.m_device && m_file == other.m_file;
}

uint qHash(const FileIdentity& id, uint seed)
{
    if (id.m_kind == FileIdentity::Kind::Path)
        return qHash(id.m_path, seed);
    // Seeding the file number differently keeps a swapped device and file pair from hashing alike.
    return qHash(id.m_device, seed) ^ qHash(id.m_file, seed ^ 0x9e3779b9u) ^ uint(id.m_kind);
}

bool sameFile(const QString& a, const QString& b)
{
    return FileIdentity::of(a) == FileIdentity::of(b);
}
