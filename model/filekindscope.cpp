/*
 * Keeps the file kind in one file-local int, exposed read-only as curFlag; each scope restores the
 * value it found when destroyed.
 */
#include "filekindscope.h"

#include "percussionpadfile1.h"

namespace {

int fileKind = 0;

} // namespace

const int& curFlag = fileKind;

FileKindScope::FileKindScope(FileKind kind) : m_previous(fileKind)
{
    set(kind);
}

FileKindScope::~FileKindScope()
{
    fileKind = m_previous;
}

void FileKindScope::set(FileKind kind)
{
    fileKind = int(kind);
}

FileKind FileKindScope::current()
{
    return FileKind(fileKind);
}
