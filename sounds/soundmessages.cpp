/*
 * Builds the user-visible texts of the sound panels, each through the main window's translation
 * context so that one translation catalog serves them all. Most functions return a single
 * translated sentence. A few join translated pieces with CRLF line breaks and untranslated parts,
 * such as a sound name, a path, a kit-number list or a symbol line, so the variable parts never
 * enter the translation lookup.
 */
#include "sounds/soundmessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace SoundMessages {

namespace {

// Qt looks translations up by context and exact source text, so changing a string here or the
// context name leaves existing translations unused, and the English text is shown instead.
QString mw(const char* text)
{
    return QCoreApplication::translate("MainWindow1", text);
}

// Line break between the parts of composed messages; it is CRLF on every platform.
const QString crlf = QStringLiteral("\r\n");

} // namespace

QString error()
{
    return mw("Error");
}

QString warning()
{
    return mw("Warning");
}

QString information()
{
    return mw("Information");
}

QString tip()
{
    return mw("Tip");
}

QString nameFault(SoundListRules::NameFault fault, RuleLine line, bool mac)
{
    switch (fault) {
    // None falls out of the switch to the empty string returned at the end.
    case SoundListRules::NameFault::None:
        break;
    case SoundListRules::NameFault::Blank:
        return mw("Sound name can't be blank!");
    case SoundListRules::NameFault::BadCharacters: {
        // The list of symbols is the same in every language.
        QString symbols;
        // The symbol lines differ only in spacing, and the mac flag is tested before line. List
        // has no space between ' and ~, while Add and Panel have none between . and '. For
        // example, Panel on other platforms gives "- _ .' ~".
        if (mac)
            symbols = QStringLiteral("- _ . ' ~");
        else if (line == RuleLine::List)
            symbols = QStringLiteral("- _ . '~");
        else
            symbols = QStringLiteral("- _ .' ~");
        return mw("The sound name must begin and end with an alphanumeric character and can be interspersed with an "
                  "alphanumeric character, a space, and the following symbols:")
            + crlf + symbols;
    }
    case SoundListRules::NameFault::TooLong:
        return mw("The maximum number of sound name's character can't exceed 16!");
    }
    // Reached for NameFault::None and for any value outside the listed cases.
    return QString();
}

QString soundLimit()
{
    return mw("The number of sound can not exceed 9999.");
}

QString deleteLocked()
{
    return mw("Deleting locked sound is not supported!");
}

QString deleteGroup()
{
    return mw("Deleting sound group is not supported!");
}

QString soundInUse(const QString& name, const QVector<int>& kitNumbers)
{
    // Three lines. The first is the name, the translated " exists in Kit " fragment and the kit
    // numbers as formatted by SoundListRules::kitNumberList; the fragment's leading space
    // separates it from the name. The refusal and the instruction follow.
    return name + mw(" exists in Kit ") + SoundListRules::kitNumberList(kitNumbers) + crlf
        + mw("Deleting the sound is not supported.") + crlf + mw("Please clear the sound on the pad.");
}

QString deletingProgress()
{
    return mw("Deleting sound file......");
}

QString lockInUsbMode(bool lock)
{
    // A true lock picks the lock sentence and false picks the unlock sentence; each is a whole
    // source string in the catalog.
    return lock ? mw("In USB device mode, the sound lock function is not supported")
                : mw("In USB device mode, the sound unlock function is not supported");
}

QString renameInUsbMode()
{
    return mw("In USB device mode, the sound rename function is not supported");
}

QString renameOnModuleFailed()
{
    return mw("Failed to rename the sound on the sampler pad.");
}

QString addFileCaption()
{
    return mw("Select file to add");
}

QString addFileFilter()
{
    // The patterns are read back by the dialog: not translated.
    // Every suffix of SoundNames::soundFileSuffixes(), lossless and
    // compressed apart.
    return QStringLiteral("Sound Files(*.wav *.ape *.flac *.aif *.aiff *.aifc *.w64);;"
                          "Sound Files(*.mp3 *.wma *.aac *.aa3 *.ac3 *.ogg *.m4a)");
}

QString categoryNotValidTitle()
{
    return mw("The selected sound category is not valid.");
}

QString categoryNotValid()
{
    return mw("Choose a category to add sounds.");
}

QString noFileChosen()
{
    return mw("Choose no file!");
}

QString duplicatesInGroups()
{
    return mw("Some files already exist. Do you want to add duplicate files?");
}

QString duplicatesInList()
{
    return mw("Some files already exist. Don't support to add duplicate files!");
}

QString moduleSoundRefused(const QString& path, bool mac)
{
    // The macOS program has its own wording; either way, the path follows on its own line,
    // untranslated.
    const QString text = mac ? mw("Doesn't support adding the sound of a sampler pad. File location: ")
                             : mw("Adding the sound of a sampler pad is not supported. File location: ");
    return text + crlf + path;
}

QString namesNotReadable(const QStringList& paths)
{
    // Each path is shown with the platform's separators, one per CRLF-separated line after the
    // explanation. An empty list leaves just the explanation and a trailing line break.
    QStringList shown;
    for (const QString& path : paths)
        shown << QDir::toNativeSeparators(path);
    return mw("The names of these files are not valid in the system's encoding: the program cannot open them by "
              "the names it reads. Rename the files, then add them again. The change is not made.")
           + crlf + shown.join(crlf);
}

QString newCategoryTitle()
{
    return mw("Create a new category");
}

QString newCategoryLabel()
{
    return mw("Please enter name for the category.");
}

QString newCategoryBlank()
{
    return mw("New category name can't be blank.");
}

QString newCategoryTaken()
{
    return mw("The category already exists, please recreate a new category.");
}

QString deleteKitFileSound()
{
    return mw("Deleting rvkd file is not supported!");
}

QString deleteDefaultGroup()
{
    return mw("Deleting the 'Default' group is not supported.");
}

QString deleteTitle()
{
    return mw("Delete");
}

QString deleteConfirm()
{
    return mw("Are you sure to delete it?");
}

QString groupNameBlank()
{
    return mw("Group name can't be blank!");
}

QString groupNameTaken()
{
    return mw("Creating duplicate group name is not supported.");
}

QString soundMissing(const QString& name, const QString& path)
{
    // No space is added after "Please check path:", so the path follows the colon directly on the
    // second line.
    return name + mw(" does not exist.") + crlf + mw("Please check path:") + path;
}

} // namespace SoundMessages
