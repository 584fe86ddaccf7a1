#pragma once
// The drag of one sound from a sound panel to the sound list, a pad or a
// hi-hat layer: under the MIME type "mimeformat" the UTF-8 bytes of the
// sound's name, "*" and its file text; the name as the drag's text; the
// move action. The drop side splits the data at the first "*".

#include <QString>
#include <Qt>

#include <functional>

class QMimeData;
class QWidget;

namespace SoundDrag {

// "mimeformat"
QString mimeFormat();

// The drag data of one sound (owned by the caller until a drag takes it).
QMimeData* mimeData(const QString& name, const QString& file);

// The drop side: "mimeformat" data split at its first "*", both parts
// trimmed. False when there is no such data, no "*" or an empty part.
bool parse(const QMimeData* data, QString* first, QString* second);

// Runs one drag from source with the data (the drag takes it) and returns
// when it has ended. The program runs a QDrag with the move action; tests
// put a recorder in its place.
using Runner = std::function<Qt::DropAction(QWidget* source, QMimeData* data)>;
Qt::DropAction runQDrag(QWidget* source, QMimeData* data);

} // namespace SoundDrag
