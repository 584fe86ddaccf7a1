/*
 * Builds the user-facing texts for a sound group file that cannot be read or written, whose lock
 * another editor holds, whose lock's place holds something other than a file, whose path meets a
 * refused link, or whose lock was lost. It also shows one warning box per report once a window is
 * first shown. Each *AfterShow function creates a report object owned by the window. The
 * constructor either queues report() at once or waits, through an event filter, for the window's
 * first Show event. report() then shows a plain warning, or a Yes/No question that runs the given
 * callback on Yes.
 */
#include "sounds/soundgroupfilereport.h"

#include "services/dialogservice.h"
#include "sounds/soundmessages.h"

#include <QDir>
#include <QEvent>
#include <QTimer>
#include <QWidget>

void SoundGroupFileReport::afterShow(QWidget* window, const QString& path, const soundfilexml::ReadResult& result,
                                     const QString& asidePath)
{
    // With no window nothing is shown and no object is made.
    if (!window)
        return;
    // The pointer is not kept: the window, as QObject parent, owns the report, and report()
    // deletes it with deleteLater.
    new SoundGroupFileReport(window, text(path, result, asidePath));
}

void SoundGroupFileReport::inUseAfterShow(QWidget* window, const QString& path, const QString& lockPath,
                                          const QString& host, std::function<void()> takeOver)
{
    if (!window)
        return;
    // A non-empty takeOver makes the box ask Yes or No instead of only warning.
    new SoundGroupFileReport(window, inUse(path, lockPath, host), std::move(takeOver));
}

void SoundGroupFileReport::notAFileAfterShow(QWidget* window, const QString& lockPath)
{
    if (!window)
        return;
    new SoundGroupFileReport(window, notAFile(lockPath));
}

void SoundGroupFileReport::linkRefusedAfterShow(QWidget* window, const QString& path, const QString& refusal)
{
    if (!window)
        return;
    new SoundGroupFileReport(window, linkRefused(path, refusal));
}

// m_window is a QPointer, so it reads null if the window is destroyed before report() runs.
SoundGroupFileReport::SoundGroupFileReport(QWidget* window, const QString& text, std::function<void()> onYes)
    : QObject(window)
    , m_window(window)
    , m_text(text)
    , m_onYes(std::move(onYes))
{
    // A visible window gets no further first Show event, so the box is queued for the next turn of
    // the event loop.
    if (window->isVisible()) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &SoundGroupFileReport::report);
    } else {
        // A hidden window is watched until it is shown; the filter is removed at its first Show.
        window->installEventFilter(this);
    }
}

bool SoundGroupFileReport::eventFilter(QObject* watched, QEvent* event)
{
    // m_scheduled stops a second Show from queueing a second box.
    if (watched == m_window && event->type() == QEvent::Show && !m_scheduled) {
        m_scheduled = true;
        m_window->removeEventFilter(this);
        // After the show has been handled and the window has its first
        // paint queued.
        QTimer::singleShot(0, this, &SoundGroupFileReport::report);
    }
    // The base class's result is passed on, so the Show event still reaches the window.
    return QObject::eventFilter(watched, event);
}

void SoundGroupFileReport::report()
{
    // Deletion is queued first so that the object goes on every path below; it happens only once
    // the event loop runs, so m_text and m_onYes stay usable here.
    deleteLater();
    if (!m_window)
        return;
    if (!m_onYes) {
        DialogService::warning(m_window, SoundMessages::warning(), m_text);
        return;
    }
    // No is the default button, so pressing Enter does not take the lock over.
    if (DialogService::warning(m_window, SoundMessages::warning(), m_text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No)
        == QMessageBox::Yes)
        m_onYes();
}

// Ok and Missing give an empty reason, and text() then adds no reason line.
QString SoundGroupFileReport::reason(const soundfilexml::ReadResult& result)
{
    using Status = soundfilexml::ReadStatus;
    switch (result.status) {
    case Status::Ok:
    case Status::Missing:
        return QString();
    case Status::NotRegular:
        return tr("It is not a regular file.");
    case Status::CannotOpen:
        return tr("It cannot be opened: %1").arg(result.reason);
    case Status::TooLarge:
        // The byte bound is shown in whole MB by integer division, so any part of a MB is dropped.
        return tr("It is larger than %1 MB.").arg(soundfilexml::MAX_FILE_BYTES / (1024 * 1024));
    case Status::Malformed:
        return tr("It is not well-formed XML (line %1, column %2): %3")
            .arg(result.line)
            .arg(result.column)
            .arg(result.reason);
    case Status::NotGroups:
        return tr("Its root element is not \"groups\".");
    case Status::TooDeep:
        return tr("Its elements are nested deeper than %1 levels.").arg(soundfilexml::MAX_DEPTH);
    case Status::TooManyGroups:
        return tr("It holds more than %1 groups.").arg(soundfilexml::MAX_GROUPS);
    case Status::TooManySounds:
        return tr("It holds more than %1 sounds.").arg(soundfilexml::MAX_SOUNDS);
    }
    // Reached only for a status value outside the enumerators: no reason line.
    return QString();
}

QString SoundGroupFileReport::text(const QString& path, const soundfilexml::ReadResult& result,
                                   const QString& asidePath)
{
    const QChar nl = QLatin1Char('\n');
    // The text is the heading line, the native path, an optional reason line, a blank line, then
    // what the editor does. For example, "The sound group file cannot be read:", the path, "It is
    // not a regular file.", a blank line, then the start-up sentence.
    QString out = tr("The sound group file cannot be read:") + nl + QDir::toNativeSeparators(path);
    const QString why = reason(result);
    if (!why.isEmpty())
        out += nl + why;
    out += nl + nl;
    // Without an aside path the file is left untouched and the groups are not saved on close; with
    // one, the path it will be kept aside under is named.
    if (asidePath.isEmpty())
        out += tr("The editor starts without its groups. The file is left as it is, and the sound groups are not "
                  "saved when the editor closes.");
    else
        out += tr("The editor starts without its groups. When the groups are first changed or the editor closes, "
                  "the file is kept aside as:")
            + nl + QDir::toNativeSeparators(asidePath);
    return out;
}

