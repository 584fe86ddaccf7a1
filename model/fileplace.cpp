#include "fileplace.h"

#include "platform/files/regularfileops.h"
#include "platform/files/replacefileops.h"

#include <QCoreApplication>
#include <QDir>

FilePlace::FilePlace()
    : m_folder(new ReplaceFileOps::Folder)
{
}

FilePlace::~FilePlace() = default;

bool FilePlace::found() const
{
    return m_folder->isOpen();
}

QString FilePlace::pathOf(const QString& name) const
{
    return m_folder->filePath(name);
}

std::shared_ptr<const FilePlace> FilePlace::walk(const QString& path)
{
    std::shared_ptr<FilePlace> place(new FilePlace);
    place->m_path = path;
    RegularFileOps::WalkEnd end;
    if (!RegularFileOps::walkTo(path, RegularFileOps::LastLink::Followed, &end)) {
        place->m_refusedLink = end.refusedLink;
        place->m_failure = end.refusedLink.isEmpty() ? end.failure : refusalOf(end.refusedLink);
        return place;
    }
    place->m_folder->adopt(end.folder, end.folderPath);
    place->m_name = end.name;
    place->m_path = end.path;
    return place;
}

QString FilePlace::refusalOf(const QString& link)
{
    // The link's owner may write to the folder it lies in (its own, or one
    // shared with everyone): what the link leads to is that user's choice.
    return QCoreApplication::translate("MainWindow1",
                                       "%1 is a link that another user put in a folder that user may write to; "
                                       "it is not followed.")
        .arg(QDir::toNativeSeparators(link));
}
