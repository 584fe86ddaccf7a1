#include "sounds/soundexport.h"

#include "services/busyrun.h"
#include "services/privatetemp.h"
#include "sounds/progresshold.h"
#include "services/dialogservice.h"
#include "model/kitsoundcopy.h"
#include "model/regularfile.h"
#include "model/soundaddress.h"
#include "model/soundexportnames.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QProgressDialog>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString mw(const char* text)
{
    return QCoreApplication::translate("MainWindow1", text);
}

// Names of sounds without a free name listed in their message, at most.
constexpr int MAX_NAMELESS_LISTED = 20;

QString crlf()
{
    return QStringLiteral("\r\n");
}

// The export's progress window: it stays shown while the export converts
// (sounds/progresshold.h), and the messages of the export show above it.
class Progress {
public:
    Progress(QWidget* parent, int rows)
        : m_parent(parent), m_dialog(new QProgressDialog(parent))
    {
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        ProgressHold::hold(m_dialog);
        m_dialog->setWindowTitle(mw("Please wait..."));
        m_dialog->setLabelText(mw("The file is being exported..."));
        m_dialog->setCancelButton(nullptr);
        m_dialog->setMinimumDuration(5);
        m_dialog->setRange(0, rows);
        m_dialog->show();
    }
    ~Progress() { close(); }
    void set(int value)
    {
        if (m_dialog)
            m_dialog->setValue(value);
    }
    // The parent of a message shown while the export runs.
    QWidget* messageParent() const { return m_dialog ? m_dialog.data() : m_parent; }
    void close()
    {
        if (m_dialog) {
            m_dialog->hide();
            m_dialog->deleteLater();
            m_dialog.clear();
        }
    }

private:
    QWidget* m_parent;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace

void SoundExporter::setOpenedKitFiles(const QVector<KitModel::READ_RVKD_FILE>* files)
{
    if (!files) {
        m_locate = nullptr;
        return;
    }
    m_locate = [files](const QString& address) { return KitModel::findKitSound(*files, address); };
}

QVector<SoundExporter::Row> SoundExporter::rowsFromSelection(const QModelIndexList& indexes)
{
    QVector<Row> rows;
    QSet<QPair<QPersistentModelIndex, int>> seen;
    for (const QModelIndex& i : indexes) {
        if (!i.isValid())
            continue;
        const auto key = qMakePair(QPersistentModelIndex(i.parent()), i.row());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        Row r;
        r.isGroup = !i.parent().isValid();
        r.name = i.sibling(i.row(), 1).data().toString().trimmed();
        r.file = i.sibling(i.row(), 2).data().toString().trimmed();
        rows.append(r);
    }
    return rows;
}

SoundExporter::Result SoundExporter::run(const QVector<Row>& rows, const QVector<KitModel::SOUND_INDEX>& sounds)
{
    Result result;
    if (rows.isEmpty())
        return result;

    QHash<QString, bool> locked;
    for (const KitModel::SOUND_INDEX& s : sounds) {
        if (s.wave_lock == 0)
            locked.insert(s.file, true);
    }
    for (const Row& r : rows) {
        if (!r.isGroup && locked.value(r.file)) {
            DialogService::warning(m_parent, mw("Warning"), mw("Exporting locked sound is not supported!"));
            return result;
        }
    }

    // The converter keeps its samples in the temporary folder: an export
    // that converts refuses at once, with the reason the window gives at its
    // start, where that folder is missing or cannot be written.
    if (m_convert) {
        const bool converts = std::any_of(rows.cbegin(), rows.cend(), [](const Row& r) {
            return !r.isGroup && !SoundAddress::isAddress(r.file);
        });
        QString message;
        if (converts && !PrivateTemp::usable(&message)) {
            DialogService::information(m_parent, mw("Error"), message);
            return result;
        }
    }

    const QString start = m_startFolder.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : m_startFolder;
    const QString folder = QDir::toNativeSeparators(DialogService::getExistingDirectory(
        m_parent, mw("Output"), start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks));
    if (folder.isEmpty()) {
        DialogService::information(m_parent, mw("Error"), mw("The output file path is not set."));
        return result;
    }
    result.folder = folder;
    const QDir dir(folder);

    // Every sound's file name is chosen before anything is written, so that
    // no sound is written over a file it must spare (the source of any
    // sound of the list or of the groups, a metronome sound's, an opened kit
    // file, a link, no regular file) nor over a file an earlier sound of
    // this export wrote.
    const auto sourceOf = [](const QString& file) {
        return SoundAddress::isAddress(file) ? SoundAddress::kitFileOf(file) : file;
    };
    QStringList spared;
    for (const QString& file : m_spared)
        spared << sourceOf(file);
    for (const KitModel::SOUND_INDEX& s : sounds)
        spared << sourceOf(s.file);
    for (const Row& row : rows) {
        if (!row.isGroup)
            spared << sourceOf(row.file);
    }
    spared.removeDuplicates();
    QStringList groupFiles;
    groupFiles.reserve(m_groupFiles.size());
    for (const QString& file : m_groupFiles)
        groupFiles << sourceOf(file);
    const KitModel::ExportFolder there(folder, spared, groupFiles);
    KitModel::ExportNames namer([&there](const QString& name) { return there.exists(name); },
                                [&there](const QString& name) { return there.spared(name); });
    QVector<QString> fileNames(rows.size());
    QStringList nameless;  // the sounds that find no free name
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        if (row.isGroup)
            continue;
        const QString base = KitModel::exportBaseName(row.name);
        if (SoundAddress::isAddress(row.file))
            fileNames[i] = namer.kitSoundName(base);
        else if (!m_missing || RegularFile::isRegular(row.file))  // a missing one is reported, never converted
            fileNames[i] = namer.convertedName(base);
        else
            continue;
        if (fileNames.at(i).isEmpty() && !nameless.contains(row.name))
            nameless << row.name;
    }

