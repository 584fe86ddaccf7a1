#pragma once
// The repair of kit and sound names read from kit files, and the warnings
// that list the repaired kits and sounds.
//
// A loader reads a name (NameCodec::fromField), repairs it here, stores the
// result and collects the numbers of the repaired ones; after the file it
// shows kitRenameReport / soundRenameReport when the list is not empty.

#include <QString>
#include <QVector>

namespace NameRules {

constexpr int KIT_NAME_MAX = 10;
constexpr int SOUND_NAME_MAX = 16;

// False for an empty text; otherwise true exactly when the last character
// is an ASCII letter or digit.
bool isLastCharAlnum(const QString& text);

// The first `length` characters of the name, without the non-alphanumeric
// characters at its end (see isLastCharAlnum); empty when nothing is left.
QString detectWaveName(const QString& name, int length);

// The kit-name pattern: one ASCII letter or digit, or a name that begins and
// ends with one and holds only letters, digits, blanks and - ~ _ . ' in
// between. The length is not looked at; an empty name fails.
bool checkDisplayKitName(const QString& name);

// "K00" + n for n up to 9, "K" + n for 100, "K0" + n otherwise:
// kit 1 "K001", kit 42 "K042", kit 100 "K100", kit 0 "K000", kit 101 "K0101".
QString kitFallbackName(int kitNumber);

// The name a sound takes when its own name cannot be stored in a file
// (NameCodec): "Sound " and its number.
QString soundFallbackName(int number);

struct Repair {
    QString name;
    bool renamed = false;  // the kit's or sound's number goes into the report
};

// A kit name read from a kit file (BIN or kit INI), for kit number
// kitNumber: trimmed to 10 characters and to a last letter or digit, the
// fallback name when nothing is left or the pattern fails.
Repair repairKitName(const QString& stored, int kitNumber);

// A sound name read from a kit file: trimmed to 16 characters and to a last
// letter or digit. An empty result stays empty and counts as renamed.
Repair repairSoundName(const QString& stored);

// A sound name of a kit INI is cut before its first ".wav" (lower case
// only; ".WAV" stays), before the repair above.
QString stripWavExtension(const QString& name);

// The numbers as the reports list them, each with its trailing blank:
// "7 ", "3 and 9 ", "3, 5 and 9 ", "1, 2, 3, 4 and 5 \r\n" (line break after
// more than four numbers). " and " and "and " are translated.
QString reportNumberList(const QVector<int>& numbers);

// "Kit 7 is automatically renamed, ..." for one kit, "Kit 3 and 9 are
// automatically renamed, ..." for more; empty for none. "Kit " is not
// translated, the rest is (context MainWindow1).
QString kitRenameReport(const QVector<int>& kitNumbers);

// "The 12 item is automatically renamed, ..." for one sound, "The 3 and 9
// item are automatically renamed, ..." for more; empty for none.
QString soundRenameReport(const QVector<int>& soundNumbers);

} // namespace NameRules
