#pragma once
// The kit chains as the kit chain page edits them: nine records, of which
// chains 1 to 8 are shown and edited and at most one is switched ON. Record n
// keeps its 20 steps in row n of its step table; a step holds a kit number
// 1 to 100 or 0 when it is empty. Record 0 and row 0 hold what a file brought
// and are left alone (only a loaded file without a chain ON clears row 0).
//
// The page keeps its own copy of the kit names (the document's
// kitChainNameList, index = kit number - 1); a rename in the page's list is
// checked by the kit-name rule and stored there.
//
// Everything here works on the records and names alone; the caller shows the
// result and tells the document's listeners.

#include "kitdocument.h"
#include "kitnamerule.h"

#include <QString>
#include <QVector>

namespace KitChains {

using KIT_CHAIN = KitModel::KIT_CHAIN;

constexpr int CHAIN_COUNT = KitModel::KIT_CHAIN_COUNT;  // records 0 to 8
constexpr int STEP_COUNT = KitModel::KIT_CHAIN_STEPS;   // steps 0 to 19
constexpr int FIRST_EDITED = 1;                        // chains the page shows
constexpr int LAST_EDITED = 8;

// The nine records of a fresh page: record n numbered n, everything else 0.
QVector<KIT_CHAIN> makeChains();

// Whether chain is one the page shows and edits (1 to 8) and chains holds it.
bool editable(const QVector<KIT_CHAIN>& chains, int chain);

// The kit number in step (0 to 19) of chain (row chain of record chain); 0
// for an empty step or a chain or step that does not exist.
int stepKit(const QVector<KIT_CHAIN>& chains, int chain, int step);

// The text of a step box: the page's name of the step's kit, or an empty text
// for an empty step, chain 0, or a kit without a name in names.
QString stepName(const QVector<KIT_CHAIN>& chains, const QVector<QString>& names, int chain, int step);

// Puts kit number kit (1 to 100) into step (0 to 19) of an edited chain.
// False, and nothing changes, for anything else.
bool setStep(QVector<KIT_CHAIN>& chains, int chain, int step, int kit);

// The chain number shown became chain, with ON or OFF selected. Chain 1 to 8:
// OFF switches every record OFF, ON switches chain ON and every other record
// OFF. Chain 0 (a loaded file without a chain ON) empties row 0 of record 0.
// kit_chain is not touched: it follows at the next confirm.
void showChain(QVector<KIT_CHAIN>& chains, int chain, bool on);

// The ON button with chain shown: chain ON, every other record OFF. A chain
// outside 1 to 8 leaves every record OFF.
void switchOn(QVector<KIT_CHAIN>& chains, int chain);
// The OFF button: every record OFF.
void switchOff(QVector<KIT_CHAIN>& chains);

// Confirming with chain shown. OFF: every record OFF with kit_chain 0. ON:
// chain ON with kit_chain the index of its first filled step (an empty chain
// keeps its kit_chain), every other record OFF. Every record n is numbered n.
void confirm(QVector<KIT_CHAIN>& chains, int chain, bool on);

// Empties the 20 steps of an edited chain; false for another chain.
bool clearChain(QVector<KIT_CHAIN>& chains, int chain);

// The number of the chain that is ON, or 0 when none is.
int chainOn(const QVector<KIT_CHAIN>& chains);

// Takes chains handed over (a loaded file's records, or the page's records
// handed back): record i takes isChainOpen, kit_chain, kit_chain_No and row i
// of from[i], for every i both lists hold. Whether any of them changed (the
// page's records handed back unchanged are no edit).
bool takeChains(QVector<KIT_CHAIN>& chains, const QVector<KIT_CHAIN>& from);

// A kit moved from kit number a to kit number b and the kit at b to a: the
// steps of chains 1 to 8 follow them. Any other kit number from 1 to
// kitCount stays, 0 stays 0, and a number above kitCount (which names no
// kit) becomes 0. Row 0 is left as it is.
void exchangeKits(QVector<KIT_CHAIN>& chains, int a, int b, int kitCount);

// Whether some step of some chain (row n of record n, rows 0 to 8) holds kit
// number kit.
bool usesKit(const QVector<KIT_CHAIN>& chains, int kit);

// A name edited in the row of kit index kitIndex (0 to 99) of the page's kit
// list.
struct Rename {
    bool accepted = false;
    KitNameRule::Verdict verdict = KitNameRule::Verdict::Ok;  // why it was refused
    QString restore;            // when refused: the name the row shows again
    bool shownInSteps = false;  // when accepted: a step shows this kit's name
};

// Checks name against the kit-name rule (blank, characters, length, in this
// order). Accepted: names[kitIndex] becomes name. Refused: names stay as they are
// and restore is the name the list had for the kit. An index outside names
// is not accepted either, with verdict Ok (nothing to tell the user).
Rename renameKit(const QVector<KIT_CHAIN>& chains, QVector<QString>& names, int kitIndex, const QString& name);

} // namespace KitChains
