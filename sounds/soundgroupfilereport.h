#pragma once
// The report of a sound group file that could not be read at start-up: the
// window starts without its groups, and once the window is first shown the
// user is told, once, which file it was, why it could not be read and under
// which name it is kept aside when it is first written again, at the first
// change of the groups or when the editor closes (sounds/soundfilexml.h,
// keepAside), so that the next start reads a fresh file and nothing of the
// old one is lost. Also the text of a group file that could not be written,
// and that of a group file another editor holds (sounds/soundgroupfilelock.h).

#include "sounds/soundfilexml.h"
#include "sounds/soundgroupfilelock.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

class SoundGroupFileReport final : public QObject {
    Q_OBJECT
public:
    // Reports once `window` is first shown (at once when it is visible).
    // The report belongs to the window and goes with it.
    static void afterShow(QWidget* window, const QString& path, const soundfilexml::ReadResult& result,
                          const QString& asidePath);

    // The box's text: the file, the reason, and where it is kept (or that it
    // stays, when asidePath is empty).
    static QString text(const QString& path, const soundfilexml::ReadResult& result, const QString& asidePath);
    // The reason alone, one line.
    static QString reason(const soundfilexml::ReadResult& result);

    // The text of a write of the group file that failed: the file, the
    // system's reason, and when it is tried again.
    static QString writeFailure(const QString& path, const QString& reason);

    // The text of the close's last write that failed: the file, the
    // system's reason, and the question (try again, or quit without the
    // changes).
    static QString closeWriteFailure(const QString& path, const QString& reason);
    // The reason of a write refused because the reader would refuse the
    // file (larger than soundfilexml::MAX_FILE_BYTES).
    static QString tooLargeToWrite();
    // A change of the groups refused because the file would pass one of the
    // reader's bounds (soundfilexml::limitPassed): the bound named.
    static QString limitRefusal(soundfilexml::ReadStatus limit);

    // The group file's lock is held by another editor (on the computer
    // `host`): the groups are shown read-only here. Asked once `window` is
    // first shown, with the lock file named and the offer to take the lock
    // over; the answer Yes runs takeOver.
    static void inUseAfterShow(QWidget* window, const QString& path, const QString& lockPath, const QString& host,
                               std::function<void()> takeOver);
    static QString inUse(const QString& path, const QString& lockPath, const QString& host);
    // Something other than a regular file lies at the lock's path (a FIFO,
    // socket, device, folder or link): no lock is taken and the groups are
    // shown read-only. Said once `window` is first shown, the entry named.
    static void notAFileAfterShow(QWidget* window, const QString& lockPath);
    static QString notAFile(const QString& lockPath);
    // The walk of the group file's path met a link it does not follow
    // (another user's): nothing is read or written through it and the
    // groups are shown read-only. Said once `window` is first shown, with
    // the walk's own reason, which names the link.
    static void linkRefusedAfterShow(QWidget* window, const QString& path, const QString& refusal);
    static QString linkRefused(const QString& path, const QString& refusal);
    // A take-over that failed.
    static QString takeOverFailed(const QString& lockPath);
    // The holder of a lock as its file records it, for the texts above: the
    // host name, marked when it is another computer of this one's name.
    static QString holderName(const QString& host, SoundGroupFileLock::Holder holder);
    // The lock this editor held is no longer its own (now held by the editor
    // on the computer `host`, or something other than a lock file lies
    // there): the groups are read-only from now on.
    static QString lockLost(const QString& lockPath, const QString& host, SoundGroupFileLock::Holder holder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SoundGroupFileReport(QWidget* window, const QString& text, std::function<void()> onYes = {});
    void report();

    QPointer<QWidget> m_window;
    QString m_text;
    std::function<void()> m_onYes;  // set: the box asks Yes or No
    bool m_scheduled = false;
};
