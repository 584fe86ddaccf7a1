// The bytes of a BIN, a kit INI and a global INI saved from one rich
// document: every byte is pinned by a digest.
#include "app/mainwindow1.h"
#include "model/kitfilewriter.h"
#include "tests/model/documentfixture.h"
#include "ui_mainwindow1.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

// One window is shared by all three tests. Each test loads the same fixture document into it,
// builds one kind of file in the window's chunk object, and writes that file into memory. It then
// pins the size and SHA-256 digest of the bytes, and a digest of the document state the build
// leaves behind.
class TestSaveBytes : public QObject
{
    Q_OBJECT

    MainWindow1* w = nullptr;
    // Holds the fixture's files for the whole run. Its path goes both to the fixture builders and
    // to saveStateDigest, so both tests and digests depend on the same folder.
    QTemporaryDir dir;

    void showPage(const Fixtures::RichPage& page);
    // Gives the lower-case hex of SHA-256, so a failed QCOMPARE prints both digests as readable
    // text instead of raw bytes.
    static QString digest(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void richBin();
    void richKitIni();
    void richGlobalIni();
};

void TestSaveBytes::initTestCase()
{
    QVERIFY(dir.isValid());
    // Made once and deleted in cleanupTestCase. Because later tests reuse state left by earlier
    // ones, each test first calls initFileChunk on the shared chunk object.
    w = new MainWindow1;
}

void TestSaveBytes::cleanupTestCase()
{
    delete w;
}

void TestSaveBytes::showPage(const Fixtures::RichPage& page)
{
    // Copies every text of the fixture's page into the window's widgets, and the backup flag into
    // the window, so the build reads the same page on each run.
    Ui_MainWindow1* ui = w->ui;
    const KitModel::GlobalPageTexts& g = page.global;
    ui->version->setText(page.versionText);
    ui->clickInterval->setText(g.clickInterval);
    ui->clickPan->setText(g.clickPan);
    ui->clickVolume->setText(g.clickVolume);
    ui->clickOutput->setText(g.clickOutput);
    ui->audioVolume->setText(g.audioVolume);
    ui->btAudioVolume->setText(g.btAudioVolume);
    ui->systanGain->setText(g.systanGain);
    ui->audioOutput->setText(g.audioOutput);
    ui->globalCH->setText(g.globalCH);
    ui->midiExtCtrl->setText(g.midiExtCtrl);
    ui->midiSync->setText(g.midiSync);
    ui->softThru->setText(g.softThru);
    ui->pcSwLabel->setText(g.pcSw);
    ui->ccSwLabel->setText(g.ccSw);
    ui->fxCtrl1CCLabel->setText(g.fxCtrl1CC);
    ui->fxCtrl2CCLabel->setText(g.fxCtrl2CC);
    ui->lcdContrast->setText(g.lcdContrast);
    ui->tempoIndicateLabel->setText(g.tempoIndicate);
    // findText gives -1 for a text that is not listed, and index -1 leaves the combo box with no
    // current item.
    ui->ledTypeComboBox->setCurrentIndex(ui->ledTypeComboBox->findText(g.ledType));
    ui->ledLogoComboBox->setCurrentIndex(g.ledLogoIndex);
    // The range is set before the value because QSpinBox clamps setValue to its current range; the
    // default range would cut a larger click sound number.
    ui->clickSoundNoSpinBox->setRange(1, 99);
    ui->clickSoundNoSpinBox->setValue(page.clickSoundNumber);
    w->backFlag = page.backup;
}

void TestSaveBytes::richBin()
{
    KitDocumentData data;
    Fixtures::RichPage page;
    QVERIFY(Fixtures::richDocument(dir.path(), data, page));
    w->doc->assign(data);
    showPage(page);

    // The global curFlag picks the kind of save: this test sets 0 for the BIN, richKitIni sets 2
    // and richGlobalIni sets 1.
    curFlag = 0;
    // Order matters: the chunk is emptied, given the kit arrays and the sound table, then the wave
    // order and global records are set before setAllFileChunk builds the kit records.
    w->cf.initFileChunk();
    w->cf.setKitArrays(w->base0, w->pedal0, w->pad0);
    w->cf.setSoundTable(w->sound0);
    w->waveKitOrder();
    w->setGlobalFileChunk();
    const KitModel::KitChunkReport report = w->setAllFileChunk();
    QVERIFY(report.tableBuilt);
    // The fixture is built so that some sounds stay unresolved; their exact count is pinned after
    // the write.
    QVERIFY(!report.unresolved.isEmpty());
    QByteArray bin;
    QBuffer out(&bin);
    // Writing through a QBuffer keeps the output in memory, so the digest covers exactly what
    // writeBin produced and no file on disk is involved.
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(KitFileWriter::writeBin(w->cf, &out), KitFileWriter::Status::Ok);
    QCOMPARE(report.unresolved.size(), 63);
    QCOMPARE(bin.size(), 202777);
    QCOMPARE(digest(bin), QStringLiteral("7e1b9e24ca5d372279910b0d8f50a81abc8cefc75c8fbecea9392a9d1a3a1c7b"));
    // What the save leaves in the document: resolved layers, global records,
    // version, sound sources without the kit-file suffix.
    QCOMPARE(Fixtures::saveStateDigest(*w->doc, dir.path()),
             QByteArray("950a1715669db49622c99f8778144a6c57cc26af8d3a4e528506b92889517c87"));
}

void TestSaveBytes::richKitIni()
{
    KitDocumentData data;
    Fixtures::RichPage page;
    QVERIFY(Fixtures::richDocument(dir.path(), data, page));
    // Gathers the sounds of kit 5 into the data before it is assigned. The same kit number 5 is
    // passed to setKitIniFileChunk and to writeKitIni.
    Fixtures::gatherKitIniSounds(data, 5);
    w->doc->assign(data);

    // Unlike richBin, this test does not call showPage or set kit arrays; only initFileChunk
    // resets the chunk before the kit INI is built.
    curFlag = 2;
    w->cf.initFileChunk();
    const KitModel::KitChunkReport report = w->setKitIniFileChunk(5);
    QVERIFY(report.tableBuilt);
    QByteArray ini;
    QBuffer out(&ini);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(KitFileWriter::writeKitIni(w->cf, 5, &out), KitFileWriter::Status::Ok);
    QCOMPARE(data.waveAttrList.size(), 7);
    QCOMPARE(report.unresolved.size(), 1);
    QCOMPARE(ini.size(), 4055);
    QCOMPARE(digest(ini), QStringLiteral("5d6e260ef828ed8791c8d71a0fbb00ef00e68c32394ebe0c369e24585c95a66b"));
    QCOMPARE(Fixtures::saveStateDigest(*w->doc, dir.path()),
             QByteArray("5e88f633b090fa6e6286abb7c17a30e3b566b65a03faf618b30808cfce83ada4"));
}

void TestSaveBytes::richGlobalIni()
{
    KitDocumentData data;
    Fixtures::RichPage page;
    QVERIFY(Fixtures::richDocument(dir.path(), data, page));
    w->doc->assign(data);
    // The global INI is built from a page of its own, not from the rich document's page, so its
    // digest does not follow changes to that page.
    showPage(Fixtures::richGlobalIniPage());

    curFlag = 1;
    w->cf.initFileChunk();
    // setGlobalFileChunk alone fills what writeGlobalIni needs; no kit records are built for this
    // file.
    w->setGlobalFileChunk();
    QByteArray g;
    QBuffer out(&g);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(KitFileWriter::writeGlobalIni(w->cf, &out), KitFileWriter::Status::Ok);
    QCOMPARE(g.size(), 843);
    QCOMPARE(digest(g), QStringLiteral("bdfea51454fc65af0fa4afe03c991fafae312a9644b65019d3ca7167897bd40b"));
    QCOMPARE(Fixtures::saveStateDigest(*w->doc, dir.path()),
             QByteArray("e89d1ae455a7f4d2954e6faf0f8d6b3c86d120cff3c4638790d72ffcc44a3829"));
}

QTEST_MAIN(TestSaveBytes)
#include "tst_savebytes.moc"
