// The window started under a Chinese system locale: every text it shows
// (labels, buttons, group titles, menus and actions, tool tips, list
// headers, combo box items, window title) is Chinese, except the texts kept
// in English on purpose, listed below. The shell's message boxes and their
// buttons are checked through the translator with the texts they show.
#include "apptests.h"

#include "services/dialogservice.h"
#include "app/language.h"
#include "app/mainwindow1.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QTranslator>
#include <QtTest>

namespace {

const bool Mac = ZQE_FLAVOUR_MAC;

// Texts that stay English in the Chinese program: names and numbers of the
// module's inputs and ports, values the pages read back (combo box items and
// labels marked not translatable), brand and product names, units and
// musical terms the module's own display shows in English. Later parts of
// the editor add their own texts here.
const char* const keptEnglish[] = {
    // window title, brand and version
    "Zeltor QMX Editor-V1.06(User)",
    // inputs of the module
    "PAD1", "PAD2", "PAD3", "PAD4", "PAD5", "PAD6", "PAD7", "PAD8", "PAD9",
    "TRIG1", "TRIG2", "TRIG3", "TRIG4", "TRIG5", "TRIG6", "TRIG7", "TRIG8",
    "Trig1", "Trig2", "Trig3", "Trig4", "Trig5", "Trig6", "Trig7", "Trig8",
    "FS1", "FS2", "Global CH",
    // values read back from the pages (not translatable in the form)
    "ON", "OFF", "Poly", "Mono", "Center", "Phone", "Master&Phone", "Type1", "Type2",
    "linear", "Wave A Only", "Wave B Only", "Simultaneously", "Switch", "Round Robin", "HHPedal", "Mix", "Fade",
    "Infinite", "Shot", "Alt",
    // kit editor: the name of a new kit (stored in the kit files), the trigger
    // values of the global page, and the effects' control captions, which the
    // module's display shows in English
    "New Kit", "Linear", "Log", "Exp", "Max", "Custom", "KX2207", "KX318", "Single", "Dual",
    "LEVEL:", "DELAY TIME:", "Damping:", "Reverb Time:", "HF Filter:", "LF Filter:", "Decay:", "Pre-delay:",
    "Depth:", "Width:", "Rate:", "Level:", "Delay Time:", "Pitch Shift:", "Echo Delay:", "Echo Mix:", "Delay:",
    "Feedback:", "Diffusion:", "Filter:", "Reverb Mix:", "Tremelo Rate:", "Tremelo Mix:", "Flanger Rate:",
    "Flanger Mix:", "Chorus Rate:", "Chorus Mix:",
    // the file name of the first default metronome sound, shipped beside the program
    "01 Click.wav",
    // abbreviations whose Chinese text is the same
    "MIDI:", "MIDI\xef\xbc\x9a", "LCD/LED:", "LCD/LED\xef\xbc\x9a",
};

// The text as it shows: rich text without its markup.
QString plainText(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// An English text: a word of two or more Latin letters and no Chinese
// character (a Chinese text may well carry "MIDI" or "BIN").
bool showsEnglish(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    const QString plain = plainText(text);
    return word.match(plain).hasMatch() && !han.match(plain).hasMatch();
}

struct Shown {
    QString where;
    QString text;
};

// Every text the window's widgets can show.
QVector<Shown> shownTexts(QWidget* window)
{
    QVector<Shown> texts;
    auto add = [&](const QObject* o, const char* what, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.append({o->objectName() + QLatin1Char('.') + QLatin1String(what), text});
    };
    add(window, "windowTitle", window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : qAsConst(widgets)) {
        add(w, "toolTip", w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w))
            add(l, "text", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b, "text", b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            add(g, "title", g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            add(e, "placeholderText", e->placeholderText());
        if (auto* m = qobject_cast<QMenu*>(w))
            add(m, "title", m->title());
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                add(c, "item", c->itemText(i));
        }
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            if (QAbstractItemModel* model = v->model()) {
                for (int c = 0; c < model->columnCount(); ++c)
                    add(v, "header", model->headerData(c, Qt::Horizontal).toString());
            }
        }
    }
    const QList<QAction*> actions = window->findChildren<QAction*>();
    for (QAction* a : actions) {
        add(a, "text", a->text());
        add(a, "toolTip", a->toolTip() == a->text().remove(QLatin1Char('&')) ? QString() : a->toolTip());
    }
    return texts;
}

} // namespace

class TestChineseWindow : public QObject {
    Q_OBJECT

    QTranslator cn;
    QLocale previousLocale;
    int previousLanguage = 0;

private slots:
    // The start-up's language choice under a Chinese system locale.
    void initTestCase()
    {
        previousLocale = QLocale();
        previousLanguage = cnOrEn;
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        QLocale::setDefault(chinese);
        QCOMPARE(Language::choose(&cn, chinese), 1);
        QVERIFY(QCoreApplication::installTranslator(&cn));
    }

    void cleanupTestCase()
    {
        QCoreApplication::removeTranslator(&cn);
        QLocale::setDefault(previousLocale);
        cnOrEn = previousLanguage;
    }

    void windowShowsNoEnglish()
    {
        ScriptedDialogs dialogs;
        auto* w = new MainWindow1;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        const QVector<Shown> texts = shownTexts(w);
        QVERIFY(texts.size() > 100);
        QSet<QString> kept;
        for (const char* t : keptEnglish)
            kept.insert(QString::fromUtf8(t));
        QStringList english;
        for (const Shown& s : texts) {
            if (showsEnglish(s.text) && !kept.contains(s.text))
                english << s.where + QStringLiteral(" \"") + s.text + QLatin1Char('"');
        }
        english.removeDuplicates();

        // The shell's message boxes and their buttons.
        w->isUDiskFlag = false;  // the close asks in USB device mode
        w->close();
        QCOMPARE(dialogs.messages.size(), 1);
        const DialogService::Message quit = dialogs.messages.first();
        for (const QString& t : {quit.title, quit.text}) {
            if (showsEnglish(t))
                english << QStringLiteral("close question \"") + t + QLatin1Char('"');
        }
#if !ZQE_FLAVOUR_MAC
        w->qMessageBoxYesOrNo(MainWindow1::tr("Warning"), MainWindow1::tr("Failed to create temporary directory!"));
        w->qMessageBoxOK(MainWindow1::tr("Information"), MainWindow1::tr("Error"));
        w->qMessageBoxYesOrNo(MainWindow1::tr("Question"), MainWindow1::tr("The default browser failed to open it."));
        QCOMPARE(dialogs.messages.size(), 4);
        for (int i = 1; i < dialogs.messages.size(); ++i) {
            const DialogService::Message& m = dialogs.messages.at(i);
            QStringList shown{m.title, m.text};
            for (const QString& caption : m.captions)
                shown << caption;
            for (const QString& t : qAsConst(shown)) {
                if (showsEnglish(t))
                    english << QStringLiteral("message box \"") + t + QLatin1Char('"');
            }
        }
        QVERIFY(dialogs.messages.at(1).icon == DialogService::Icon::Warning);
        QVERIFY(dialogs.messages.at(3).icon == DialogService::Icon::Question);
#endif
        w->isUDiskFlag = true;
        delete w;
        QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("%1 English texts:\n").arg(english.size())
                                               + english.join(QStringLiteral("\n"))));
    }
};

ZQE_APP_TEST(TestChineseWindow);

#include "tst_chinesewindow.moc"
