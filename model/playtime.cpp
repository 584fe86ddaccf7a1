/*
 * Turns millisecond times into the preview player's texts: two-digit fields joined by colons,
 * negative times read as zero, and an hours field in front from one hour on.
 */
#include "playtime.h"

namespace KitModel {

namespace {

QString two(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString shortForm(qint64 minutes, qint64 seconds)
{
    return two(minutes) + QLatin1Char(':') + two(seconds);
}

} // namespace

QString playPositionText(qint64 ms)
{
    const qint64 t = qMax<qint64>(ms, 0);
    const qint64 minutes = (t / 60000) % 60;
    const qint64 seconds = (t / 1000) % 60;
    if (t < PLAY_TIME_LONG_FORM)
        return shortForm(minutes, seconds);
    // Hours wrap at 60 too: 3600000 gives hours 1, minutes 60 mod 60 = 0, so "01:00:00".
    return two((t / PLAY_TIME_LONG_FORM) % 60) + QLatin1Char(':') + shortForm(minutes, seconds);
}

QString playDurationText(qint64 ms)
{
    const qint64 d = qMax<qint64>(ms, 0);
    const qint64 minutes = (d % PLAY_TIME_LONG_FORM) / 60000;
    const qint64 seconds = (d % 60000) / 1000;
    if (d < PLAY_TIME_LONG_FORM)
        return shortForm(minutes, seconds);
    // Hours never wrap: 90000000 (25 hours) reads "25:00:00".
    return two(d / PLAY_TIME_LONG_FORM) + QLatin1Char(':') + shortForm(minutes, seconds);
}

QString sliderPositionText(qint64 ms)
{
    const qint64 t = qMax<qint64>(ms, 0);
    // No hours field: 3661000 reads "01:01".
    return shortForm((t / 60000) % 60, (t / 1000) % 60);
}

} // namespace KitModel
