// The dialog service, the window's message boxes and the yes/no tip dialog.
#include "apptests.h"

#include "services/dialogservice.h"
#include "app/importtip.h"
#include "app/language.h"
#include "app/mainwindow1.h"
#include "tests/support/scripteddialogs.h"
#include "ui_importtip.h"

#include <QApplication>
#include <QDir>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// Closes the next modal message box with the given button and remembers what
// it showed.
struct BoxCloser {
    // Filled in by the timer callback from the box it found, and left at these defaults when no
    // message box was the active modal widget at that moment.
    QString title;
    QString text;
    QStringList buttonTexts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    // Must be called before the blocking dialog call: the zero-delay timer only fires once that
    // call's modal loop is running, so it then sees the box as the active modal widget.
    void arm(QMessageBox::StandardButton press)
    {
        QTimer::singleShot(0, [this, press]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // The texts are collected before the click, in the order the box lists its buttons, so
            // they describe the box as shown.
            for (QAbstractButton* b : box->buttons())
                buttonTexts << b->text();
            // A button the box does not have is not pressed, and the box then stays open.
            if (QAbstractButton* b = box->button(press))
                b->click();
        });
    }
};

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows that its namesake
// reads with QFETCH.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // While alive, a ScriptedDialogs object answers in place of real dialogs: question takes the
    // one queued Yes, and warning still returns Ok with nothing left queued.
    void scriptedHandlerRecordsAndAnswers()
    {
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        QCOMPARE(DialogService::question(nullptr, QStringLiteral("Confirm"), QStringLiteral("Quit?")),
            QMessageBox::Yes);
        QCOMPARE(DialogService::warning(nullptr, QStringLiteral("Error"), QStringLiteral("Broken.")),
            QMessageBox::Ok);
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[0].icon, DialogService::Icon::Question);
        // A question asked without buttons is recorded with Yes and No.
        QCOMPARE(dialogs.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
        QCOMPARE(dialogs.messages[1].icon, DialogService::Icon::Warning);
        // shown() gives each recorded message as title and text joined by "|", in the order asked.
        QCOMPARE(dialogs.shown(), QStringList({"Confirm|Quit?", "Error|Broken."}));

        // One queued file answer: the open request gets the path, and the save request, with none
        // left, gets an empty string. Both requests are recorded with their caption and filter
        // unchanged.
        dialogs.fileAnswers << QStringList{QStringLiteral("/tmp/a.bin")};
        QCOMPARE(DialogService::getOpenFileName(nullptr, QStringLiteral("Open"), QString(),
                     QStringLiteral("bin files(*.bin)")),
            QStringLiteral("/tmp/a.bin"));
        QCOMPARE(DialogService::getSaveFileName(nullptr, QStringLiteral("Output")), QString());
        QCOMPARE(dialogs.fileRequests.size(), 2);
        QCOMPARE(dialogs.fileRequests[0].kind, DialogService::FileKind::OpenFile);
        QCOMPARE(dialogs.fileRequests[0].filter, QStringLiteral("bin files(*.bin)"));
        QCOMPARE(dialogs.fileRequests[1].kind, DialogService::FileKind::SaveFile);
        QCOMPARE(dialogs.fileRequests[1].caption, QStringLiteral("Output"));
    }

    // A save dialog whose filter names one suffix adds it to a name typed
    // without one; a name with a suffix of its own, in any case, stays. The
    // real dialog asks about an existing file under the completed name.
    void saveNameGetsTheFilterSuffix_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("BIN") << "bin files(*.bin)" << "KIT_ALL" << "KIT_ALL.bin";
        QTest::newRow("BIN in Chinese") << QString::fromUtf8("bin文件(*.bin)") << "KIT_ALL" << "KIT_ALL.bin";
        QTest::newRow("suffix in capitals") << "bin files(*.bin)" << "KIT_ALL.BIN" << "KIT_ALL.BIN";
        QTest::newRow("other suffix") << "bin files(*.bin)" << "KIT_ALL.old" << "KIT_ALL.old";
        QTest::newRow("Global") << "ini files(*.ini)" << "Global" << "Global.ini";
        // With two patterns in the filter no single suffix exists, so "tone" stays as typed, and
        // the same holds for an empty filter.
        QTest::newRow("two patterns") << "sounds(*.wav *.mp3)" << "tone" << "tone";
        QTest::newRow("no filter") << "" << "tone" << "tone";
    }
    void saveNameGetsTheFilterSuffix()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // The folder name contains a dot, so a suffix check that looked at the whole path instead
        // of the file name would wrongly keep KIT_ALL unchanged.
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/save.dialog-XXXXXX"));  // a dot in the folder
        QVERIFY(dir.isValid());
        {
            ScriptedDialogs dialogs;
            // The scripted answer is the name as typed; getSaveFileName still completes it, e.g.
            // filter "bin files(*.bin)" with "KIT_ALL" gives "KIT_ALL.bin".
            dialogs.fileAnswers << QStringList{dir.filePath(typed)};
            QCOMPARE(DialogService::getSaveFileName(nullptr, QStringLiteral("Output"), dir.filePath("KIT_ALL"), filter),
                dir.filePath(saved));
        }

        // The real dialog: the name typed and Enter pressed, over a file of
        // the completed name, which the dialog's question names.
        QFile existing(dir.filePath(saved));
        // Creating the completed file makes the real dialog ask about overwriting it, and that
        // question is what proves which name the dialog checked.
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QVERIFY(!DialogService::handler());
        QString asked;
        bool typedIn = false;
        QTimer typer;
        // The dialog runs its own modal loop, so this polling timer is the only way to act inside
        // it: each round handles whichever modal widget is on top.
        QObject::connect(&typer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked = box->text();
                // Answering Yes to the overwrite question lets the dialog accept and return.
                box->button(QMessageBox::Yes)->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                // The widget dialog's name field is found by object name; if it is not built yet,
                // the next round tries again.
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!edit)
                    return;
                if (typedIn) {
                    // Still open after an Enter: Qt's dialog can keep a row
                    // of its listing selected that the folder's late listing
                    // left behind (the folder itself), and then holds its
                    // Save button disabled whatever is typed. Done as a user
                    // would: the listing's selection dropped, the completion
                    // list closed, the name typed again.
                    for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
                        if (view->selectionModel())
                            view->selectionModel()->clearSelection();
                    }
                    if (QCompleter* completer = edit->completer(); completer && completer->popup()->isVisible())
                        completer->popup()->hide();
                }
                typedIn = true;
                // Cleared so a second round does not append to the earlier text.
                edit->clear();
                QTest::keyClicks(edit, typed);
                // Enter from outside this timer: the question it raises is
                // answered by this timer's next round.
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            }
        });
        // Every 20 ms, for as long as the dialog call below blocks.
        typer.start(20);
        const QString chosen = DialogService::getSaveFileName(nullptr, QStringLiteral("Output"),
            dir.filePath("KIT_ALL"), filter, nullptr, QFileDialog::DontUseNativeDialog);
        typer.stop();
        QVERIFY(typedIn);
        QCOMPARE(QFileInfo(chosen).fileName(), saved);
        // Folder and file name are compared apart, with both sides made absolute, so differences
        // in how the path is spelled do not matter.
        QCOMPARE(QFileInfo(chosen).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        // e.g. typed "KIT_ALL" must be asked about as "KIT_ALL.bin", showing the overwrite
        // question used the completed name.
        QVERIFY2(asked.contains(saved), qPrintable(asked));
    }

    // Handlers stack: while inner lives it takes the message, and once it is destroyed the next
    // message reaches outer again.
    void handlersNest()
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            DialogService::information(nullptr, QStringLiteral("A"), QStringLiteral("a"));
            QCOMPARE(inner.messages.size(), 1);
        }
        DialogService::information(nullptr, QStringLiteral("B"), QStringLiteral("b"));
        QCOMPARE(outer.messages.size(), 1);
        QCOMPARE(outer.messages[0].title, QStringLiteral("B"));
    }

    // Without a handler the real box shows the same title, text, icon and
    // buttons.
    void realBoxShowsTheRequest()
    {
        // Runs only with no handler left installed, so the real QMessageBox is shown.
        QVERIFY(!DialogService::handler());
        BoxCloser closer;
        closer.arm(QMessageBox::No);
        // No is both the default button and the one the closer presses, so the returned answer
        // comes from the real box.
        const auto answer = DialogService::question(nullptr, QStringLiteral("Confirm"), QStringLiteral("Quit?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        QCOMPARE(answer, QMessageBox::No);
        QCOMPARE(closer.title, QStringLiteral("Confirm"));
        QCOMPARE(closer.text, QStringLiteral("Quit?"));
        QCOMPARE(closer.icon, QMessageBox::Question);
        // Two buttons: the box shows exactly the Yes and No asked for.
        QCOMPARE(closer.buttonTexts.size(), 2);
    }

    void realBoxTakesCaptions()
    {
        // A Message built by hand leaves its icon at the default, which the real box shows as
        // NoIcon.
        DialogService::Message m;
        m.title = QStringLiteral("T");
        m.text = QStringLiteral("x");
        m.buttons = QMessageBox::Ok;
        // A caption replaces the standard button's text, so the Ok button reads "Fine".
        m.captions.insert(QMessageBox::Ok, QStringLiteral("Fine"));
        BoxCloser closer;
        closer.arm(QMessageBox::Ok);
        QCOMPARE(DialogService::show(m), int(QMessageBox::Ok));
        QCOMPARE(closer.buttonTexts, QStringList{QStringLiteral("Fine")});
        QCOMPARE(closer.icon, QMessageBox::NoIcon);
    }

    // Qt's own texts follow the program's language: under a Chinese locale
    // the standard buttons of a real box and the file dialog's texts are
    // Chinese, under any other they stay Qt's English ones.
    void qtTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("China") << QLocale(QLocale::Chinese, QLocale::China) << true;
        QTest::newRow("Taiwan") << QLocale(QLocale::Chinese, QLocale::Taiwan) << true;
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << false;
    }

    void qtTextsFollowTheLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, chinese);
        QTranslator qt;
        // The rows expect chooseQt to report true only for the two Chinese locales.
        QCOMPARE(Language::chooseQt(&qt, locale), chinese);
        if (chinese)
            QVERIFY(QCoreApplication::installTranslator(&qt));
        BoxCloser closer;
        closer.arm(QMessageBox::No);
        const auto answer = DialogService::question(nullptr, QStringLiteral("T"), QStringLiteral("x"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        // Translated while the translator is installed; it is removed before any check, so a
        // failing comparison cannot leave it in place for later tests.
        const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        QCoreApplication::removeTranslator(&qt);
        QCOMPARE(answer, QMessageBox::No);
        QCOMPARE(closer.buttonTexts.size(), 4);
        // Han matches any Chinese character; latin matches a run of two or more ASCII letters, so
        // a single Latin letter in a Chinese text is tolerated.
        const QRegularExpression han(QStringLiteral("\\p{Han}"));
        const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
        for (const QString& t : qAsConst(closer.buttonTexts)) {
            if (chinese) {
                QVERIFY2(han.match(t).hasMatch(), qPrintable(t));
                QVERIFY2(!latin.match(t).hasMatch(), qPrintable(t));
            } else {
                // Under other locales the only demand is that no Chinese text appears.
                QVERIFY2(!han.match(t).hasMatch(), qPrintable(t));
            }
        }
        QCOMPARE(han.match(lookIn).hasMatch(), chinese);
    }

#if !ZQE_FLAVOUR_MAC
    // Only an exact, case-sensitive title of Warning, Information or Question picks an icon, so
    // "information" and "Tip" give none.
    void yesOrNoBox_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("Warning") << "Warning" << int(DialogService::Icon::Warning);
        QTest::newRow("Information") << "Information" << int(DialogService::Icon::Information);
        QTest::newRow("Question") << "Question" << int(DialogService::Icon::Question);
        QTest::newRow("other case") << "information" << int(DialogService::Icon::None);
        QTest::newRow("other title") << "Tip" << int(DialogService::Icon::None);
    }
    void yesOrNoBox()
    {
        QFETCH(QString, title);
        QFETCH(int, icon);
        ScriptedDialogs dialogs;
        QScopedPointer<MainWindow1> w(new MainWindow1);
        dialogs.messages.clear();
        dialogs.answers << QMessageBox::No;
        QCOMPARE(w->qMessageBoxYesOrNo(title, QStringLiteral("Go on?")), int(QMessageBox::No));
        QCOMPARE(dialogs.messages.size(), 1);
        const DialogService::Message& m = dialogs.messages[0];
        QCOMPARE(int(m.icon), icon);
        QCOMPARE(m.parent, static_cast<QWidget*>(nullptr));
        QCOMPARE(m.title, title);
        QCOMPARE(m.text, QStringLiteral("Go on?"));
        QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
        // The window gives the buttons explicit English captions rather than leaving Qt's own
        // texts.
        QCOMPARE(m.captions.value(QMessageBox::Yes), QStringLiteral("Yes"));
        QCOMPARE(m.captions.value(QMessageBox::No), QStringLiteral("No"));
    }

    void yesOrNoBoxAnswers()
    {
        QScopedPointer<MainWindow1> w;
        {
            // The window is built under a scripted handler that is gone afterwards, so the calls
            // below show real boxes.
            ScriptedDialogs quiet;
            w.reset(new MainWindow1);
        }
        BoxCloser closer;
        closer.arm(QMessageBox::Yes);
        // The raw values 0x4000 and 0x10000 are Qt's QMessageBox::Yes and QMessageBox::No,
        // returned unchanged as int.
        QCOMPARE(w->qMessageBoxYesOrNo(QStringLiteral("Question"), QStringLiteral("Sure?")), 0x4000);
        QCOMPARE(closer.icon, QMessageBox::Question);
        QStringList texts = closer.buttonTexts;
        // Sorted because the order of buttons in a real box depends on the platform's style.
        texts.sort();
        QCOMPARE(texts, QStringList({"No", "Yes"}));
        // Reset so the second box's texts are not added to the first's.
        closer = BoxCloser();
        closer.arm(QMessageBox::No);
        QCOMPARE(w->qMessageBoxYesOrNo(QStringLiteral("Question"), QStringLiteral("Sure?")), 0x10000);
    }

    void okBox()
    {
        ScriptedDialogs dialogs;
        QScopedPointer<MainWindow1> w(new MainWindow1);
        dialogs.messages.clear();
        // Unlike qMessageBoxYesOrNo, a "Warning" title still gives no icon here.
        QCOMPARE(w->qMessageBoxOK(QStringLiteral("Warning"), QStringLiteral("Done.")), int(QMessageBox::Ok));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon, DialogService::Icon::None);
        QCOMPARE(dialogs.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(dialogs.messages[0].captions.value(QMessageBox::Ok), QStringLiteral("Ok"));
    }

    void answersOfTheTipDialog()
    {
        ScriptedDialogs dialogs;
        QScopedPointer<MainWindow1> w(new MainWindow1);
        ImportTip tip;
        w->impTip = &tip;
        // Called by name through the meta-object, as a signal would call it: 1 sets isYesOrNo and
        // clears impTip, which pointed at the stack-local tip.
        QVERIFY(QMetaObject::invokeMethod(w.data(), "recvYesOrNo", Q_ARG(int, 1)));
        QCOMPARE(w->isYesOrNo, true);
        QVERIFY(!w->impTip);
        // The second call runs with impTip already null and must still set isYesOrNo from its
        // argument.
        QVERIFY(QMetaObject::invokeMethod(w.data(), "recvYesOrNo", Q_ARG(int, 0)));
        QCOMPARE(w->isYesOrNo, false);
    }
