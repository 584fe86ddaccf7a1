// The group tree built from the sound group file's groups and collected back
// from it, the panel lists, and new names carried into the sound list and
// the pick list.

#include "sounds/soundgroupmodel.h"

#include <QIcon>
#include <QPixmap>
#include <QStandardItemModel>
#include <QtTest>

using Group = soundfilexml::strSoundGroup;
using Sound = soundfilexml::strSoundItem;

namespace {

// Builds a group whose sounds each get the file "/s/<name>.wav"; with no sound names the group is
// empty, which several tests rely on.
Group group(const QString& name, const QStringList& soundNames = {})
{
    Group g;
    g.name = name;
    for (const QString& n : soundNames) {
        Sound s;
        s.name = n;
        s.file = QStringLiteral("/s/") + n + QStringLiteral(".wav");
        g.soundList.append(s);
    }
    return g;
}

// Flattens groups into one line per group, "[name]", followed by one "name|file" line per sound,
// so a single comparison checks order, names and files together; group A with sound k gives "[A]",
// "k|/s/k.wav".
QStringList describe(const QVector<Group>& groups)
{
    QStringList out;
    for (const Group& g : groups) {
        out << QStringLiteral("[%1]").arg(g.name);
        for (const Sound& s : g.soundList)
            out << s.name + QLatin1Char('|') + s.file;
    }
    return out;
}

// A sound list (number, name, file) and its pick list (name, file) holding
// the same sounds row for row.
void fillLists(QStandardItemModel& list, QStandardItemModel& pick, const QList<QPair<QString, QString>>& sounds)
{
    // Each model gets one top item, and the sounds hang under it as children; the helpers below
    // only ever look under row 0 of the top level.
    auto* top = new QStandardItem(QStringLiteral("total"));
    auto* hh = new QStandardItem(QStringLiteral("waveList"));
    list.appendRow(top);
    pick.appendRow(hh);
    for (int r = 0; r < sounds.size(); ++r) {
        // The number column counts from one, so the first sound's row reads "1", while names sit
        // in column 1 of the sound list and column 0 of the pick list.
        top->setChild(r, 0, new QStandardItem(QString::number(r + 1)));
        top->setChild(r, 1, new QStandardItem(sounds[r].first));
        top->setChild(r, 2, new QStandardItem(sounds[r].second));
        hh->setChild(r, 0, new QStandardItem(sounds[r].first));
        hh->setChild(r, 1, new QStandardItem(sounds[r].second));
    }
}

// Reads one column of the children under the top item; a missing cell reads as an empty string,
// and a model without a top item gives an empty list.
QStringList column(QStandardItemModel& model, int col)
{
    QStringList out;
    QStandardItem* top = model.item(0, 0);
    for (int r = 0; top && r < top->rowCount(); ++r)
        out << (top->child(r, col) ? top->child(r, col)->text() : QString());
    return out;
}

} // namespace

