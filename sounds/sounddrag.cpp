/*
 * Packs one sound's name and file into drag data under a private MIME format, reads that data back
 * on the drop side, and runs the drag with the move action.
 */
#include "sounds/sounddrag.h"

#include <QDrag>
#include <QWidget>
#include <QMimeData>

namespace SoundDrag {

QString mimeFormat()
{
    return QStringLiteral("mimeformat");
}

QMimeData* mimeData(const QString& name, const QString& file)
{
    auto* data = new QMimeData;
    // Name and file are joined by a star, so "kick" and "a.wav" become "kick*a.wav".
    data->setData(mimeFormat(), (name + QLatin1Char('*') + file).toUtf8());
    data->setText(name);
    return data;
}

bool parse(const QMimeData* data, QString* first, QString* second)
{
    if (!data || !data->hasFormat(mimeFormat()))
        return false;
    const QString text = QString::fromUtf8(data->data(mimeFormat()));
    // Only the first star splits, so "kick*a*b.wav" yields "kick" and "a*b.wav".
    const int star = text.indexOf(QLatin1Char('*'));
    if (star < 0)
        return false;
    const QString a = text.left(star).trimmed();
    const QString b = text.mid(star + 1).trimmed();
    if (a.isEmpty() || b.isEmpty())
        return false;
    *first = a;
    *second = b;
    return true;
}

Qt::DropAction runQDrag(QWidget* source, QMimeData* data)
{
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    // exec blocks until the drag ends; the drag object is then released through the event loop.
    const Qt::DropAction action = drag->exec(Qt::MoveAction);
    drag->deleteLater();
    return action;
}

} // namespace SoundDrag
