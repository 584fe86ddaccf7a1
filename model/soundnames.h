#pragma once
// The rules every sound name follows: the name check, the numbered fallback
// name that replaces a refused name, the name taken from a file, the audio
// file check, and the look-ups of names and files in the two-level sound
// models (groups or a list's one top item, with the sounds as their child
// rows).

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

namespace SoundNames {

// True when the name begins and ends with an ASCII letter or digit and holds
// only ASCII letters, digits, blanks and - ~ _ . ' in between (a single
// letter or digit is a name; the empty text is not). Length is the caller's
// business. Kit names follow the same rule (NameRules::checkDisplayKitName).
bool checkDisplayName(const QString& name);

// The first fallback name "<prefix>~<n>" (n with 5 digits, from 00001) for
// which isTaken is false. The prefix is the first len - 6 characters of
// name, or defaultPrefix when those are not a valid name.
QString fallbackName(const QString& name, const QString& defaultPrefix, int len,
                     const std::function<bool(const QString&)>& isTaken);

// Fallback names for many sounds at once. It holds the names in use (each
// with its leading and trailing blanks removed, as the model look-ups
// compare them) and, per prefix, the lowest number that may still be free.
// Names are only ever added, so that number only grows: handing out
// fallback names for thousands of sounds costs time in proportion to the
// names and the numbers handed out, not their product.
class FallbackNamer {
public:
    FallbackNamer() = default;
    // The names in column col of every child row of model's top-level rows.
    static FallbackNamer fromModel(const QAbstractItemModel* model, int col);

    // The name is in use from now on.
    void take(const QString& name);
    bool isTaken(const QString& name) const;

    // The same name as fallbackName() gives for the names in use; the name
    // is not taken by this call (the caller takes the name it uses).
    QString next(const QString& name, const QString& defaultPrefix, int len);

private:
    QSet<QString> m_taken;
    QHash<QString, qint64> m_lowestFree;  // per prefix
};

// The file name after the last directory separator, cut before its last
// "."; the whole text when there is no separator, the empty text for a
// name that is only an extension (".wav").
QString nameFromFile(const QString& fileName);

// The audio file extensions that can be added as sounds, in lower case: the
// one list of the sound files the program takes (the drops, the converter's
// input formats, the add dialogs' filter).
const QStringList& soundFileSuffixes();

// True when the file's suffix (after the last "."), in lower case, is one of
// soundFileSuffixes().
bool isSoundFile(const QString& path);

// True when some child row of some top-level row of model holds, in column
// col, a text that equals value once its own leading and trailing blanks are
// removed. Exact and case-sensitive; false for a null model.
bool modelHasSound(const QAbstractItemModel* model, const QString& value, int col);

// Row of the first top-level item whose text, trimmed, equals group; the
// number of top-level rows when there is none (0 for a null model).
int groupRow(const QAbstractItemModel* model, const QString& group);

} // namespace SoundNames
