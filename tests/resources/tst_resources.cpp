// The resource collection "res" of one program: every picture at its name,
// size and format, the pictures of the other program absent, the Chinese
// and English translations, and the Windows icon files in the tree.
#include "qmfile.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QResource>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

namespace {

// Chooses which program's collection every test checks. Table rows, counts and expected texts
// below branch on it.
const bool mac = ZQE_FLAVOUR_MAC;

// Which collection a picture belongs to: both programs, or only the Windows or only the macOS one.
enum Owner { Both, WinOnly, MacOnly };

// One picture as the tests expect it: its name under :/images, its pixel size, whether it is a
// 24-bit Windows bitmap (true) or an RGBA PNG, and the collection that owns it.
struct PictureRow {
    const char* name;
    int width;
    int height;
    bool bitmap;
    Owner owner;
};

// Every picture of both collections.
const PictureRow pictureTable[] = {
    {"1.png", 274, 152, false, Both},
    {"2.png", 274, 152, false, Both},
    {"3.png", 274, 152, false, Both},
    {"4.png", 274, 152, false, Both},
    {"5.png", 274, 152, false, Both},
    {"6.png", 274, 152, false, Both},
    {"7.png", 274, 152, false, Both},
    {"8.png", 274, 152, false, Both},
    {"9.png", 274, 152, false, Both},
    {"T1.png", 175, 115, false, Both},
    {"T2.png", 175, 115, false, Both},
    {"T3.png", 175, 115, false, Both},
    {"T4.png", 175, 115, false, Both},
    {"T5.png", 175, 115, false, Both},
    {"T6.png", 175, 115, false, Both},
    {"T7.png", 175, 115, false, Both},
    {"T8.png", 175, 115, false, Both},
    {"fs1.png", 175, 115, false, Both},
    {"FS2.png", 175, 115, false, Both},
    {"step (1).png", 225, 145, false, Both},
    {"step (2).png", 225, 145, false, Both},
    {"step (3).png", 225, 145, false, Both},
    {"step (4).png", 225, 145, false, Both},
    {"step (5).png", 225, 145, false, Both},
    {"step (6).png", 225, 145, false, Both},
    {"step (7).png", 225, 145, false, Both},
    {"step (8).png", 225, 145, false, Both},
    {"step (9).png", 225, 145, false, Both},
    {"step (10).png", 225, 145, false, Both},
    {"step (11).png", 225, 145, false, Both},
    {"step (12).png", 225, 145, false, Both},
    {"step (13).png", 225, 145, false, Both},
    {"step (14).png", 225, 145, false, Both},
    {"step (15).png", 225, 145, false, Both},
    {"step (16).png", 225, 145, false, Both},
    {"step (17).png", 225, 145, false, Both},
    {"step (18).png", 225, 145, false, Both},
    {"step (19).png", 225, 145, false, Both},
    {"step (20).png", 225, 145, false, Both},
    {"rename1.png", 32, 34, false, Both},
    {"copy.png", 30, 30, false, Both},
    {"last.png", 16, 20, false, Both},
    {"next.png", 16, 20, false, Both},
    {"clear2.png", 28, 26, false, Both},
    {"importFile.png", 26, 28, false, Both},
    {"save1.png", 28, 28, false, Both},
    {"sure1.png", 38, 38, false, Both},
    {"createSound1.png", 24, 18, false, Both},
    {"waveImport1.png", 22, 19, false, Both},
    {"del.png", 200, 200, false, Both},
    {"kitUp1.png", 24, 18, false, Both},
    {"kitDown1.png", 24, 18, false, Both},
    {"import_wave.png", 200, 200, false, Both},
    {"export_wave.png", 200, 200, false, Both},
    {"clear1.png", 200, 200, false, Both},
    {"file.png", 200, 200, false, Both},
    {"stop.png", 29, 30, false, Both},
    {"loop.png", 33, 28, false, Both},
    {"volume1.png", 22, 20, false, Both},
    {"play.png", 29, 30, false, Both},
    {"suspend.png", 30, 30, false, Both},
    {"blue_loop.png", 200, 200, false, Both},
    {"lock.png", 200, 200, false, Both},
    {"song16x16_2.png", 16, 16, false, Both},
    {"createSound2.png", 24, 18, false, Both},
    {"waveImport2.png", 22, 19, false, Both},
    {"del2.png", 200, 200, false, Both},
    {"kitUp2.png", 24, 18, false, Both},
    {"kitDown2.png", 24, 18, false, Both},
    {"import_wave2.png", 200, 200, false, Both},
    {"export_wave2.png", 200, 200, false, Both},
    {"lock2.png", 200, 200, false, Both},
    {"song16x16.png", 16, 16, false, Both},
    // Spare pictures: part of the collection, used by no code.
    {"unlock.png", 200, 200, false, Both},
    {"kitdown.png", 24, 18, false, Both},
    {"kitup.png", 24, 18, false, Both},
    {"kit_down.png", 24, 18, false, Both},
    {"kit_up.png", 24, 18, false, Both},
    {"close.png", 32, 32, false, Both},
    {"clearAll1.png", 28, 26, false, Both},
    {"clear.png", 200, 200, false, Both},
    {"clearPad.png", 28, 26, false, Both},
    {"open.png", 200, 200, false, Both},
    {"down.png", 16, 16, false, Both},
    {"up.png", 16, 16, false, Both},
    {"padGroup.png", 32, 32, false, Both},
    {"star.png", 32, 32, false, Both},
    {"folder.png", 200, 200, false, Both},
    {"moveUp.png", 24, 18, false, Both},
    {"del1.png", 200, 200, false, Both},
    {"volume.png", 22, 20, false, Both},
    {"Trig1.png", 175, 115, false, WinOnly},
    {"Zeltor1.bmp", 179, 67, true, WinOnly},
    {"Zeltor2.bmp", 179, 67, true, WinOnly},
    {"zeltor1.bmp", 179, 67, true, MacOnly},
    {"zeltor2.bmp", 179, 67, true, MacOnly},
    {"zeltor3.bmp", 179, 67, true, MacOnly},
    {"sun.png", 56, 56, false, MacOnly},
    {"sun2.png", 56, 56, false, MacOnly},
    {"moon.png", 64, 64, false, MacOnly},
    {"moon2.png", 64, 64, false, MacOnly},
};

// True when the picture should exist in this build's collection. On Windows (mac false), WinOnly
// gives false == false, which is true, and MacOnly gives true == false, which is false. On macOS
// both results swap.
bool ownedHere(Owner o)
{
    return o == Both || (o == MacOnly) == mac;
}

// Builds the resource path. For example, "step (1).png" becomes ":/images/step (1).png", with
// blanks and parentheses kept as they are.
QString imagePath(const char* name)
{
    return QStringLiteral(":/images/") + QString::fromUtf8(name);
}

// Returns an empty array when the file cannot be opened, so callers treat empty as missing. An
// existing empty file looks the same.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Little-endian readers for the bitmap and icon headers. They do no bounds checks, so each caller
// first compares the size against the last offset it reads.
quint32 le32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + at));
}

