#include "safefilereplace.h"

#include "regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr int FRESH_NAME_ATTEMPTS = 100;

#ifdef Q_OS_WIN
bool syncHandle(int fd, QString* error)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h)) {
        *error = QStringLiteral("FlushFileBuffers failed (%1)").arg(GetLastError());
        return false;
    }
    return true;
}

bool renameOver(const QString& from, const QString& to, QString* error)
{
    const std::wstring f = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring t = QDir::toNativeSeparators(to).toStdWString();
    if (!MoveFileExW(f.c_str(), t.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *error = QStringLiteral("MoveFileEx failed (%1)").arg(GetLastError());
        return false;
    }
    return true;
}

void syncFolder(const QString&)
{
    // MOVEFILE_WRITE_THROUGH has made the rename durable.
}
#else
bool syncHandle(int fd, QString* error)
{
    if (::fsync(fd) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

bool renameOver(const QString& from, const QString& to, QString* error)
{
    // rename() replaces an existing target in one step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

void syncFolder(const QString& folder)
{
    // Makes the rename itself durable. The replacement has happened already,
    // so a folder that cannot be synced is not a failure of the save.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

} // namespace

SafeFileReplace::SafeFileReplace(const QString& target, const QString& asidePath)
    : m_target(target), m_aside(asidePath)
{
    const QFileInfo info(target);
    if (info.isSymLink())
        m_target = info.symLinkTarget();
}

SafeFileReplace::~SafeFileReplace()
{
    if (m_opened && !m_committed)
        cancel();
}

bool SafeFileReplace::open()
{
    if (m_opened)
        return m_file.isOpen();
    const QFileInfo target(m_target);
    // Only a regular file is replaced: a folder, FIFO or device at the
    // target is left alone.
    if (!RegularFile::mayReplace(m_target)) {
        setFailure(Step::OpenAside, QStringLiteral("not a regular file: %1").arg(m_target));
        return false;
    }
    const QString folder = target.absolutePath();
    const bool fresh = m_aside.isEmpty();
    for (int attempt = 0; attempt < (fresh ? FRESH_NAME_ATTEMPTS : 1); ++attempt) {
        if (fresh) {
            m_aside = folder + QLatin1Char('/') + target.fileName() + QLatin1Char('.')
                      + QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 16) + QStringLiteral(".part");
        }
        m_file.setFileName(m_aside);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_opened = true;
            return true;
        }
    }
    setFailure(Step::OpenAside, m_file.errorString());
    if (fresh)
        m_aside.clear();
    return false;
}

bool SafeFileReplace::commit()
{
    if (m_committed)
        return true;
    if (!m_opened || !m_file.isOpen()) {
        if (m_failed == Step::None)
            setFailure(Step::OpenAside, QStringLiteral("the file was not opened"));
        return false;
    }
    if (m_file.error() != QFileDevice::NoError) {
        fail(Step::Write, m_file.errorString());
        return false;
    }
    if (!m_file.flush()) {
        fail(Step::Flush, m_file.errorString());
        return false;
    }
    QString error;
    if (m_sync && !syncHandle(m_file.handle(), &error)) {
        fail(Step::Sync, error);
        return false;
    }
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
        fail(Step::Flush, m_file.errorString());
        return false;
    }
    // The new file keeps the permissions of the one it replaces.
    const QFileInfo old(m_target);
    if (old.exists())
        QFile::setPermissions(m_aside, old.permissions());
    if (!renameOver(m_aside, m_target, &error)) {
        fail(Step::Replace, error);
        return false;
    }
    m_committed = true;
    if (m_sync)
        syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

void SafeFileReplace::cancel()
{
    if (!m_opened || m_committed)
        return;
    removeAside();
    m_opened = false;
}

void SafeFileReplace::fail(Step step, const QString& reason)
{
    setFailure(step, reason.isEmpty() ? m_file.errorString() : reason);
    cancel();
}

void SafeFileReplace::setFailure(Step step, const QString& error)
{
    if (m_failed != Step::None)
        return;  // the first failure is the one that counts
    m_failed = step;
    m_error = error;
}

void SafeFileReplace::removeAside()
{
    if (m_file.isOpen())
        m_file.close();
    if (!m_aside.isEmpty() && QFileInfo::exists(m_aside) && !QFile::remove(m_aside))
        m_error += QStringLiteral(" (the partial file %1 could not be removed)").arg(m_aside);
}

SafeFileReplace::Result SafeFileReplace::write(const QString& target, const std::function<bool(QIODevice*)>& writer,
                                               const QString& asidePath)
{
    SafeFileReplace out(target, asidePath);
    Result r;
    if (out.open()) {
        if (!writer(out.device()))
            out.fail(Step::Write);
        else
            out.commit();
    }
    r.failed = out.failedStep();
    r.error = out.errorString();
    return r;
}

const char* SafeFileReplace::stepName(Step step)
{
    switch (step) {
    case Step::None:
        return "none";
    case Step::OpenAside:
        return "open";
    case Step::Write:
        return "write";
    case Step::Flush:
        return "flush";
    case Step::Sync:
        return "sync";
    case Step::Replace:
        return "replace";
    }
    return "";
}
