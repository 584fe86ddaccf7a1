/*
 * Shows one link group of the shown kit at a time in the two input boxes and writes every accepted
 * choice straight back. Reads use doc.kitLinkList and fall back to the kit record's group when the
 * list is too short. The first write grows the list to GROUP_COUNT from the record. connectWidgets
 * must be called before any choice reaches the handlers.
 */
#include "editor/linkgroupcontroller.h"

#include "services/dialogservice.h"
#include "model/kitdocument.h"
#include "model/linkgroups.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>

LinkGroupController::LinkGroupController(KitDocument& document, const LinkWidgets& widgets, QObject* parent)
    : QObject(parent)
    , doc(document)
    , w(widgets)
{
}

void LinkGroupController::connectWidgets()
{
    connect(w.group, qOverload<int>(&QComboBox::currentIndexChanged), this, &LinkGroupController::groupChosen);
    connect(w.first, qOverload<int>(&QComboBox::currentIndexChanged), this, &LinkGroupController::firstChosen);
    connect(w.second, qOverload<int>(&QComboBox::currentIndexChanged), this, &LinkGroupController::secondChosen);
}

void LinkGroupController::initialise(int kitIndex)
{
    // The boxes are blocked so resetting them to index 0 does not run the choice handlers, which
    // would store into a kit.
    const QSignalBlocker b1(w.group);
    const QSignalBlocker b2(w.first);
    const QSignalBlocker b3(w.second);
    w.group->setCurrentIndex(0);
    w.first->setCurrentIndex(0);
    w.second->setCurrentIndex(0);
    group = 0;
    showKit(kitIndex);
}

void LinkGroupController::showKit(int kitIndex)
{
    // An out-of-range index leaves the previously shown kit in place.
    if (kitIndex < 0 || kitIndex >= doc.kitAttrList.size() || kitIndex >= KitModel::KIT_MAX_COUNT)
        return;
    shownKit = kitIndex;
    showGroup();
}

void LinkGroupController::showGroup()
{
    const QVector<LinkGroups::LINK_GROUP>& groups = doc.kitLinkList[shownKit];
    // When the list does not reach this group, the pair is read from the kit record instead.
    const LinkGroups::LINK_GROUP pair =
        group < groups.size() ? groups.at(group) : LinkGroups::group(doc.kitAttrList.at(shownKit), group);
    const QSignalBlocker b1(w.first);
    const QSignalBlocker b2(w.second);
    // An input beyond the list shows no item and stays stored.
    w.first->setCurrentIndex(pair.link_pad1 < w.first->count() ? int(pair.link_pad1) : -1);
    w.second->setCurrentIndex(pair.link_pad2 < w.second->count() ? int(pair.link_pad2) : -1);
}

void LinkGroupController::groupChosen(int index)
{
    // Ignores choices made before any kit has been shown.
    if (index < 0 || index >= LinkGroups::GROUP_COUNT || shownKit < 0)
        return;
    // Every accepted input was stored when it was chosen, so the pair of the
    // group left is already in the kit.
    group = index;
    showGroup();
}

void LinkGroupController::firstChosen(int input)
{
    inputChosen(true, input);
}

void LinkGroupController::secondChosen(int input)
{
    inputChosen(false, input);
}

void LinkGroupController::inputChosen(bool first, int input)
{
    if (shownKit < 0 || shownKit >= doc.kitAttrList.size() || input < 0 || input >= LinkGroups::INPUT_ITEMS)
        return;
    QVector<LinkGroups::LINK_GROUP>& groups = doc.kitLinkList[shownKit];
    KitModel::soundKit& kit = doc.kitAttrList[shownKit];
    // The list is grown from the record so that groups[group] is always in range.
    while (groups.size() < LinkGroups::GROUP_COUNT)
        groups.append(LinkGroups::group(kit, groups.size()));
    LinkGroups::LINK_GROUP& pair = groups[group];
    const int other = first ? pair.link_pad2 : pair.link_pad1;
    // Example: choosing PAD3 on the first box while the second already holds PAD3 is refused by
    // the rule the messages state; the first input is stored as OFF (0) instead.
    if (!LinkGroups::allowed(input, other)) {
        DialogService::warning(w.dialogParent, QCoreApplication::translate("MainWindow1", "Warning"),
            first ? QCoreApplication::translate("MainWindow1",
                        "Except for the option 'OFF', the link1 parameter must not be the same as the link2 "
                        "parameter.")
                  : QCoreApplication::translate("MainWindow1",
                        "Except for the option 'OFF', the link2 parameter must not be the same as the link1 "
                        "parameter."));
        // The input just chosen falls back to "OFF".
        QComboBox* box = first ? w.first : w.second;
        const QSignalBlocker block(box);
        box->setCurrentIndex(0);
        input = 0;
    }
    (first ? pair.link_pad1 : pair.link_pad2) = quint8(input);
    // The pair is written to the kit record and the document is notified for every choice,
    // including a refused one that fell back to OFF.
    LinkGroups::setGroup(kit, group, pair);
    doc.notifyKitChanged(shownKit);
}
