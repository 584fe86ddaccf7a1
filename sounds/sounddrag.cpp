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
    data->setData(mimeFormat(), (name + QLatin1Char('*') + file).toUtf8());
    data->setText(name);
    return data;
}

Qt::DropAction runQDrag(QWidget* source, QMimeData* data)
{
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::MoveAction);
    drag->deleteLater();
    return action;
}

} // namespace SoundDrag
