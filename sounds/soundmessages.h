#pragma once
// The texts of the sound panels: the sound list, adding sounds and the sound
// groups panel. They are the main window's texts (translation context
// MainWindow1). The few that differ in the macOS program take `mac`.

#include "model/soundlistrules.h"

#include <QString>

namespace SoundMessages {

QString error();        // "Error"
QString warning();      // "Warning"
QString information();  // "Information"
QString tip();          // "Tip"

// The three refusals of a sound name; empty for NameFault::None. The symbol
// line after the rule text is written differently by the sound list
// (List), the adding of sounds (Add) and the groups panel and pick list
// (Panel); the macOS program writes "- _ . ' ~" in each.
enum class RuleLine { List, Add, Panel };
QString nameFault(SoundListRules::NameFault fault, RuleLine line, bool mac);

QString soundLimit();  // "The number of sound can not exceed 9999."

// --- the sound list
QString deleteLocked();
QString deleteGroup();
// "<name> exists in Kit 7、2" and the two lines that refuse the deletion.
QString soundInUse(const QString& name, const QVector<int>& kitNumbers);
QString deletingProgress();
QString lockInUsbMode(bool lock);
QString renameInUsbMode();
QString renameOnModuleFailed();

// --- adding sounds
QString addFileCaption();
QString addFileFilter();
QString categoryNotValidTitle();
QString categoryNotValid();
QString noFileChosen();
QString duplicatesInGroups();
QString duplicatesInList();
// "Adding the sound of a sampler pad is not supported. File location: ",
// line break and the path.
QString moduleSoundRefused(const QString& path, bool mac);
// The refusal of files whose names are not valid in the system's encoding
// (model/systempath.h, SystemPath::namesItself), then each path on a line
// of its own.
QString namesNotReadable(const QStringList& paths);

// --- the groups panel
QString newCategoryTitle();
QString newCategoryLabel();
QString newCategoryBlank();
QString newCategoryTaken();
QString deleteKitFileSound();
QString deleteDefaultGroup();
QString deleteTitle();
QString deleteConfirm();
QString groupNameBlank();
QString groupNameTaken();
// "<name> does not exist.", line break, "Please check path:<path>".
QString soundMissing(const QString& name, const QString& path);

} // namespace SoundMessages
