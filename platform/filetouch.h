#pragma once
// A file's modification time set to now, without opening the file for its
// data: a lock file whose holder keeps it open (and locked) is renewed this
// way without disturbing the holder's own descriptor and its locks.

#include <QString>

namespace FileTouch {

// False, with the system's reason in *error, when the time could not be set.
bool touch(const QString& path, QString* error = nullptr);

} // namespace FileTouch
