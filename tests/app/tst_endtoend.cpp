// A newcomer's walk through the editor, in each program and in English and
// Chinese: import a BIN made here byte by byte through the Load button,
// change a kit's volume on the kit settings view, save everything to a new
// BIN, open that file again in a new window, and find the edit and every
// sound, with its number, lock and sample bytes, where they belong.
#include "apptests.h"

#include "app/language.h"
#include "app/mainwindow1.h"
#include "tests/model/fixtures.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QDir>
#include <QMap>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using Fixtures::fileBytes;
using Fixtures::getU16;
using Fixtures::getU32;
using Fixtures::getU8;
using Fixtures::writeFile;

namespace {

// Offsets of a BIN: the SOUN address in the index chunk, the first kit
// record behind the SKIT header, a kit's volume inside its record.
constexpr int SounAddress = 44;
constexpr int FirstKit = 907 + 12;
constexpr int KitRecord = 54 + 128 + 19 * 95;
constexpr int KitVolume = 14;

struct StoredSound {
    quint16 number = 0;
    quint8 lock = 0;
    QByteArray data;
    bool operator==(const StoredSound& o) const { return number == o.number && lock == o.lock && data == o.data; }
};

// The sound table of a BIN by name; empty when it does not fit the file.
QMap<QByteArray, StoredSound> soundsOf(const QByteArray& bin, QString* why)
{
    QMap<QByteArray, StoredSound> out;
    if (bin.size() < SounAddress + 4) {
        *why = QStringLiteral("file too short");
        return out;
    }
    const quint32 soun = getU32(bin, SounAddress);
    if (quint64(bin.size()) < quint64(soun) + 12 || bin.mid(int(soun), 4) != "SOUN") {
        *why = QStringLiteral("no SOUN chunk at %1").arg(soun);
        return out;
    }
    const int count = getU16(bin, int(soun) + 8);
    for (int i = 0; i < count; ++i) {
        const int entry = int(soun) + 12 + 40 * i;
        if (bin.size() - entry < 40) {
            *why = QStringLiteral("entry %1 beyond the file").arg(i);
            return {};
        }
        const QByteArray name = bin.mid(entry, 20).split('\0').value(0);
        StoredSound s;
        s.number = getU16(bin, entry + 20);
        s.lock = getU8(bin, entry + 22);
        const quint32 length = getU32(bin, entry + 28);
        const quint32 at = getU32(bin, entry + 32);
        if (quint64(bin.size()) < quint64(at) + length) {
            *why = QStringLiteral("data of %1 beyond the file").arg(QString::fromLatin1(name));
            return {};
        }
        s.data = bin.mid(int(at), int(length));
        out.insert(name, s);
    }
    return out;
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void importEditSaveReopen_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::newRow("English") << false;
        QTest::newRow("Chinese") << true;
    }

