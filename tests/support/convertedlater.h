#pragma once
// Runs the preview's converter, which answers later on the caller's thread,
// to its end: what it gives once its run has ended (-1: no end within a
// minute, and the run is stopped; the bound only keeps a broken run from
// hanging, nothing is timed).
#include "sounds/previewsource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

inline qint64 convertedLater(const SoundPreviewSource::Converter& converter, const QString& in, const QString& out)
{
    bool ended = false;
    qint64 size = -1;
    std::unique_ptr<PreviewPreparation> run = converter(in, out, [&](qint64 s) {
        size = s;
        ended = true;
    });
    QElapsedTimer bound;
    bound.start();
    while (run && !ended && bound.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return size;
}