class TestSoundGroupModel : public QObject {
    Q_OBJECT

private slots:
    // The tree gets two columns headed Name and File; only the group named exactly "Default" is
    // locked, so the lowercase "default" stays editable.
    void fill()
    {
        QStandardItemModel model;
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::red);
        const QIcon icon(pixmap);
        SoundGroupModel::fill(&model, {group(QStringLiteral("Default"), {QStringLiteral("Kick")}),
                                       group(QStringLiteral("default")), group(QStringLiteral("Mine"))},
                              icon);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("File"));
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(!model.item(0)->isEditable());  // exactly "Default"
        QVERIFY(model.item(1)->isEditable());
        QVERIFY(model.item(2)->isEditable());

        QStandardItem* name = model.item(0)->child(0, 0);
        QStandardItem* file = model.item(0)->child(0, 1);
        QCOMPARE(name->text(), QStringLiteral("Kick"));
        QCOMPARE(file->text(), QStringLiteral("/s/Kick.wav"));
        // A sound's name can be edited but its file cannot, neither cell takes drops or children,
        // and only the name cell carries the icon.
        QVERIFY(name->isEditable());
        QVERIFY(!file->isEditable());
        for (QStandardItem* leaf : {name, file}) {
            QVERIFY(!leaf->isDropEnabled());
            QVERIFY(leaf->flags() & Qt::ItemNeverHasChildren);
        }
        QVERIFY(!name->icon().isNull());
        QVERIFY(file->icon().isNull());
    }

    // Collecting trims a group name and folds its inner runs of spaces and tabs into single
    // spaces, yet keeps a sound name exactly as typed, spaces included; a null model collects
    // nothing.
    void collect()
    {
        QStandardItemModel model;
        SoundGroupModel::fill(&model, {group(QStringLiteral("A"), {QStringLiteral("k")})}, QIcon());
        model.item(0)->setText(QStringLiteral("  Hi   hat \t set  "));
        model.item(0)->child(0, 0)->setText(QStringLiteral("  Kick  "));
        const QVector<Group> groups = SoundGroupModel::collect(&model);
        QCOMPARE(describe(groups), (QStringList{"[Hi hat set]", "  Kick  |/s/k.wav"}));
        QVERIFY(SoundGroupModel::collect(nullptr).isEmpty());
    }

    // Filling a tree and collecting it back gives the same groups, empty group and order included.
    void modelRoundTrip()
    {
        const QVector<Group> groups{group(QStringLiteral("A"), {QStringLiteral("a1"), QStringLiteral("a2")}),
                                    group(QStringLiteral("Empty")),
                                    group(QStringLiteral("C"), {QStringLiteral("c1")})};
        QStandardItemModel model;
        SoundGroupModel::fill(&model, groups, QIcon());
        QCOMPARE(describe(SoundGroupModel::collect(&model)), describe(groups));
    }

    // The panel lists run from the bottom group of the tree to the top one.
    void panelLists()
    {
        QVector<QString> names;
        QVector<QVector<QString>> sounds;
        SoundGroupModel::appendPanelLists({group(QStringLiteral("A"), {QStringLiteral("a")}),
                                           group(QStringLiteral("B")),
                                           group(QStringLiteral("C"), {QStringLiteral("c1"), QStringLiteral("c2")})},
                                          names, sounds);
        // Groups A, B, C come out as C, B, A, and each sound list follows its group, so an empty
        // group still holds its place and the two lists line up index for index.
        QCOMPARE(names, (QVector<QString>{"C", "B", "A"}));
        QCOMPARE(sounds.size(), 3);
        QCOMPARE(sounds[0], (QVector<QString>{"c1", "c2"}));
        QVERIFY(sounds[1].isEmpty());
        QCOMPARE(sounds[2], QVector<QString>{"a"});
    }

    // There is no fixed number of groups.
    void manyGroups()
    {
        // With 150 groups the reversal holds at both ends: the first name is the last group, G149,
        // and the last sound list belongs to the first group, s0.
        QVector<Group> groups;
        for (int i = 0; i < 150; ++i)
            groups << group(QStringLiteral("G%1").arg(i), {QStringLiteral("s%1").arg(i)});
        QVector<QString> names;
        QVector<QVector<QString>> sounds;
        SoundGroupModel::appendPanelLists(groups, names, sounds);
        QCOMPARE(names.size(), 150);
        QCOMPARE(sounds.size(), 150);
        QCOMPARE(names[0], QStringLiteral("G149"));
        QCOMPARE(sounds[149], QVector<QString>{"s0"});

        QStandardItemModel model;
        SoundGroupModel::fill(&model, groups, QIcon());
        QCOMPARE(SoundGroupModel::collect(&model).size(), 150);
    }

    void renameInSoundList()
    {
        QStandardItemModel list;
        QStandardItemModel pick;
        fillLists(list, pick, {{"Kick", "/s/kick.wav"}, {"Snare", "/s/snare.wav"}, {"Kick2", "/s/kick.wav"}});
        // One cell is locked before renaming so the test can show the rename changes only the text
        // and leaves the row's flags alone.
        list.item(0)->child(0, 1)->setEditable(false);
        // Rows are matched by file, and every row with that file is renamed in both lists, so the
        // two Kick rows both become Boom.
        QVERIFY(SoundGroupModel::renameInSoundList(&list, &pick, QStringLiteral("/s/kick.wav"), QStringLiteral("Boom")));
        QCOMPARE(column(list, 1), (QStringList{"Boom", "Snare", "Boom"}));
        QCOMPARE(column(pick, 0), (QStringList{"Boom", "Snare", "Boom"}));
        QVERIFY(!list.item(0)->child(0, 1)->isEditable());  // the row keeps its flags

        // The match is on the whole file and is case-sensitive: a different case or a shortened
        // path matches nothing, returns false and changes no row.
        QVERIFY(!SoundGroupModel::renameInSoundList(&list, &pick, QStringLiteral("/s/KICK.wav"), QStringLiteral("X")));
        QVERIFY(!SoundGroupModel::renameInSoundList(&list, &pick, QStringLiteral("/s/kick.wa"), QStringLiteral("X")));
        QCOMPARE(column(list, 1), (QStringList{"Boom", "Snare", "Boom"}));
        // Without a pick list the sound list is still renamed; without a sound list nothing is
        // done and false comes back.
        QVERIFY(SoundGroupModel::renameInSoundList(&list, nullptr, QStringLiteral("/s/snare.wav"), QStringLiteral("S")));
        QVERIFY(!SoundGroupModel::renameInSoundList(nullptr, &pick, QStringLiteral("/s/snare.wav"), QStringLiteral("S")));
    }

    void renameInPickList()
    {
        QStandardItemModel list;
        QStandardItemModel pick;
        fillLists(list, pick, {{"Kick", "/s/kick.wav"}, {"Snare", "/s/snare.wav"}});
        // Renaming in the pick list leaves the sound list as it was; an unknown file or a null
        // pick list returns false.
        QVERIFY(SoundGroupModel::renameInPickList(&pick, QStringLiteral("/s/snare.wav"), QStringLiteral("Crack")));
        QCOMPARE(column(pick, 0), (QStringList{"Kick", "Crack"}));
        QCOMPARE(column(list, 1), (QStringList{"Kick", "Snare"}));
        QVERIFY(!SoundGroupModel::renameInPickList(&pick, QStringLiteral("/s/none.wav"), QStringLiteral("X")));
        QVERIFY(!SoundGroupModel::renameInPickList(nullptr, QStringLiteral("/s/kick.wav"), QStringLiteral("X")));
    }
};

QTEST_MAIN(TestSoundGroupModel)
#include "tst_soundgroupmodel.moc"