    void importEditSaveReopen()
    {
        QFETCH(bool, chinese);
        // The language is chosen as the program chooses it at start-up.
        QTranslator translator;
        const int previousLanguage = cnOrEn;
        if (chinese) {
            QCOMPARE(Language::choose(&translator, QLocale(QLocale::Chinese, QLocale::China)), 1);
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        struct Restore {
            QTranslator* translator;
            int language;
            ~Restore()
            {
                QCoreApplication::removeTranslator(translator);
                cnOrEn = language;
            }
        } restore{&translator, previousLanguage};

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Five metronome sounds and six kit sounds; each sound's data
        // begins with "RIFF" as a WAV does.
        const QVector<Fixtures::FixtureSound> sounds = Fixtures::binSounds(6, 64);
        QByteArray bin = Fixtures::binFile(sounds);
        const Fixtures::BinLayout layout = Fixtures::binLayout(sounds);
        for (int i = 0; i < sounds.size(); ++i)
            bin.replace(int(getU32(bin, int(layout.soun) + 12 + 40 * i + 32)), 4, "RIFF");
        const QString source = QDir(dir.path()).filePath(QStringLiteral("start.bin"));
        const QString saved = QDir(dir.path()).filePath(QStringLiteral("saved.bin"));
        QVERIFY(writeFile(source, bin));
        QString why;
        const QMap<QByteArray, StoredSound> before = soundsOf(bin, &why);
        QVERIFY2(before.size() == 11, qPrintable(why));
        // The fixture's volumes are out of the spin box's range; the saved
        // file keeps them for the kits that are not edited.
        const quint8 oldVolume = getU8(bin, FirstKit + 1 * KitRecord + KitVolume);
        const quint8 newVolume = oldVolume == 77 ? 78 : 77;

        {
            MainWindow1 w;
            ScriptedDialogs dialogs;
            dialogs.answers << QMessageBox::Yes;
            dialogs.fileAnswers << QStringList{source};
            w.ui->btnLoadFile->click();
            QCOMPARE(w.rvkdFile.size(), 1);
            QCOMPARE(w.waveLoadKitAttrList.size(), 6);
            QCOMPARE(w.clickList.size(), 5);

            // Kit 2, typed into the kit number field, on the kit settings
            // view; its volume changes.
            w.ui->kitNumber->selectAll();
            QTest::keyClicks(w.ui->kitNumber, QStringLiteral("2"));
            QCOMPARE(w.ui->kitNameLineEdit->text(), QStringLiteral("Kit2"));
            w.ui->btnSoundKit->click();
            QCOMPARE(w.ui->left_stackedWidget->currentIndex(), 2);
            QVERIFY(w.ui->kitVolumeSpinBox->maximum() >= newVolume);
            w.ui->kitVolumeSpinBox->setValue(newVolume);
            QCOMPARE(w.ui->kitVolumeSpinBox->value(), int(newVolume));

            // Save everything to a new BIN.
            dialogs.messages.clear();
            dialogs.fileAnswers << QStringList{saved};
            QVERIFY(QMetaObject::invokeMethod(&w, "on_actionExport_All_triggered"));
            QVERIFY2(!dialogs.messages.isEmpty(), "the save shows no message");
            const QString savedTitle = chinese ? QCoreApplication::translate("MainWindow1", "successfully saved.")
                                               : QStringLiteral("successfully saved.");
            QCOMPARE(dialogs.messages.last().title, savedTitle);
            if (chinese)
                QVERIFY(savedTitle != QStringLiteral("successfully saved."));
        }

        // The saved file: the edit at its offset, the other kits' volumes
        // as they were, every sound with its number, lock and bytes.
        const QByteArray out = fileBytes(saved);
        QVERIFY(out.size() > FirstKit + 100 * KitRecord);
        QCOMPARE(out.mid(0, 4), bin.mid(0, 4));
        QCOMPARE(getU8(out, FirstKit + 1 * KitRecord + KitVolume), newVolume);
        for (int k : {0, 2, 99})
            QCOMPARE(getU8(out, FirstKit + k * KitRecord + KitVolume), getU8(bin, FirstKit + k * KitRecord + KitVolume));
        QCOMPARE(out.mid(FirstKit + 1 * KitRecord, 4), QByteArray("Kit2"));
        const QMap<QByteArray, StoredSound> after = soundsOf(out, &why);
        QVERIFY2(!after.isEmpty(), qPrintable(why));
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const StoredSound& s = after.value(it.key());
            QVERIFY2(s.number == it->number, it.key().constData());
            QVERIFY2(s.lock == it->lock, it.key().constData());
            QVERIFY2(s.data == it->data, it.key().constData());
        }

        // Reopened in a new window: the kit shows the new volume.
        MainWindow1 again;
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        dialogs.fileAnswers << QStringList{saved};
        again.ui->btnLoadFile->click();
        QCOMPARE(again.rvkdFile.size(), 1);
        QCOMPARE(again.rvkdFile.at(0).file, saved);
        QCOMPARE(again.kitAttrList.at(1).kit_volume, newVolume);
        QCOMPARE(again.kitAttrList.at(1).kit_name, QStringLiteral("Kit2"));
        QCOMPARE(again.kitAttrList.at(0).kit_name, QStringLiteral("Kit1"));
        QCOMPARE(again.waveLoadKitAttrList.size(), 6);
        QCOMPARE(again.clickList.size(), 5);
        again.ui->kitNumber->selectAll();
        QTest::keyClicks(again.ui->kitNumber, QStringLiteral("2"));
        again.ui->btnSoundKit->click();
        QCOMPARE(again.ui->kitVolumeSpinBox->value(), int(newVolume));
    }
};

ZQE_APP_TEST(TestEndToEnd);

#include "tst_endtoend.moc"