quint16 le16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData() + at));
}

// Big-endian reader for the PNG IHDR width and height at offsets 16 and 20.
quint32 be32(const QByteArray& b, int at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + at));
}

// An empty file is reported here, because parseQm would only complain about the magic number.
// After a parse error, qm holds what was read so far, so callers test error rather than the
// returned value.
QmFile loadQm(const QString& path, QString* error)
{
    QmFile qm;
    const QByteArray bytes = readAll(path);
    if (bytes.isEmpty()) {
        *error = path + QStringLiteral(" is missing or empty");
        return qm;
    }
    parseQm(bytes, &qm, error);
    return qm;
}

// One <message> of a .ts file, with its context name taken from the enclosing context's <name>.
struct TsMessage {
    QString context;
    QString source;
    QString translation;
    QString type; // "" for a finished message, else "unfinished", "vanished", "obsolete"
};

// Texts written between the tags of a .ts element; <byte value="xd"/>
// stands for a control character.
QString tsText(QXmlStreamReader& xml)
{
    QString text;
    // Collects text until the end tag of the element whose start tag the caller has just read. End
    // tags of <byte> do not stop the loop.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::Characters) {
            text += xml.text();
        } else if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("byte")) {
            bool ok = false;
            // The first character of the value is dropped and the rest is read as hex. For
            // example, "xd" leaves "d", which is 13, a carriage return. A value that does not
            // parse adds nothing.
            const uint code = xml.attributes().value(QLatin1String("value")).toString().mid(1).toUInt(&ok, 16);
            if (ok)
                text += QChar(code);
        } else if (t == QXmlStreamReader::EndElement && xml.name() != QLatin1String("byte")) {
            break;
        }
    }
    return text;
}

// Walks start elements in document order. A <name> sets the context for the messages that follow,
// <message> starts a new record, <source> fills it in, and <translation> completes it and appends
// it. A message with no translation element is therefore never added. A missing type attribute
// reads as an empty string, the mark of a finished message.
bool readTs(const QString& path, QVector<TsMessage>* out, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(" cannot be opened");
        return false;
    }
    QXmlStreamReader xml(&f);
    QString context;
    TsMessage m;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            // Only the context's <name> is read this way; a message has no <name> element of its
            // own.
            context = tsText(xml);
        } else if (xml.name() == QLatin1String("message")) {
            m = TsMessage();
            m.context = context;
        } else if (xml.name() == QLatin1String("source")) {
            m.source = tsText(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            m.type = xml.attributes().value(QLatin1String("type")).toString();
            m.translation = tsText(xml);
            out->append(m);
        }
    }
    // An XML error ends the loop early, and the messages appended before it stay in out.
    if (xml.hasError()) {
        *error = path + QStringLiteral(": ") + xml.errorString();
        return false;
    }
    return true;
}

