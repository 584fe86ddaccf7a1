#pragma once
// The metronome list of the global settings page: importing sounds from the
// module's click folder, the program's "metronome_sound" folder or a file
// dialog, deleting one, and the rows of its model ("Metronome Sound Group"
// with one row per sound: position, name, file). The rules are KitModel's
// (model/metronomesounds.h); this adds the dialogs, the messages and the
// rows.

#include "model/metronomesounds.h"

#include <QString>
#include <QVector>

class QAbstractItemView;
class QStandardItemModel;
class QWidget;

namespace MetronomeList {

// The folder beside the program that holds the default sounds.
QString defaultFolder();

enum class Source {
    ModuleFolder,  // the module's CLICK folder, in the order its disk lists it
    DefaultFolder, // the program's "metronome_sound" folder, by name
    FileDialog,    // files the user chooses
};

// Imports metronome sounds from `source` (`folder` for the two folder
// kinds) into the lists and shows the messages of the count and size rules.
// The module folder also gives each accepted sound its record.
KitModel::MetronomeImport importSounds(QWidget* parent, Source source, const QString& folder,
                                       QVector<KitModel::SOUND_LIST_INFO>& clickList,
                                       QVector<KitModel::SOUND_INDEX>& clickSetList);

// The text of the group row, translated.
QString groupText();

// Shows the list in the model: the group row (the last top-level row with
// the group text, appended when there is none) gets one child row per
// sound, position 1 to n (not editable), name and file.
void showRows(QStandardItemModel* model, const QVector<KitModel::SOUND_LIST_INFO>& clickList);

// Deletes the sound of the view's current row from both lists and the
// model; the row then at its place (or the new last row) becomes current.
// A group row or no row: a warning, nothing deleted.
KitModel::MetronomeDelete deleteCurrent(QWidget* parent, QAbstractItemView* view, QStandardItemModel* model,
                                        QVector<KitModel::SOUND_LIST_INFO>& clickList,
                                        QVector<KitModel::SOUND_INDEX>& clickSetList);

} // namespace MetronomeList