#endif

    void resultDialogIsForgotten()
    {
        ScriptedDialogs dialogs;
        QScopedPointer<MainWindow1> w(new MainWindow1);
        w->custom = reinterpret_cast<CustomDialog*>(w.data());  // any non-null address; never used
        // recvOK is expected to null custom without touching the object it points to.
        QVERIFY(QMetaObject::invokeMethod(w.data(), "recvOK"));
        QVERIFY(!w->custom);
    }

    void tipDialogForm()
    {
        ImportTip tip;
        QCOMPARE(tip.windowTitle(), QStringLiteral("Warning"));
        QCOMPARE(tip.size(), QSize(371, 146));
        QCOMPARE(tip.font().family(), QStringLiteral("Microsoft YaHei"));
        auto* text = tip.findChild<QTextEdit*>(QStringLiteral("textEdit"));
        QVERIFY(text);
        QVERIFY(text->isReadOnly());
        QVERIFY(text->toPlainText().isEmpty());
        auto* yes = tip.findChild<QPushButton*>(QStringLiteral("btnYes"));
        auto* no = tip.findChild<QPushButton*>(QStringLiteral("btnNo"));
        QVERIFY(yes && no);
        QCOMPARE(yes->text(), QStringLiteral("Yes"));
        QCOMPARE(no->text(), QStringLiteral("No"));
        auto* layout = tip.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"));
        QVERIFY(layout);
        QCOMPARE(layout->spacing(), 5);
        QCOMPARE(layout->contentsMargins(), QMargins(3, 3, 3, 3));
    }

    void tipDialogMessages()
    {
        ImportTip tip;
        auto* text = tip.findChild<QTextEdit*>(QStringLiteral("textEdit"));
        // An empty message leaves the text empty.
        tip.recvTipMes(QString());
        QVERIFY(text->toPlainText().isEmpty());
        tip.recvTipMes(QStringLiteral("first"));
        // Each message replaces the previous one instead of being appended.
        tip.recvTipMes(QStringLiteral("second"));
        QCOMPARE(text->toPlainText(), QStringLiteral("second"));
    }

    void tipDialogButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("flag");
        QTest::newRow("Yes") << "btnYes" << 1;
        QTest::newRow("No") << "btnNo" << 0;
    }
    void tipDialogButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, flag);
        QPointer<ImportTip> tip = new ImportTip;
        tip->show();
        QSignalSpy spy(tip.data(), &ImportTip::sendYesOrNo);
        // Each row names the button to press by its object name.
        tip->findChild<QPushButton*>(button)->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), flag);
        QVERIFY(!tip->isVisible());
        // Runs any pending deleteLater, so deletion scheduled by the close would have happened by
        // now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(tip, "closing the dialog must not delete it");
        // The dialog has no parent, so the test deletes it itself.
        delete tip.data();
    }
};

ZQE_APP_TEST(TestDialogs);

#include "tst_dialogs.moc"