// A source text of messages.txt: \\n, \\r, \\t and \\\\ escapes.
QString unescape(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash as the last character is kept as it is. Any other escape letter yields the
        // letter itself, so two backslashes give one. For example, backslash-n inside "Pad \n
        // Settings" becomes a line feed.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar e = text.at(++i);
        if (e == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (e == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (e == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else
            out += e;
    }
    return out;
}

// translate takes the source as UTF-8 bytes, so the text is encoded first. src is a named local so
// that its constData pointer stays valid for the whole call.
QString translated(const char* context, const QString& source)
{
    const QByteArray src = source.toUtf8();
    return QCoreApplication::translate(context, src.constData());
}

} // namespace

// Each _data slot fills a table whose rows then run the slot of the same name without the suffix.
// Tests that install a translator remove it again before comparing results.
class TestResources : public QObject {
    Q_OBJECT

private slots:
    // The collection is registered by its static initialiser: nothing in
    // this test calls Q_INIT_RESOURCE.
    void collectionIsRegisteredAtStart()
    {
        // These paths are checked with no explicit resource initialisation, so they only pass if
        // the collection registered itself when the program started.
        QVERIFY2(QFile::exists(QStringLiteral(":/cn.qm")), "no :/cn.qm");
        QVERIFY2(QFile::exists(QStringLiteral(":/en.qm")), "no :/en.qm");
        QVERIFY2(QFileInfo(QStringLiteral(":/images")).isDir(), "no :/images/");
    }

    // One row per table entry, tagged by file name. present is false for pictures owned only by
    // the other program.
    void picture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bitmap");
        QTest::addColumn<bool>("present");
        for (const PictureRow& r : pictureTable)
            QTest::newRow(r.name) << imagePath(r.name) << r.width << r.height << r.bitmap << ownedHere(r.owner);
    }

    void picture()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, bitmap);
        QFETCH(bool, present);
        // A picture of the other program must be absent, and nothing else is checked for it.
        if (!present) {
            QVERIFY2(!QFile::exists(path), qPrintable(path + QStringLiteral(" belongs to the other program")));
            return;
        }
        const QByteArray bytes = readAll(path);
        QVERIFY2(!bytes.isEmpty(), qPrintable(path + QStringLiteral(" is missing")));
        // Bitmap header fields: the file size at offset 2 must equal the byte count, then width at
        // 18, height at 22, 24 bits per pixel at 28 and compression 0 (none) at 30. Requiring at
        // least 54 bytes keeps every read inside the header.
        if (bitmap) {
            // Uncompressed 24-bit Windows bitmap of 36236 bytes.
            QVERIFY2(bytes.size() >= 54 && bytes.startsWith("BM"), "not a Windows bitmap");
            QCOMPARE(bytes.size(), 36236);
            QCOMPARE(le32(bytes, 2), quint32(bytes.size()));
            QCOMPARE(int(le32(bytes, 18)), width);
            QCOMPARE(int(le32(bytes, 22)), height);
            QCOMPARE(le16(bytes, 28), quint16(24));
            QCOMPARE(le32(bytes, 30), quint32(0));
        } else {
            // PNG, 8 bits per channel, colour type 6 (RGBA).
            QVERIFY2(bytes.size() > 33 && bytes.startsWith("\x89PNG\r\n\x1a\n") && bytes.mid(12, 4) == "IHDR",
                     "not a PNG file");
            // IHDR follows the 8-byte signature and a 4-byte chunk length. That puts width and
            // height at 16 and 20, bit depth at 24 and colour type at 25, all covered by the size
            // check above.
            QCOMPARE(int(be32(bytes, 16)), width);
            QCOMPARE(int(be32(bytes, 20)), height);
            QCOMPARE(int(quint8(bytes[24])), 8);
            QCOMPARE(int(quint8(bytes[25])), 6);
        }
        // Decoding through QImage also checks the pixel data. A bitmap must have no alpha channel,
        // and an RGBA PNG must have one.
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(" does not load")));
        QCOMPARE(image.size(), QSize(width, height));
        QCOMPARE(image.hasAlphaChannel(), !bitmap);
        // rcc stores the bitmaps zlib-compressed and the PNG files as they are.
        const QResource res(path);
        // Reading the compression through QResource confirms how the collection stores each file,
        // not just that the path resolves.
        QVERIFY(res.isValid());
        QCOMPARE(res.compressionAlgorithm(),
                 bitmap ? QResource::Compression::ZlibCompression : QResource::Compression::NoCompression);
    }

    // Lists everything under :/images, directories included, so a stray subfolder counts as extra.
    // The table holds 91 shared pictures, 3 Windows-only and 7 macOS-only, which gives 94 or 98.
    void collectionHoldsExactlyTheTable()
    {
        QSet<QString> expected;
        for (const PictureRow& r : pictureTable) {
            if (ownedHere(r.owner))
                expected.insert(QString::fromUtf8(r.name));
        }
        QSet<QString> found;
        QDirIterator it(QStringLiteral(":/images"), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            found.insert(it.fileName());
        }
        QCOMPARE(found.size(), mac ? 98 : 94);
        // Set differences name each extra or missing file. Sorting keeps the failure text in a
        // fixed order, since QSet has none.
        QStringList extra = (found - expected).values();
        QStringList missing = (expected - found).values();
        extra.sort();
        missing.sort();
        QVERIFY2(extra.isEmpty() && missing.isEmpty(),
                 qPrintable(QStringLiteral("extra: ") + extra.join(QLatin1Char(' ')) + QStringLiteral("; missing: ")
                            + missing.join(QLatin1Char(' '))));
        // With the two translation files the collection has 96 or 100 entries.
        QCOMPARE(found.size() + 2, mac ? 100 : 96);
    }

    // Each existing name is paired with near variants that must be absent: without the blank,
    // without the parentheses, or in a different letter case.
    void namesKeepCaseBlanksAndParentheses()
    {
        QVERIFY(!QImage(QStringLiteral(":/images/step (1).png")).isNull());
        QVERIFY(!QImage(QStringLiteral(":/images/step (12).png")).isNull());
        QVERIFY(!QFile::exists(QStringLiteral(":/images/step(1).png")));
        QVERIFY(!QFile::exists(QStringLiteral(":/images/step 1.png")));
        QVERIFY(QFile::exists(QStringLiteral(":/images/fs1.png")));
        QVERIFY(!QFile::exists(QStringLiteral(":/images/FS1.png")));
        QVERIFY(QFile::exists(QStringLiteral(":/images/FS2.png")));
        QVERIFY(!QFile::exists(QStringLiteral(":/images/fs2.png")));
        QVERIFY(!QFile::exists(QStringLiteral(":/images/Song16x16.png")));
    }

    void macSparePicturesAreSmall()
    {
        // QSKIP ends the slot here and reports it as skipped in Windows builds.
        if (!mac)
            QSKIP("only the macOS collection has these pictures");
        // Only these four macOS-only pictures get a size window; readAll returns 0 bytes for a
        // missing file, which fails the lower bound.
        for (const char* name : {"sun.png", "sun2.png", "moon.png", "moon2.png"}) {
            const int size = readAll(imagePath(name)).size();
            QVERIFY2(size >= 2048 && size <= 4096, qPrintable(QStringLiteral("%1: %2 bytes").arg(name).arg(size)));
        }
    }

    void englishFileIsMagicOnly()
    {
        // The English file must be exactly the 16 magic bytes with no sections. It therefore
        // loads, yet holds nothing, and every lookup returns its source text.
        QCOMPARE(readAll(QStringLiteral(":/en.qm")), qmMagic());
        QTranslator en;
        QVERIFY(en.load(QStringLiteral(":/en.qm")));
        // isEmpty confirms the loaded file carries no messages at all, not just none for the texts
        // looked up below.
        QVERIFY(en.isEmpty());
        // Qt reports an empty translator as not installed; it translates
        // nothing either way.
        QCoreApplication::installTranslator(&en);
        QCOMPARE(QCoreApplication::translate("MainWindow1", "DEL "), QStringLiteral("DEL "));
        QCOMPARE(QCoreApplication::translate("MainWindow1", "Preset \n Sounds"), QStringLiteral("Preset \n Sounds"));
        QCOMPARE(QCoreApplication::translate("MainWindow1", "Kit List"), QStringLiteral("Kit List"));
        QCoreApplication::removeTranslator(&en);
    }

    void chineseFileLayout()
    {
        QString error;
        // The section tag order is compared exactly, so any extra section, such as numerus rules
        // or dependencies, fails.
        const QmFile qm = loadQm(QStringLiteral(":/cn.qm"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Windows: language, hash table, messages. macOS: no language section.
        QVector<quint8> tags;
        for (const QmSection& s : qm.sections)
            tags << s.tag;
        const QVector<quint8> expected = mac ? QVector<quint8>{QmTagHashes, QmTagMessages}
                                             : QVector<quint8>{QmTagLanguage, QmTagHashes, QmTagMessages};
        QCOMPARE(tags, expected);
        // In the Windows file the first section is the language section, and it must hold exactly
        // these locale bytes.
        if (!mac)
            QCOMPARE(qm.sections.first().data, QByteArray("zh_CN"));
        // The number of 8-byte hash entries must equal the number of parsed messages.
        QCOMPARE(qm.hashEntries, qm.messages.size());
        QStringList wrong;
        for (const QmMessage& m : qm.messages) {
            // A null translation also sets translationCount to 1, so it passes here. Two
            // translation fields in one message do not.
            if (m.context.isEmpty() || m.source.isEmpty() || m.translationCount != 1 || !m.comment.isEmpty())
                wrong << QString::fromUtf8(m.context + '/' + m.source);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("messages without context, source or one translation, "
                                                            "or with a comment: ")
                                             + wrong.join(QStringLiteral(", "))));
    }

    // "ON" and "OFF" have messages whose translation is empty, so the
    // English text shows.
    void onOffMessagesExistUntranslated()
    {
        QString error;
        const QmFile qm = loadQm(QStringLiteral(":/cn.qm"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const char* text : {"ON", "OFF"}) {
            bool seen = false;
            for (const QmMessage& m : qm.messages) {
                // Only MainWindow1 messages are checked. A null translation leaves translation as
                // an empty QString, so both the empty form and the null form pass.
                if (m.context == "MainWindow1" && m.source == text) {
                    seen = true;
                    QVERIFY2(m.translation.isEmpty(), text);
                }
            }
            QVERIFY2(seen, qPrintable(QStringLiteral("no message for ") + QLatin1String(text)));
        }
    }

    // The play button's shortcut "Space" must stay the space bar, and the
    // stop button's Chinese text has no message either.
    void noMessageForSpaceOrStop()
    {
        QString error;
        const QmFile qm = loadQm(QStringLiteral(":/cn.qm"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QmMessage& m : qm.messages) {
            // Sources are compared across every context, not only MainWindow1.
            QVERIFY2(m.source != "Space", "a message for \"Space\"");
            QVERIFY2(m.source != QStringLiteral("停止").toUtf8(), "a message for the stop button's text");
        }
    }

    // Each row gives a context, a source text and what translate must return. Rows where the
    // expected text equals the source expect no match, so exact letters, blanks and line breaks
    // are part of the key. For example, "Pad \n Settings" without a trailing blank is translated
    // on macOS but not on Windows, and the form with the blank is translated only on Windows.
    void chineseTexts_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("shown");
        const QString mw = QStringLiteral("MainWindow1");
        auto row = [&](const char* tag, const QString& ctx, const QString& src, const QString& shown) {
            QTest::newRow(tag) << ctx << src << shown;
        };
        row("preset sounds", mw, QStringLiteral("Preset \n Sounds"), QStringLiteral("预设\n音色"));
        if (mac) {
            row("pad settings", mw, QStringLiteral("Pad \n Settings"), QStringLiteral("打击垫\n配置"));
            row("pad settings, one blank more", mw, QStringLiteral("Pad \n Settings "),
                QStringLiteral("Pad \n Settings "));
            row("new sound group", mw, QStringLiteral("Create A New Sound Group"), QStringLiteral("新建音色组"));
            row("link group", mw, QStringLiteral("Link Group:"), QStringLiteral("联动组："));
        } else {
            row("pad settings", mw, QStringLiteral("Pad \n Settings "), QStringLiteral("打击垫\n设置"));
            row("pad settings, one blank less", mw, QStringLiteral("Pad \n Settings"),
                QStringLiteral("Pad \n Settings"));
        }
        row("kit chain", mw, QStringLiteral("Kit \n Chain"), QStringLiteral("音色\n组链"));
        // "\r\n" and "\n" make different keys, and only the first is translated.
        row("kit chain function", mw, QStringLiteral("KIT CHIAN \r\nFUNCTION"), QStringLiteral("音色组\n链功能"));
        row("kit chain function, plain line break", mw, QStringLiteral("KIT CHIAN \nFUNCTION"),
            QStringLiteral("KIT CHIAN \nFUNCTION"));
        row("del", mw, QStringLiteral("DEL "), QStringLiteral("删除"));
        // "DEL" (the sound list's delete button) has a message of its own;
        // the lookup still needs the exact letters.
        row("del without blank", mw, QStringLiteral("DEL"), QStringLiteral("删除"));
        row("del in lower case", mw, QStringLiteral("del "), QStringLiteral("del "));
        row("kit list", mw, QStringLiteral("Kit List"), QStringLiteral("kitList"));
        row("kit number range", mw, QStringLiteral("The range of kit number is 1~100."),
            QStringLiteral("鼓组序号范围是1~100."));
        row("wrong data, full-width colon", mw, QStringLiteral("Wrong data in file："),
            QStringLiteral("文件数据错误:"));
        row("wrong data, plain colon", mw, QStringLiteral("Wrong data in file:"),
            QStringLiteral("Wrong data in file:"));
        row("about tonvale", mw, QStringLiteral("About Tonvale Editor"), QStringLiteral("关于Tonvale Editor"));
        row("about zeltor", mw, QStringLiteral("About Zeltor QMX Editor"), QStringLiteral("关于Zeltor QMX Editor"));
        row("on", mw, QStringLiteral("ON"), QStringLiteral("ON"));
        row("off", mw, QStringLiteral("OFF"), QStringLiteral("OFF"));
        row("space shortcut", mw, QStringLiteral("Space"), QStringLiteral("Space"));
        row("stop in Chinese", mw, QStringLiteral("停止"), QStringLiteral("停止"));
        // The same source under another context is not translated, because lookups match context
        // and source together.
        row("other context", QStringLiteral("SelectKitNo"), QStringLiteral("DEL "), QStringLiteral("DEL "));
        // Texts read back as values.
        for (const char* v : {"Poly", "Mono", "Center", "Phone", "Master&Phone", "Type1", "Type2", "L16", "L1",
                              "R1", "R16", "/"})
            row(v, mw, QString::fromUtf8(v), QString::fromUtf8(v));
    }

    // Loads a fresh translator for each row, installs it for the one lookup only, and removes it
    // before comparing, so later rows start without it.
    void chineseTexts()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, shown);
        QTranslator cn;
        QVERIFY(cn.load(QStringLiteral(":/cn.qm")));
        QVERIFY(QCoreApplication::installTranslator(&cn));
        // ctx and src hold the UTF-8 bytes that translate reads, and they stay alive for the call.
        const QByteArray ctx = context.toUtf8();
        const QByteArray src = source.toUtf8();
        const QString got = QCoreApplication::translate(ctx.constData(), src.constData());
        QCoreApplication::removeTranslator(&cn);
        QCOMPARE(got, shown);
    }

    // A few texts of the form and of the context menus as the Chinese
    // program shows them.
    void formTextsInChinese_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("shown");
        const QString mw = QStringLiteral("MainWindow1");
        // The macOS translation writes full-width punctuation.
        const QString colon = mac ? QStringLiteral("：") : QStringLiteral(":");
        auto row = [&](const char* tag, const QString& ctx, const char* src, const QString& shown) {
            QTest::newRow(tag) << ctx << QString::fromUtf8(src) << shown;
        };
        row("import", mw, "IMPORT", QStringLiteral("导入"));
        row("save", mw, "SAVE", QStringLiteral("保存"));
        row("kit copy tool tip", mw, "Kit Copy", QStringLiteral("复制音色组"));
        // "Kit Copy" is expected in two contexts with the same translation, and each context needs
        // its own message.
        row("kit copy menu entry", QStringLiteral("LineEdit"), "Kit Copy", QStringLiteral("复制音色组"));
        row("master effect box", mw, "Master Effect:", QStringLiteral("主效果") + colon);
        row("audio box", mw, "Audio:", QStringLiteral("音频") + colon);
        row("lcd/led box", mw, "LCD/LED:", QStringLiteral("LCD/LED") + colon);
        row("hi-hat pedal box, trailing blank", mw, "HH Pedal ", QStringLiteral("踩镲踏板"));
        row("kit tool tip, two lines", mw, "Switch kit Number to the next kit\nand save the current kit settings",
            QStringLiteral("切换到下一个音色组\n并保存当前音色组设置"));
        row("kit chain, rich text", mw, "<html><head/><body><p>KIT CHAIN</p><p>FUNCTION</p></body></html>",
            QStringLiteral("<html><head/><body><p>音色组</p><p>链功能</p></body></html>"));
        row("pedal control", mw, "HiHat-Control-TRIG5/TRIG6", QStringLiteral("踩镲控制-TRIG5/TRIG6"));
        row("mask time", mw, "Mask Time:", QStringLiteral("屏蔽时间") + colon);
        row("led colour", mw, "Orange", QStringLiteral("橙色"));
        row("sound list menu", QStringLiteral("TotalTreeView"), "Delete Sound", QStringLiteral("删除音色"));
        row("sound group menu", QStringLiteral("WaveTreeView1"), "Delete Sound", QStringLiteral("删除音色"));
        // Input names and the global MIDI channel read the same in both
        // languages (empty finished translations).
        for (const char* v : {"PAD1", "PAD9", "TRIG1", "TRIG8", "Trig1", "FS1", "FS2", "Global CH"})
            row(v, mw, v, QString::fromUtf8(v));
        // Source spellings differ between the two .ts files, so each program gets its own rows.
        if (mac) {
            row("backup", mw, "Backup Identifier:", QStringLiteral("备份标识："));
            row("tremolo", mw, "REV_TREMOLO", QStringLiteral("混响+颤音"));
        } else {
            row("backup", mw, "BackUp Identifier:", QStringLiteral("备份标识:"));
            row("new category", mw, "Create A New Category", QStringLiteral("新建分类"));
            row("tremolo", mw, "REV_TREMELO", QStringLiteral("混响+颤音"));
        }
    }

    void formTextsInChinese()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, shown);
        QTranslator cn;
        QVERIFY(cn.load(QStringLiteral(":/cn.qm")));
        QVERIFY(QCoreApplication::installTranslator(&cn));
        const QByteArray ctx = context.toUtf8();
        // Uses the helper so that the source is encoded to UTF-8 the same way as in the tests over
        // the .ts file.
        const QString got = translated(ctx.constData(), source);
        QCoreApplication::removeTranslator(&cn);
        QCOMPARE(got, shown);
    }

    // Every message of the program's .ts file is finished and reaches
    // ":/cn.qm" with its translation. "Space" and "停止" are the exception:
    // lupdate lists them, but they must stay unfinished and empty so that
    // the .qm has no message for them.
    void everyTsMessageFinished()
    {
        // Reads the program's own .ts file from the source tree rather than from the resource
        // collection.
        const QString path = QStringLiteral(ZQE_RESOURCES_DIR "/translations/")
                             + (mac ? QStringLiteral("cn_mac.ts") : QStringLiteral("cn_win.ts"));
        QVector<TsMessage> messages;
        QString error;
        QVERIFY2(readTs(path, &messages, &error), qPrintable(error));
        // Requiring over 200 messages catches a file that was read only in part, as readTs keeps
        // what it read before an error only on failure paths that already return false.
        QVERIFY2(messages.size() > 200, qPrintable(QStringLiteral("only %1 messages").arg(messages.size())));
        QTranslator cn;
        QVERIFY(cn.load(QStringLiteral(":/cn.qm")));
        QVERIFY(QCoreApplication::installTranslator(&cn));
        QStringList wrong;
        for (const TsMessage& m : messages) {
            const QString where = m.context + QLatin1Char('/') + m.source;
            // Only these two MainWindow1 entries may be unfinished, and they must also be empty.
            const bool noMessage = m.context == QLatin1String("MainWindow1")
                                   && (m.source == QLatin1String("Space") || m.source == QStringLiteral("停止"));
            if (noMessage) {
                if (m.type != QLatin1String("unfinished") || !m.translation.isEmpty())
                    wrong << where + QStringLiteral(": must stay unfinished and empty");
                continue;
            }
            // Any other type, such as unfinished, vanished or obsolete, is reported together with
            // that type.
            if (!m.type.isEmpty()) {
                wrong << where + QStringLiteral(": ") + m.type;
                continue;
            }
            const QByteArray ctx = m.context.toUtf8();
            // An empty finished translation leaves the source text on screen, so lookup must
            // return the source. Otherwise it must return the translation.
            const QString shown = m.translation.isEmpty() ? m.source : m.translation;
            if (translated(ctx.constData(), m.source) != shown)
                wrong << where + QStringLiteral(": not in :/cn.qm as ") + shown;
        }
        // Failures are collected over every message and reported together after the translator is
        // removed.
        QCoreApplication::removeTranslator(&cn);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // The messages of the list (tests/resources/messages.txt) are in the
    // program's .ts file, finished, and in ":/cn.qm" with their translation;
    // every context holds at least the number of messages the finished
    // program has. Each message that fails is named in the output.
    void listedMessagesTranslated()
    {
        const QString tsPath = QStringLiteral(ZQE_RESOURCES_DIR "/translations/")
                               + (mac ? QStringLiteral("cn_mac.ts") : QStringLiteral("cn_win.ts"));
        QVector<TsMessage> ts;
        QString error;
        QVERIFY2(readTs(tsPath, &ts, &error), qPrintable(error));
        // Keys join context and source with a NUL character, so context "ab" with source "c" never
        // matches context "a" with source "bc". When a key appears twice, the last message read
        // wins.
        QHash<QString, TsMessage> byKey;
        for (const TsMessage& m : ts)
            byKey.insert(m.context + QChar(0) + m.source, m);

        QFile list(QStringLiteral(ZQE_TESTS_DIR "/resources/messages.txt"));
        QVERIFY2(list.open(QIODevice::ReadOnly | QIODevice::Text), "messages.txt cannot be read");
        const QString program = mac ? QStringLiteral("mac") : QStringLiteral("win");
        QTranslator cn;
        QVERIFY(cn.load(QStringLiteral(":/cn.qm")));
        QVERIFY(QCoreApplication::installTranslator(&cn));
        QStringList wrong;
        int listed = 0;
        int lineNo = 0;
        while (!list.atEnd()) {
            // Text mode turns CRLF into LF, so removing the line feed leaves the fields without
            // line ends.
            const QString line = QString::fromUtf8(list.readLine()).remove(QLatin1Char('\n'));
            ++lineNo;
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // A valid line has four tab-separated fields: the status, which must be "ready", the
            // program (both, win or mac), the context, and the escaped source text. A malformed
            // line is recorded, and the loop goes on.
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() != 4 || f[0] != QLatin1String("ready")
                || (f[1] != QLatin1String("both") && f[1] != QLatin1String("win") && f[1] != QLatin1String("mac"))) {
                wrong << QStringLiteral("messages.txt line %1 is malformed").arg(lineNo);
                continue;
            }
            // Rows for the other program are skipped and not counted in listed.
            if (f[1] != QLatin1String("both") && f[1] != program)
                continue;
            ++listed;
            const QString source = unescape(f[3]);
            // where shows the source as written in the list, escapes included, so each failure
            // stays on one output line.
            const QString where = f[2] + QLatin1Char('/') + QLatin1Char('"') + f[3] + QLatin1Char('"');
            // The lookup uses the unescaped source, because the .ts reader returns real line
            // breaks and tabs.
            const auto it = byKey.constFind(f[2] + QChar(0) + source);
            if (it == byKey.cend()) {
                wrong << where + QStringLiteral(": not in the .ts file");
                continue;
            }
            if (!it->type.isEmpty()) {
                wrong << where + QStringLiteral(": ") + it->type;
                continue;
            }
            const QByteArray ctx = f[2].toUtf8();
            // The same rule as for the .ts check: an empty finished translation must come back as
            // the source text.
            const QString shown = it->translation.isEmpty() ? source : it->translation;
            if (translated(ctx.constData(), source) != shown)
                wrong << where + QStringLiteral(": not in :/cn.qm as ") + shown;
        }
        QCoreApplication::removeTranslator(&cn);
        // More than 300 rows must apply to this program. The second check then lists every failing
        // row on its own line.
        QVERIFY2(listed > 300, qPrintable(QStringLiteral("only %1 messages listed").arg(listed)));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n"))));

        // The floor of each context: the message counts of the finished
        // program's translation.
        const QmFile qm = loadQm(QStringLiteral(":/cn.qm"), &error);
        // error is still empty here, because the earlier readTs check passed, so any text in it
        // now comes from loadQm.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Messages are counted per context straight from the .qm records, so messages with empty
        // translations count too.
        QMap<QString, int> counts;
        for (const QmMessage& m : qm.messages)
            ++counts[QString::fromUtf8(m.context)];
        QMap<QString, int> floor{
            {QStringLiteral("MainWindow1"), mac ? 322 : 331},
            {QStringLiteral("SelectKitNo"), 10},
            {QStringLiteral("UsbUpdate"), 6},
            {QStringLiteral("CustomDialog"), 4},
            {QStringLiteral("DeviceDetector"), 4},
            {QStringLiteral("CopyKitFunc"), 3},
            {QStringLiteral("CopyPadFunc"), 3},
            {QStringLiteral("TotalTreeView"), 2},
            {QStringLiteral("LineEdit"), 1},
            {QStringLiteral("WaveTreeView1"), 1},
        };
        // ImportTip is expected only in the Windows translation.
        if (!mac)
            floor.insert(QStringLiteral("ImportTip"), 3);
        QStringList below;
        for (auto it = floor.cbegin(); it != floor.cend(); ++it) {
            // A context missing from the .qm reads as 0 and so falls below its floor.
            if (counts.value(it.key()) < it.value())
                below << QStringLiteral("%1: %2 of %3").arg(it.key()).arg(counts.value(it.key())).arg(it.value());
        }
        QVERIFY2(below.isEmpty(), qPrintable(below.join(QStringLiteral("; "))));

    }

    void windowsIconFile()
    {
        if (mac)
            QSKIP("the macOS program has no icon of its own");
        const QByteArray ico = readAll(QStringLiteral(ZQE_RESOURCES_DIR "/win/zeltor.ico"));
        QVERIFY2(!ico.isEmpty(), "resources/win/zeltor.ico is missing");
        // One 128 x 128 image of 32-bit colour with its 1-bit mask:
        // 40 + 128 * 128 * 4 + 128 * 16 = 67624 bytes of icon data.
        QCOMPARE(ico.size(), 6 + 16 + 67624);
        // Icon file header: reserved 0, then type 1 (icon), then a count of one image.
        QCOMPARE(le16(ico, 0), quint16(0));
        QCOMPARE(le16(ico, 2), quint16(1));
        QCOMPARE(le16(ico, 4), quint16(1));
        // The directory entry starts at offset 6. It holds width and height bytes of 128, the bit
        // count at 12, the image data size at 14, and its offset at 18. That offset is 22 because
        // the data follows the 6-byte header and one 16-byte entry.
        QCOMPARE(int(quint8(ico[6])), 128);
        QCOMPARE(int(quint8(ico[7])), 128);
        QCOMPARE(le16(ico, 12), quint16(32));
        QCOMPARE(le32(ico, 14), quint32(67624));
        QCOMPARE(le32(ico, 18), quint32(22));
        // The image data opens with a 40-byte BITMAPINFOHEADER at offset 22. Width 128 sits at 26
        // and 32 bits per pixel at 36. The height at 30 is 256 because it counts the colour image
        // and its mask together.
        QCOMPARE(le32(ico, 22), quint32(40));
        QCOMPARE(le32(ico, 26), quint32(128));
        QCOMPARE(le32(ico, 30), quint32(256));
        QCOMPARE(le16(ico, 36), quint16(32));
        // The decode is tried only when an image plugin can read .ico files. The byte checks above
        // run either way.
        if (QImageReader::supportedImageFormats().contains("ico")) {
            const QImage image(QStringLiteral(ZQE_RESOURCES_DIR "/win/zeltor.ico"), "ico");
            QCOMPARE(image.size(), QSize(128, 128));
        }
        // Each line must appear verbatim somewhere in the resource script. Order and surrounding
        // text are not checked.
        QFile rc(QStringLiteral(ZQE_RESOURCES_DIR "/win/zeltor_qmx_editor.rc"));
        QVERIFY2(rc.open(QIODevice::ReadOnly), "resources/win/zeltor_qmx_editor.rc is missing");
        const QByteArray script = rc.readAll();
        for (const char* line : {"IDI_ICON1 ICON \"zeltor.ico\"", "FILEVERSION 0,0,0,0", "PRODUCTVERSION 0,0,0,0",
                                 "BLOCK \"040904b0\"", "VALUE \"FileVersion\", \"0.0.0.0\\0\"",
                                 "VALUE \"ProductVersion\", \"0.0.0.0\\0\"",
                                 "VALUE \"OriginalFilename\", \"Zeltor_QMX_Editor.exe\\0\"",
                                 "VALUE \"ProductName\", \"Zeltor_QMX_Editor\\0\"",
                                 "VALUE \"Translation\", 0x409, 1200"})
            QVERIFY2(script.contains(line), line);
    }
};

// Creates the application object before the slots run, which QCoreApplication::translate and
// installTranslator rely on.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
