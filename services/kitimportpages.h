#pragma once
// The window as the kit-file import sees it (kitfiles/kitimport.h). The
// entry into USB device mode (device/moduleentry.h) shows what it loaded
// through the same pages and extends them; the interface lies here, below
// both, so that neither includes the other.

#include "model/globalload.h"

#include <QtGlobal>

// What the import asks of the window around it. Every method has a harmless
// default, so a test overrides only what it watches.
class KitImportPages {
public:
    virtual ~KitImportPages() = default;

    // --- before the import
    // False in USB device mode.
    virtual bool offline() const { return true; }
    // USB device mode: the module connection check (it may leave the mode).
    virtual void checkConnection() {}
    // The IMPORT button is unchecked when the import is refused.
    virtual void uncheckLoadButton() {}
    // The right-hand list shown in kit order goes back to its default order.
    virtual bool kitOrderShown() const { return false; }
    virtual void showDefaultOrder() {}
    // Commits what the kit page shows into the document before it is copied
    // for the load, so that no edit is lost and none is written into the
    // loaded kits afterwards.
    virtual void commitShownKit() {}

    // --- after the document changed (in this order)
    // The rows of the right-hand list and the pick list from
    // waveLoadKitAttrList.
    virtual void showSoundRows() {}
    // The metronome list from clickList; metronomeSounds > 0 sets the range
    // of the metronome sound box to 1 ... metronomeSounds.
    virtual void showMetronomeRows(int metronomeSounds) { Q_UNUSED(metronomeSounds) }
    // The chosen order of the right-hand list applied again (name order after
    // a BIN; the whole order choice after a kit INI was loaded a second time).
    virtual void keepNameOrder() {}
    virtual void reapplyListOrder() {}
    // The hi-hat slots and pad maps of the 100 kits, then kit number
    // kitNumber on the kit page; the page's kit is not committed.
    virtual void showKits(int kitNumber) { Q_UNUSED(kitNumber) }
    // The right-hand list in kit order is ordered again by the new kits.
    virtual void keepKitOrder() {}
    // The global page's texts and records, then the kit chain page.
    virtual void showGlobal(const GlobalLoad::Texts& texts) { Q_UNUSED(texts) }
    virtual void showKitChains() {}
    // The list of sound names of the right-hand list.
    virtual void refreshSoundNames() {}
};
