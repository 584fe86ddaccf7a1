/*
 * Connects each change signal of the document listed here to mark(), so any such announcement sets
 * the flag. With a null document nothing is connected and any() stays false.
 */
#include "unsavededits.h"

#include "kitdocument.h"

UnsavedEdits::UnsavedEdits(KitDocument* doc, QObject* parent) : QObject(parent)
{
    if (!doc)
        return;
    // kitChanged carries a kit index that mark() does not take, so a lambda drops it.
    connect(doc, &KitDocument::kitChanged, this, [this](int) { mark(); });
    for (void (KitDocument::*changed)() : {&KitDocument::kitsReset, &KitDocument::kitChainsChanged,
                                           &KitDocument::globalChanged, &KitDocument::soundsChanged,
                                           &KitDocument::clickSoundsChanged, &KitDocument::orderChanged})
        connect(doc, changed, this, &UnsavedEdits::mark);
}
