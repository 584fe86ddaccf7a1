#pragma once
// Light and dark appearance of the main page: the icons of the sound lists.
// The style sheets of both sets are applied by MainWindow1::checkTheme.

#include <QString>
#include <QtGlobal>

namespace Appearance {

// Icon of a sound of the local sound library.
QString soundIcon(bool dark);

// Icon of a locked sound of the sound list.
QString lockIcon(bool dark);

// The sound number that a sound list entry's text stands for: the text read
// as an unsigned decimal number, cut to its low 16 bits (0 for no number).
quint16 listEntryNumber(const QString& text);

} // namespace Appearance
