#pragma once
// Icons of the forms that read their picture file when they are first drawn
// or measured, not when the form is built. QIcon::addFile decodes the whole
// picture at once; the window's form names about twenty pictures, most of
// them on pages that are not shown at start-up. The generated form headers
// use LazyIcon::fromFile in place of QIcon::addFile (cmake/FormHeader.cmake).

#include <QIcon>
#include <QString>

namespace LazyIcon {

// An icon of the picture file (a resource path or a file name), read on
// first use; it draws and measures exactly as QIcon(file) does.
QIcon fromFile(const QString& file);

} // namespace LazyIcon
