/*
 * Links the KitModel metronome rules to the settings page. importSounds gathers candidate files
 * from a folder or a file dialog, lets KitModel::importMetronomeSounds apply them to the two
 * lists, and turns the returned count and refusals into warning dialogs. showRows brings the child
 * rows under the group row into line with the list in place. deleteCurrent removes the current
 * row's file through KitModel, then calls showRows so the model and the list stay aligned. The
 * group row is found by its translated text, so lookup depends on the same translation being
 * active.
 */
#include "sounds/metronomelist.h"

#include "services/dialogservice.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>

namespace MetronomeList {

namespace {

// Texts are looked up in the MainWindow1 context, so they share the main window's translation
// entries.
QString mw(const char* text)
{
    return QCoreApplication::translate("MainWindow1", text);
}

QVector<KitModel::MetronomeCandidate> chosenFiles(QWidget* parent)
{
    const QStringList files = DialogService::getOpenFileNames(
        parent, mw("Obtain click sound files"), QString(),
        QStringLiteral("Sound Files(*.wav *.ape *.flac);;Sound Files(*.mp3 *.wma *.aac *.aa3 *.ogg);"));
    QVector<KitModel::MetronomeCandidate> out;
    for (const QString& f : files) {
        const QFileInfo fi(f);
        // Each file becomes a candidate of name, absolute path with native separators, and size; a
        // path that is not a regular file gets size 0.
        out.append({fi.fileName(), QDir::toNativeSeparators(fi.absoluteFilePath()), fi.isFile() ? fi.size() : 0});
    }
    return out;
}

QStandardItem* groupItem(QStandardItemModel* model, bool create)
{
    const QString text = groupText();
    // Searched from the last row back, so when several top-level rows carry the text, the last one
    // is used.
    for (int r = model->rowCount() - 1; r >= 0; --r) {
        if (model->item(r) && model->item(r)->text() == text)
            return model->item(r);
    }
    if (!create)
        return nullptr;
    auto* group = new QStandardItem(text);
    model->appendRow(group);
    return group;
}

} // namespace

QString defaultFolder()
{
    // Resolved against the executable's directory, not the working directory.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("metronome_sound"));
}

QString groupText()
{
    return mw("Metronome Sound Group");
}

KitModel::MetronomeImport importSounds(QWidget* parent, Source source, const QString& folder,
                                       QVector<KitModel::SOUND_LIST_INFO>& clickList,
                                       QVector<KitModel::SOUND_INDEX>& clickSetList)
{
    KitModel::MetronomeImport result;
    // Checked with zero new files before any source is read, so a full list warns without opening
    // the file chooser.
    if (KitModel::metronomeCount(clickList.size(), 0) == KitModel::MetronomeCount::Full) {
        result.count = KitModel::MetronomeCount::Full;
        result.listed = clickList.size();
        result.complete = true;
        DialogService::warning(parent, mw("Warning"),
                               mw("The list is full. Please delete some metronome sounds before importing more."));
        return result;
    }

    QVector<KitModel::MetronomeCandidate> candidates;
    switch (source) {
    case Source::ModuleFolder:
        candidates = KitModel::metronomeFolderCandidates(folder, false);
        break;
    case Source::DefaultFolder:
        candidates = KitModel::metronomeFolderCandidates(folder, true);
        break;
    case Source::FileDialog:
        candidates = chosenFiles(parent);
        break;
    }

    result = KitModel::importMetronomeSounds(clickList, clickSetList, candidates, source == Source::ModuleFolder);
    // Only TooMany and TooFew produce a warning here; Full and Exact pass silently.
    switch (result.count) {
    case KitModel::MetronomeCount::TooMany:
        DialogService::warning(parent, mw("Waring"), mw("Only supports importing up to 5 metronome sounds."));
        break;
    case KitModel::MetronomeCount::TooFew:
        DialogService::warning(parent, mw("Warning"),
                               mw("The list capacity is 5. Please import metronome sounds  up to the maximum "
                                  "capacity based on the list's limit."));
        break;
    case KitModel::MetronomeCount::Full:
    case KitModel::MetronomeCount::Exact:
        break;
    }
    // refused holds indexes into candidates, so each refused file is named by its position there,
    // one warning per file.
    for (int i : qAsConst(result.refused))
        DialogService::warning(parent, mw("Warning"),
                               candidates.at(i).name
                                   + mw("The sound length is less than 4KB and does not support import."));
    return result;
}

void showRows(QStandardItemModel* model, const QVector<KitModel::SOUND_LIST_INFO>& clickList)
{
    if (!model)
        return;
    QStandardItem* group = groupItem(model, true);
    // Surplus rows are removed first; for example, 5 rows and a list of 3 drop rows 3 and 4 before
    // rows 0 to 2 are overwritten.
    if (group->rowCount() > clickList.size())
        group->removeRows(clickList.size(), group->rowCount() - clickList.size());
    for (int j = 0; j < clickList.size(); ++j) {
        auto* number = new QStandardItem(QString::number(j + 1));
        number->setEditable(false);
        const QList<QStandardItem*> row{number, new QStandardItem(clickList.at(j).name),
                                        new QStandardItem(clickList.at(j).file)};
        // Existing rows are replaced cell by cell, so the group item itself is kept; only rows
        // past the old end are appended.
        if (j < group->rowCount()) {
            for (int c = 0; c < row.size(); ++c)
                group->setChild(j, c, row.at(c));
        } else {
            group->appendRow(row);
        }
    }
}

KitModel::MetronomeDelete deleteCurrent(QWidget* parent, QAbstractItemView* view, QStandardItemModel* model,
                                        QVector<KitModel::SOUND_LIST_INFO>& clickList,
                                        QVector<KitModel::SOUND_INDEX>& clickSetList)
{
    KitModel::MetronomeDelete result;
    result.listed = clickList.size();
    // complete describes the list before any deletion and is returned unchanged when nothing is
    // deleted.
    result.complete = clickList.size() == KitModel::CLICK_WAVE_COUNT;
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    // No model, no current row, or a top-level current row all end here with the warning and the
    // counts from before.
    if (!model || !current.isValid() || !current.parent().isValid()) {
        DialogService::warning(parent, mw("Warning"), mw("Deleting group name is not supported."));
        return result;
    }
    const int row = current.row();
    // The file column (2) identifies the sound, so KitModel deletes by path rather than by row
    // number.
    const QString file = model->index(row, 2, current.parent()).data().toString();
    result = KitModel::deleteMetronomeSound(clickList, clickSetList, file);

    // The rows always mirror the list, even when one file stood twice.
    showRows(model, clickList);
    QStandardItem* group = groupItem(model, false);
    if (group && group->rowCount() > 0)
        view->setCurrentIndex(group->child(qMin(row, group->rowCount() - 1))->index());
    else
        view->setCurrentIndex(QModelIndex());
    return result;
}

} // namespace MetronomeList
