#pragma once
// Which file the system opens for a path, as one path: every link followed
// and every ".." taken where it really is (after a linked folder, in the
// folder the link leads to), never folded away by the path text. Paths are
// compared by it ("is this file inside that folder") and handed to other
// programs in its form.
//
//     SystemPath::resolved("/media/m/link/../x.wav")   // "/media/m/real-parent/x.wav"

#include <QString>

namespace SystemPath {

// What stands for a path that leads to nothing.
enum class Missing {
    // The physical path of the longest leading part that exists, followed
    // by the rest of the path as it was given: where a new file would be
    // made (in an existing folder, or in the folder a linked folder leads
    // to; a ".." after a missing folder is the system's to refuse, so it is
    // kept).
    InItsFolder,
    // The path as it was given (made absolute): for a program that reports
    // the missing file by the name the user gave.
    AsGiven,
};

// The file `path` leads to (a relative path taken in the working folder):
// an existing entry's physical path, links followed to their end; for
// nothing there, what `missing` says. Separators come back as '/'. Empty
// for an empty path.
QString resolved(const QString& path, Missing missing = Missing::InItsFolder);

// Whether `path` names its file the way the program reads file names: its
// text comes back as itself through the system's file-name encoding, and a
// U+FFFD in it stands for no undecodable bytes. A name whose bytes are not
// valid in the system's encoding (the byte 0xE9 in a UTF-8 system:
// "caf\xE9.wav") reaches the program, from the file dialog or a drop, with
// U+FFFD in their place: that path names no file (an entry whose name holds
// U+FFFD itself exists as written, and is kept). Always true on Windows,
// whose names are UTF-16.
bool namesItself(const QString& path);

} // namespace SystemPath