namespace {

// The file that could not be written and the system's reason.
QString writeFailureHead(const QString& path, const QString& reason)
{
    // The head ends in a blank line, so each caller only appends its closing sentence.
    QString out = SoundGroupFileReport::tr("The sound group file cannot be written:") + QLatin1Char('\n')
        + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        out += QLatin1Char('\n') + reason;
    return out + QStringLiteral("\n\n");
}

} // namespace

QString SoundGroupFileReport::writeFailure(const QString& path, const QString& reason)
{
    // Closing sentence for a write during the run; closeWriteFailure() ends with the close's
    // question instead.
    return writeFailureHead(path, reason)
        + tr("It is written again at the next change of the groups and when the editor closes.");
}

QString SoundGroupFileReport::closeWriteFailure(const QString& path, const QString& reason)
{
    return writeFailureHead(path, reason)
        + tr("Try again, or quit without the changes of the groups since they were last written?");
}

QString SoundGroupFileReport::tooLargeToWrite()
{
    return tr("The groups would take more than %1 MB.").arg(soundfilexml::MAX_FILE_BYTES / (1024 * 1024));
}

QString SoundGroupFileReport::limitRefusal(soundfilexml::ReadStatus limit)
{
    // Any status other than the two count bounds falls to the size bound's text.
    switch (limit) {
    case soundfilexml::ReadStatus::TooManyGroups:
        return tr("The sound group file holds at most %1 groups: the change is not made.")
            .arg(soundfilexml::MAX_GROUPS);
    case soundfilexml::ReadStatus::TooManySounds:
        return tr("The sound group file holds at most %1 sounds: the change is not made.")
            .arg(soundfilexml::MAX_SOUNDS);
    default:
        return tr("The sound group file holds at most %1 MB: the change is not made.")
            .arg(soundfilexml::MAX_FILE_BYTES / (1024 * 1024));
    }
}

QString SoundGroupFileReport::inUse(const QString& path, const QString& lockPath, const QString& host)
{
    const QChar nl = QLatin1Char('\n');
    // host is named twice: as the lock's holder and in the warning that closes the take-over
    // question.
    return tr("The sound group file is in use by another editor:") + nl + QDir::toNativeSeparators(path) + nl + nl
        + tr("Its lock file is held by an editor on the computer %1:").arg(host) + nl
        + QDir::toNativeSeparators(lockPath) + nl + nl
        + tr("The groups are shown here read-only: changes to them cannot be made in this editor. To change them, "
             "close the other editor, then start this one again.")
        + nl + nl
        + tr("Take the lock over? Only do so when no editor on %1 uses the file any more: else each editor "
             "writes over the other's groups.")
              .arg(host);
}

QString SoundGroupFileReport::notAFile(const QString& lockPath)
{
    const QChar nl = QLatin1Char('\n');
    return tr("The lock of the sound group file cannot be taken: something other than a file lies in its place "
              "(a link, a folder, a FIFO, a socket or a device):")
        + nl + QDir::toNativeSeparators(lockPath) + nl + nl
        + tr("The groups are shown here read-only: changes to them cannot be made in this editor. To change them, "
             "remove what lies there, then start this editor again.");
}

QString SoundGroupFileReport::linkRefused(const QString& path, const QString& refusal)
{
    const QChar nl = QLatin1Char('\n');
    // refusal is the walk's own reason and is inserted as its own line, unchanged.
    return tr("The sound group file cannot be read:") + nl + QDir::toNativeSeparators(path) + nl + refusal + nl + nl
        + tr("The editor starts without its groups and shows them read-only: nothing is read or written through "
             "the link. To use the file, remove the link, then start this editor again.");
}

QString SoundGroupFileReport::takeOverFailed(const QString& lockPath)
{
    return tr("The lock could not be taken over:") + QLatin1Char('\n') + QDir::toNativeSeparators(lockPath);
}

QString SoundGroupFileReport::holderName(const QString& host, SoundGroupFileLock::Holder holder)
{
    // Named leaves the switch and returns the host as recorded; Unknown and NotAFile name no host.
    switch (holder) {
    case SoundGroupFileLock::Holder::Named:
        break;
    case SoundGroupFileLock::Holder::OtherOfThisName:
        return tr("%1 (another computer of the same name)").arg(host);
    case SoundGroupFileLock::Holder::Unknown:
    case SoundGroupFileLock::Holder::NotAFile:
        return tr("(not recorded)");
    }
    return host;
}

QString SoundGroupFileReport::lockLost(const QString& lockPath, const QString& host, SoundGroupFileLock::Holder holder)
{
    const QChar nl = QLatin1Char('\n');
    // When the holder is NotAFile no holder is named; otherwise the holder's name comes from
    // holderName(), so a machine of this name is marked and an unreadable record shows as not
    // recorded.
    const QString now = holder == SoundGroupFileLock::Holder::NotAFile
        ? tr("Something other than a lock file lies there now (a link, a folder, a FIFO, a socket or a device).")
        : tr("It is now held by an editor on the computer %1.").arg(holderName(host, holder));
    return tr("The lock of the sound group file is no longer this editor's:") + nl + QDir::toNativeSeparators(lockPath)
        + nl + nl + now + nl + nl
        + tr("The groups are shown here read-only from now on: changes not yet written to the file are not saved. "
             "To change them, close this editor, then start it again once no other editor uses the file.");
}