    if (m_plan && m_convert) {
        QVector<::Conversion::Job> jobs;
        for (int i = 0; i < rows.size(); ++i) {
            const Row& row = rows.at(i);
            if (row.isGroup || SoundAddress::isAddress(row.file) || fileNames.at(i).isEmpty())
                continue;
            if (KitModel::staysInFolder(folder, fileNames.at(i)))
                jobs.append({row.file, QDir::toNativeSeparators(dir.filePath(fileNames.at(i)))});
        }
        if (!jobs.isEmpty())
            m_plan(jobs);
    }

    // Until the export returns the window is held as if the export blocked
    // it: no input, and what would change the document or close the window
    // waits (services/busyrun.h).
    const BusyRun run;
    Progress progress(m_parent, rows.size());
    // The sounds without a free name, all in one message, when the first of
    // them is reached.
    bool namelessShown = false;
    const auto tooManyNames = [&] {
        if (namelessShown)
            return;
        namelessShown = true;
        QString text = mw("It is detected that the number of files with the same name has "
                          "exceeded 100, and the exceeding part will not be exported.");
        const int listed = qMin(nameless.size(), MAX_NAMELESS_LISTED);
        for (int n = 0; n < listed; ++n)
            text += crlf() + nameless.at(n);
        if (nameless.size() > listed)
            text += crlf() + QStringLiteral("\u2026");
        DialogService::warning(progress.messageParent(), mw("Error"), text);
    };
    const auto writeFailed = [&](const QString& fileName, const QString& reason) {
        QString text = QDir::toNativeSeparators(dir.filePath(fileName)) + QLatin1Char(':') + mw("Failed to write the file");
        if (!reason.isEmpty())
            text += crlf() + reason;
        DialogService::warning(progress.messageParent(), mw("Error"), text);
    };
    // The application's quit ends the export as it stands: nothing more is
    // written or shown; one line on the error output names the first file
    // not written.
    const auto endStopped = [&](const QString& notWritten) {
        if (!notWritten.isEmpty())
            qWarning().noquote() << QStringLiteral("The quit stopped the export: %1 was not written.")
                                        .arg(QDir::toNativeSeparators(dir.filePath(notWritten)));
        progress.close();
        result.stopped = true;
    };
    // A stop seen before row `next`, also one raised while a message of the
    // export was shown or the progress was updated.
    const auto stopped = [&](int next) {
        if (!BusyRun::stopped())
            return false;
        QString notWritten;
        for (int j = next; j < rows.size() && notWritten.isEmpty(); ++j) {
            if (!rows.at(j).isGroup)
                notWritten = fileNames.at(j);
        }
        endStopped(notWritten);
        return true;
    };
    for (int i = 0; i < rows.size(); ++i) {
        if (stopped(i))
            return result;
        const Row& row = rows.at(i);
        if (row.isGroup) {
            DialogService::warning(progress.messageParent(), mw("Warning"),
                                   mw("The export of sound group name is not supported, ") + crlf()
                                       + mw("but this will not affect the sound export."));
            continue;
        }
        const QString& fileName = fileNames.at(i);

        if (SoundAddress::isAddress(row.file)) {
            KitModel::KitSoundWindow where;
            where.status = KitModel::KitSoundWindow::FileNotOpen;
            if (m_locate)
                where = m_locate(row.file);
            if (where.status != KitModel::KitSoundWindow::Found) {
                progress.close();
                const QString text = where.status == KitModel::KitSoundWindow::NotInTable
                                         ? mw("File error!") + QStringLiteral("\r\nError:0012")
                                         : mw("File error!");
                DialogService::information(m_parent, mw("Error"), text);
                return result;
            }
            if (fileName.isEmpty() || !KitModel::staysInFolder(folder, fileName)) {
                tooManyNames();
                progress.set(i + 1);
                continue;
            }
            QString reason;
            const KitModel::KitSoundCopyStatus copied = KitModel::copyKitSoundToFile(
                where.kitFile, where.offset, where.length, dir.filePath(fileName), where.kitSize, &reason);
            switch (copied) {
            case KitModel::KitSoundCopyStatus::Ok:
                result.names << fileName;
                break;
            case KitModel::KitSoundCopyStatus::TargetOpenFailed:
            case KitModel::KitSoundCopyStatus::WriteFailed:
                writeFailed(fileName, reason);
                break;
            default:
                DialogService::warning(progress.messageParent(), mw("Error"), mw("Failed to read the file."));
                break;
            }
            progress.set(i + 1);
            continue;
        }

        if (m_missing && !RegularFile::isRegular(row.file)) {
            m_missing(row.file);
            progress.set(i + 1);
            continue;
        }
        if (fileName.isEmpty()) {
            tooManyNames();
            progress.set(i + 1);
            continue;
        }
        const Conversion c = (m_convert && KitModel::staysInFolder(folder, fileName))
                                 ? m_convert(row.file, QDir::toNativeSeparators(dir.filePath(fileName)))
                                 : Conversion();
        if (c.status == Conversion::Stopped) {
            endStopped(fileName);
            return result;
        }
        if (c.status == Conversion::ProgramMissing) {
            progress.close();
            DialogService::information(m_parent, mw("Error"), mw("Missing some files for the program!"));
            return result;
        }
        if (c.status == Conversion::WriteFailed)
            writeFailed(fileName, c.errorOutput);
        else if (c.status == Conversion::Failed)
            DialogService::information(progress.messageParent(), mw("Error"), mw("Wrong data in file：") + crlf() + c.errorOutput);
        else
            result.names << fileName;
        progress.set(i + 1);
    }
    // A stop raised by the last row's message or progress: no result window.
    stopped(int(rows.size()));
    return result;
}
