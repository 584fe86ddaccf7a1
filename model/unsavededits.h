#pragma once
// Whether the document holds edits that no open and no save has taken in:
// any change the document announces marks it; the owner clears it when the
// whole document was replaced (a BIN opened, the module entered) or written
// (a BIN saved). A kit INI or global INI open or save covers only part of
// the document, and a cancelled or failed entry into USB device mode
// replaces nothing: they leave it as it is. The window asks before a close
// that would lose edits. The document's editors announce only real changes:
// a page committed as it was shown marks nothing.
//
//   UnsavedEdits edits(doc);
//   ... doc->notifyKitChanged(k) ...  // edits.any() is true
//   edits.clear();                    // after a BIN was opened or saved

#include <QObject>

class KitDocument;

class UnsavedEdits final : public QObject
{
    Q_OBJECT

public:
    explicit UnsavedEdits(KitDocument* doc, QObject* parent = nullptr);

    bool any() const { return m_any; }
    void clear() { m_any = false; }

private:
    void mark() { m_any = true; }

    bool m_any = false;
};
