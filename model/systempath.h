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

// The file `path` leads to (a relative path taken in the working folder):
// - an existing entry: its physical path, links followed to their end;
// - nothing there: the physical path of the longest leading part that
//   exists, followed by the rest of `path` as it was given (a new file in
//   an existing folder, or in the folder a linked folder leads to; a ".."
//   after a missing folder is the system's to refuse, so it is kept).
// Separators come back as '/'. Empty for an empty path.
QString resolved(const QString& path);

} // namespace SystemPath
