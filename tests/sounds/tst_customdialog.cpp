// The result window of Export Sound, in the form of each program.
#include "sounds/customdialog.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

class TestCustomDialog : public QObject {
    Q_OBJECT

private slots:
    // Finds each child by its object name, so renaming a widget in the form breaks this test; the
    // expected size, read-only state, margins and font differ between the ZQE_FLAVOUR_MAC build
    // and the other.
    void form()
    {
        CustomDialog d;
        QCOMPARE(d.objectName(), QStringLiteral("CustomDialog"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Export Sound"));
        auto* text = d.findChild<QTextEdit*>(QStringLiteral("textEdit"));
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("btnOKSucc"));
        auto* inner = d.findChild<QLayout*>(QStringLiteral("verticalLayout"));
        // All three are checked together before any of them is dereferenced, so a missing child
        // fails here instead of crashing at ok->text().
        QVERIFY(text && ok && inner);
        QVERIFY(d.findChild<QWidget*>(QStringLiteral("widget")));
        QVERIFY(d.findChild<QLayout*>(QStringLiteral("verticalLayout_2")));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // The text box starts empty; text appears only once an export list has been received.
        QVERIFY(text->toPlainText().isEmpty());
#if ZQE_FLAVOUR_MAC
        QCOMPARE(d.size(), QSize(420, 234));
        QVERIFY(!text->isReadOnly());
        QCOMPARE(inner->spacing(), 5);
        QCOMPARE(inner->contentsMargins(), QMargins(5, 5, 5, 5));
        // WA_SetFont unset means no font was set explicitly on the dialog in this flavour.
        QVERIFY(!d.testAttribute(Qt::WA_SetFont));
#else
        QCOMPARE(d.size(), QSize(421, 250));
        QVERIFY(text->isReadOnly());
        QCOMPARE(inner->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(d.font().family(), QStringLiteral("Microsoft YaHei"));
#endif
    }

    void resultText()
    {
        // Names are joined by a comma and two spaces, and the three parts are separated by CRLF;
        // {"A.wav", "B.wav"} with "D:\out" gives four CRLF-separated lines.
        QCOMPARE(CustomDialog::resultText({"A.wav", "B.wav"}, QStringLiteral("D:\\out")),
                 QStringLiteral("A.wav,  B.wav\r\nis successfully exported.\r\nFile location:\r\nD:\\out"));
        CustomDialog d;
        // The second name carries tags, to check they survive as literal characters.
        d.recvSoundExportList({"A.wav", "<b>B</b>.wav"}, QStringLiteral("/home/u/out"));
        // The split is on '\n' only, so the four parts match only if the shown text holds no '\r',
        // unlike resultText's CRLF, and the tags stay as plain characters.
        QCOMPARE(d.shownText().split(QLatin1Char('\n')),
                 (QStringList{"A.wav,  <b>B</b>.wav", "is successfully exported.", "File location:", "/home/u/out"}));
    }

    void okEmitsThenCloses()
    {
        CustomDialog d;
        d.show();
        QVERIFY(d.isVisible());
        bool visibleWhenEmitted = false;
        // The lambda reads visibility at the moment sendOK fires, which proves the signal comes
        // before the dialog hides.
        connect(&d, &CustomDialog::sendOK, this, [&] { visibleWhenEmitted = d.isVisible(); });
        QSignalSpy ok(&d, &CustomDialog::sendOK);
        d.findChild<QPushButton*>(QStringLiteral("btnOKSucc"))->click();
        QCOMPARE(ok.size(), 1);
        QVERIFY(visibleWhenEmitted);
        QVERIFY(!d.isVisible());
    }

    void chinese()
    {
        QTranslator cn;
        QVERIFY(cn.load(QStringLiteral(":/cn.qm")));
        // Installed before the dialog is built, so its form texts are already translated at
        // construction.
        QCoreApplication::installTranslator(&cn);
        CustomDialog d;
        QCOMPARE(d.windowTitle(), QStringLiteral("导出音色"));
        QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("btnOKSucc"))->text(), QStringLiteral("确定"));
#if ZQE_FLAVOUR_MAC
        // The two flavours expect different separator characters in the translated text.
        const QString expected = QStringLiteral("A.wav，B.wav\r\n导出成功。\r\n文件位置：\r\n/out");
#else
        const QString expected = QStringLiteral("A.wav, B.wav\r\n导出成功.\r\n文件位置:\r\n/out");
#endif
        QCOMPARE(CustomDialog::resultText({"A.wav", "B.wav"}, QStringLiteral("/out")), expected);
        // cn lives on the stack and must be removed before it is destroyed at the end of the
        // scope.
        QCoreApplication::removeTranslator(&cn);
    }
};

QTEST_MAIN(TestCustomDialog)
#include "tst_customdialog.moc"
