/*
 * Runs the export and import of the sound-order file, with the user's dialogs around them. Export
 * turns the shown names into bytes with KitModel::orderFileBytes and writes them through
 * SafeFileReplace. Import asks for a file, reads at most one byte past the size limit, then parses
 * and matches the lines with KitModel, handing the matched rows back only on success. Every
 * failure shows a message and returns false, so callers act only on true.
 */
#include "sounds/soundorderfile.h"

#include "services/dialogservice.h"
#include "model/regularfile.h"
#include "model/safefilereplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace SoundOrderFile {

namespace {

// Same translation context as the main window's other texts, so these strings share its
// translations.
QString mw(const char* text)
{
    return QCoreApplication::translate("MainWindow1", text);
}

// The message, then the system's reason when there is one.
void openFileError(QWidget* parent, const QString& reason = QString())
{
    QString text = mw("Open file error.");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    DialogService::warning(parent, mw("Warning"), text);
}

} // namespace

QString exportPath(const QString& folder)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("wave_sort.txt")));
}

bool exportOrder(QWidget* parent, const QStringList& shownNames, const QString& desktopFolder)
{
    // An empty list is refused before any file is touched.
    if (shownNames.isEmpty()) {
        DialogService::warning(parent, mw("Warning"),
                               mw("Sound list can not be blank while performing an export operation."));
        return false;
    }
    const QString path = exportPath(desktopFolder);
    if (desktopFolder.isEmpty()) {
        openFileError(parent);
        return false;
    }
    // A short list is all in the write buffer until the flush: a full disk
    // fails there, and the file that was there stays.
    const SafeFileReplace::Result written = SafeFileReplace::writeBytes(path, KitModel::orderFileBytes(shownNames));
    if (!written.ok()) {
        openFileError(parent, written.error);
        return false;
    }
    DialogService::information(parent, mw("successfully exported."), mw("File Location:") + QStringLiteral("\r\n") + path);
    return true;
}

bool importOrder(QWidget* parent, int shownRows, const QVector<KitModel::SOUND_INDEX>& sounds,
                 QVector<KitModel::SoundRow>* rows)
{
    // Checked before the file dialog opens, so an empty list never prompts for a file.
    if (shownRows <= 0) {
        DialogService::warning(parent, mw("Warning"),
                               mw("My sound list can not be blank while performing an import operation."));
        return false;
    }
    const QString path = DialogService::getOpenFileName(parent, mw("Select the wave sort txt file."),
                                                        QStringLiteral(" "), QStringLiteral("txt(*.txt)"));
    // Only a regular file: a FIFO or a device would keep the window waiting.
    QFile file(path);
    // An empty path (no file chosen) is reported with the same open error as a file that cannot be
    // opened.
    if (path.isEmpty() || !RegularFile::openForReading(file)) {
        openFileError(parent);
        return false;
    }
    // Reading one byte beyond the limit tells a too-long file apart. A file of exactly 16,777,216
    // bytes is read whole and parsed; one of 16,777,217 or more yields 16,777,217 bytes and is not
    // parsed.
    const QByteArray bytes = file.read(MAX_ORDER_FILE_BYTES + 1);
    // An empty read counts as a failure only when the device reports an error; an empty file goes
    // on to matching with no lines.
    if (bytes.size() == 0 && file.error() != QFileDevice::NoError) {
        openFileError(parent);
        return false;
    }
    const QStringList lines = bytes.size() > MAX_ORDER_FILE_BYTES ? QStringList() : KitModel::orderFileNames(bytes);
    // A file that is too long is neither parsed nor matched; its result is a default-constructed
    // OrderFileMatch.
    const KitModel::OrderFileMatch match = bytes.size() > MAX_ORDER_FILE_BYTES
                                               ? KitModel::OrderFileMatch()
                                               : KitModel::matchOrderFile(lines, sounds, shownRows);
    switch (match.status) {
    case KitModel::OrderFileMatch::CountMismatch:
        DialogService::warning(parent, mw("Error"),
                               mw("The number of waves in the imported file is not equal to sound list. Import failed!"));
        return false;
    case KitModel::OrderFileMatch::NotFound:
        DialogService::warning(parent, mw("Error"),
                               mw("Unable to find sound information in the sound list. Import failed!"));
        return false;
    case KitModel::OrderFileMatch::Ok:
        break;
    }
    // rows is written only on success and may be null, in which case only the check is made.
    if (rows)
        *rows = match.rows;
    return true;
}

} // namespace SoundOrderFile
