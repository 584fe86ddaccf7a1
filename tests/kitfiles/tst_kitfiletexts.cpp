// The rename reports of the kit-file loaders in both languages: they are
// built in the model library under the main window's translation context.

#include "model/namerules.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

class TestKitFileTexts : public QObject
{
    Q_OBJECT

private slots:
    void english();
    void chinese();
};

// With no translator installed, the English source texts come back: two kit numbers are joined
// with "and", and a single sound number gets the singular wording.
void TestKitFileTexts::english()
{
    QCOMPARE(NameRules::kitRenameReport({3, 9}),
             QString("Kit 3 and 9 are automatically renamed, as they exceed 10 characters or contain special symbol."));
    QCOMPARE(NameRules::soundRenameReport({12}),
             QString("The 12 item is automatically renamed, as it exceeds 16 characters or ends with special symbol."));
}

void TestKitFileTexts::chinese()
{
    QTranslator translator;
    // The test fails outright if the translation file cannot be loaded from the resources.
    QVERIFY(translator.load(QStringLiteral(":/cn.qm")));
    // The translator is installed before the reports are built because the translation is looked
    // up when each report string is made. It is removed right after, and the strings already built
    // keep their text.
    QCoreApplication::installTranslator(&translator);
#if ZQE_FLAVOUR_MAC
    // The macOS flavour expects comma and full-stop characters in the translated text that differ
    // from the Windows flavour's plain ASCII ones.
    const QString comma = QString::fromUtf8("\xef\xbc\x8c");
    const QString stop = QString::fromUtf8("\xe3\x80\x82");
#else
    const QString comma = QStringLiteral(",");
    const QString stop = QStringLiteral(".");
#endif
    const QString kits = NameRules::kitRenameReport({1, 2, 3, 4, 5});
    const QString one = NameRules::kitRenameReport({7});
    const QString sounds = NameRules::soundRenameReport({3, 9});
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(kits, QString::fromUtf8("Kit 1, 2, 3, 4 \xe5\x92\x8c 5 \r\n\xe5\xb7\xb2\xe8\xa2\xab\xe8\x87\xaa\xe5\x8a\xa8"
                                     "\xe9\x87\x8d\xe5\x91\xbd\xe5\x90\x8d")
                       + comma + QString::fromUtf8("\xe5\x9b\xa0\xe4\xb8\xba\xe5\x90\x8d\xe7\xa7\xb0\xe8\xb6\x85\xe8\xbf"
                                                   "\x87" "10" "\xe4\xb8\xaa\xe5\xad\x97\xe7\xac\xa6\xe6\x88\x96\xe5\x90"
                                                   "\xab\xe6\x9c\x89\xe7\x89\xb9\xe6\xae\x8a\xe7\xac\xa6\xe5\x8f\xb7")
                       + stop);
    // The single-kit and two-sound reports are checked only at their ends, where the Latin "Kit 7
    // " prefix and the ASCII digits stay as they are.
    QVERIFY(one.startsWith(QStringLiteral("Kit 7 ")));
    QVERIFY(one.endsWith(stop));
    QVERIFY(sounds.startsWith(QString::fromUtf8("\xe7\xac\xac" "3 \xe5\x92\x8c 9 \xe9\xa1\xb9")));
}

QTEST_MAIN(TestKitFileTexts)
#include "tst_kitfiletexts.moc"
