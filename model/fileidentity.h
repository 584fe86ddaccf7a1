#pragma once
// Which file a path names, by the file system's own identity rather than by
// its path text: two paths name one file when they reach the same file
// (device and inode on POSIX systems, volume serial number and file index on
// Windows), whatever links, bind mounts, second mounts of one share or
// letter case lie between. Where no identity can be read (the path is gone,
// the system does not say), the canonical path stands in for it.
//
//     if (FileIdentity::of(saved) == FileIdentity::of(opened))
//         ... the save replaced the opened file ...

#include <QString>
#include <QtGlobal>

class FileIdentity
{
public:
    FileIdentity() = default;

    // The file `path` leads to, links followed. Invalid when nothing is
    // there.
    static FileIdentity of(const QString& path);
    // The entry `path` itself: a link is the link, not what it points to.
    static FileIdentity ofEntry(const QString& path);

    // Something was there.
    bool isValid() const { return m_kind != Kind::None; }
    // The identity came from the system (not from the path text).
    bool isSystemIdentity() const { return m_kind == Kind::System; }

    // Both are valid and name the same file. A system identity and a path
    // stand-in never compare equal.
    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }

    friend uint qHash(const FileIdentity& id, uint seed);

private:
    enum class Kind { None, System, Path };
    Kind m_kind = Kind::None;
    quint64 m_device = 0;
    quint64 m_file = 0;
    QString m_path;  // Kind::Path only
};

uint qHash(const FileIdentity& id, uint seed = 0);

// Whether `a` and `b` lead to the same existing file.
bool sameFile(const QString& a, const QString& b);
