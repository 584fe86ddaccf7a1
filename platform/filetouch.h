#pragma once
// A file's modification time set to now, without opening the file for its
// data: a lock file whose holder keeps it open (and locked) is renewed this
// way without disturbing the holder's own descriptor and its locks.

#include <QString>

class QDateTime;

namespace FileTouch {

// False, with the system's reason in *error, when the time could not be set.
bool touch(const QString& path, QString* error = nullptr);

// The time of the file system that holds the folder `folder`, as its own
// clock gives it: the modification time a new file of this program's own
// gets there (a share stamps it with its server's clock). The file is
// removed again. False, with the reason in *error, when no file can be made
// there or its time read.
bool fileSystemNow(const QString& folder, QDateTime* now, QString* error = nullptr);

} // namespace FileTouch
