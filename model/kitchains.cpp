/*
 * Edits the kit-chain records in place. Each function changes only what its own rules allow, and
 * the caller redraws afterwards. Record n keeps its steps in row n of its own step table, reached
 * through row. Switching touches isChainOpen alone until confirm also sets kit_chain and renumbers
 * every record. takeChains brings records in and reports whether anything differed.
 */
#include "kitchains.h"

#include <cstring>

namespace KitChains {

namespace {

bool validStep(int step)
{
    return step >= 0 && step < STEP_COUNT;
}

bool recordExists(const QVector<KIT_CHAIN>& chains, int chain)
{
    // Covers any of records 0 to 8 the list holds, unlike editable, which excludes record 0.
    return chain >= 0 && chain < CHAIN_COUNT && chain < chains.size();
}

// The steps of record n: row n of its table.
quint8* row(KIT_CHAIN& record, int n)
{
    return record.curKitChain[n];
}

const quint8* row(const KIT_CHAIN& record, int n)
{
    return record.curKitChain[n];
}

} // namespace

QVector<KIT_CHAIN> makeChains()
{
    QVector<KIT_CHAIN> chains;
    chains.reserve(CHAIN_COUNT);
    for (int n = 0; n < CHAIN_COUNT; ++n) {
        KIT_CHAIN c{};
        c.kit_chain_No = quint8(n);
        chains.append(c);
    }
    return chains;
}

bool editable(const QVector<KIT_CHAIN>& chains, int chain)
{
    return chain >= FIRST_EDITED && chain <= LAST_EDITED && chain < chains.size();
}

int stepKit(const QVector<KIT_CHAIN>& chains, int chain, int step)
{
    if (!recordExists(chains, chain) || !validStep(step))
        return 0;
    return row(chains.at(chain), chain)[step];
}

QString stepName(const QVector<KIT_CHAIN>& chains, const QVector<QString>& names, int chain, int step)
{
    // Chain 0 never shows names, whatever its row holds.
    if (chain == 0)
        return QString();
    const int kit = stepKit(chains, chain, step);
    // Step value 0 (empty) and kit numbers beyond the list give no text; kit 3 shows names[2].
    if (kit < 1 || kit > names.size())
        return QString();
    return names.at(kit - 1);
}

bool setStep(QVector<KIT_CHAIN>& chains, int chain, int step, int kit)
{
    if (!editable(chains, chain) || !validStep(step) || kit < 1 || kit > KitModel::KIT_MAX_COUNT)
        return false;
    row(chains[chain], chain)[step] = quint8(kit);
    return true;
}

void showChain(QVector<KIT_CHAIN>& chains, int chain, bool on)
{
    if (chain == 0) {
        // Clears only the steps of record 0; its ON flag and kit_chain stay.
        if (!chains.isEmpty())
            std::memset(row(chains[0], 0), 0, STEP_COUNT);
        return;
    }
    if (chain < FIRST_EDITED || chain > LAST_EDITED)
        return;
    if (on)
        switchOn(chains, chain);
    else
        switchOff(chains);
}

void switchOn(QVector<KIT_CHAIN>& chains, int chain)
{
    const bool shown = chain >= FIRST_EDITED && chain <= LAST_EDITED;
    for (int n = 0; n < chains.size(); ++n)
        chains[n].isChainOpen = quint8(shown && n == chain ? 1 : 0);
}

void switchOff(QVector<KIT_CHAIN>& chains)
{
    for (KIT_CHAIN& c : chains)
        c.isChainOpen = 0;
}

void confirm(QVector<KIT_CHAIN>& chains, int chain, bool on)
{
    const bool shown = chain >= FIRST_EDITED && chain <= LAST_EDITED;
    for (int n = 0; n < chains.size(); ++n) {
        KIT_CHAIN& c = chains[n];
        if (on && shown && n == chain) {
            c.isChainOpen = 1;
            if (n < CHAIN_COUNT) {
                const quint8* steps = row(c, n);
                for (int s = 0; s < STEP_COUNT; ++s) {
                    // The first nonzero step becomes kit_chain: steps 0, 0, 7 give 2. With no
                    // filled step the loop finds no match and kit_chain keeps its old value.
                    if (steps[s] != 0) {
                        c.kit_chain = quint8(s);
                        break;
                    }
                }
            }
        } else {
            c.isChainOpen = 0;
            // Only an OFF confirm resets kit_chain. Records switched OFF by an ON confirm keep
            // theirs.
            if (!on)
                c.kit_chain = 0;
        }
        c.kit_chain_No = quint8(n);
    }
}

bool clearChain(QVector<KIT_CHAIN>& chains, int chain)
{
    if (!editable(chains, chain))
        return false;
    std::memset(row(chains[chain], chain), 0, STEP_COUNT);
    return true;
}

int chainOn(const QVector<KIT_CHAIN>& chains)
{
    // The first record flagged ON wins. 0 is returned both when none is ON and when record 0 is.
    for (int n = 0; n < chains.size() && n < CHAIN_COUNT; ++n) {
        if (chains.at(n).isChainOpen == 1)
            return n;
    }
    return 0;
}

bool takeChains(QVector<KIT_CHAIN>& chains, const QVector<KIT_CHAIN>& from)
{
    bool changed = false;
    for (int i = 0; i < from.size() && i < chains.size() && i < CHAIN_COUNT; ++i) {
        const KIT_CHAIN& f = from.at(i);
        const KIT_CHAIN& now = chains.at(i);
        // Records that are already equal are skipped, so records handed back unchanged report no
        // change.
        if (now.isChainOpen == f.isChainOpen && now.kit_chain == f.kit_chain && now.kit_chain_No == f.kit_chain_No
            && std::memcmp(row(now, i), row(f, i), STEP_COUNT) == 0)
            continue;
        KIT_CHAIN& c = chains[i];
        c.isChainOpen = f.isChainOpen;
        c.kit_chain = f.kit_chain;
        c.kit_chain_No = f.kit_chain_No;
        std::memcpy(row(c, i), row(f, i), STEP_COUNT);
        changed = true;
    }
    return changed;
}

void exchangeKits(QVector<KIT_CHAIN>& chains, int a, int b, int kitCount)
{
    // Starts at chain 1, so row 0 never changes. With a = 3, b = 5 and kitCount = 10, 3 becomes 5,
    // 5 becomes 3, 12 becomes 0 and 7 stays. The swap is tested first, so an a or b above kitCount
    // is still swapped, not cleared.
    for (int n = FIRST_EDITED; n <= LAST_EDITED && n < chains.size(); ++n) {
        quint8* steps = row(chains[n], n);
        for (int s = 0; s < STEP_COUNT; ++s) {
            const int k = steps[s];
            if (k == a)
                steps[s] = quint8(b);
            else if (k == b)
                steps[s] = quint8(a);
            else if (k > kitCount)
                steps[s] = 0;
        }
    }
}

bool usesKit(const QVector<KIT_CHAIN>& chains, int kit)
{
    // Rejects 0, so empty steps never count as a use.
    if (kit < 1)
        return false;
    for (int n = 0; n < chains.size() && n < CHAIN_COUNT; ++n) {
        const quint8* steps = row(chains.at(n), n);
        for (int s = 0; s < STEP_COUNT; ++s) {
            if (steps[s] == kit)
                return true;
        }
    }
    return false;
}

Rename renameKit(const QVector<KIT_CHAIN>& chains, QVector<QString>& names, int kitIndex, const QString& name)
{
    Rename r;
    if (kitIndex < 0 || kitIndex >= names.size())
        return r;
    r.verdict = KitNameRule::check(name);
    if (r.verdict != KitNameRule::Verdict::Ok) {
        r.restore = names.at(kitIndex);
        return r;
    }
    r.accepted = true;
    // Steps hold kit numbers, which are one above the list index.
    r.shownInSteps = usesKit(chains, kitIndex + 1);
    names[kitIndex] = name;
    return r;
}

} // namespace KitChains
