/*
 * Keeps the document's data and its change signals together; swap and assign touch only the
 * KitDocumentData part, so the QObject's parent and signal connections stay with the live
 * document.
 */
#include "kitdocument.h"

#include <utility>

KitDocument::KitDocument(QObject* parent)
    : QObject(parent)
{
}

KitDocument::~KitDocument() = default;

void KitDocument::swap(KitDocument& other)
{
    swap(other.data());
}

void KitDocument::swap(KitDocumentData& other)
{
    if (&other == &data())
        return;
    std::swap(data(), other);
}

void KitDocument::assign(const KitDocumentData& other)
{
    if (&other != &data())
        data() = other;
}

void KitDocument::notifyAllChanged()
{
    emit kitsReset();
    emit kitChainsChanged();
    emit globalChanged();
    emit soundsChanged();
    emit clickSoundsChanged();
    emit orderChanged();
}
