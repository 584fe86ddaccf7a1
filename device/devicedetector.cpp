/*
 * Runs the Select Disk window. setUp builds the form with its default entry, fillList rebuilds the
 * combo box from the provider's removable drives, and a one-second timer calls refreshDrives only
 * while the window is shown. dirDetectorList mirrors the combo entries that follow the default
 * one, so combo index i+1 is list index i.
 */
#include "devicedetector.h"

#include "services/driveprovider.h"
#include "modulelayout.h"
#include "ui_devicedetector.h"

namespace {

// How often the shown window looks for drives that came or went.
constexpr int POLL_MSECS = 1000;

} // namespace

// m_provider reads m_ownProvider, so m_ownProvider must stay declared before m_provider in the
// class.
DeviceDetector::DeviceDetector(QWidget* parent)
    : QWidget(parent, Qt::Window),
      ui(nullptr),
      m_ownProvider(std::make_unique<SystemDriveProvider>()),
      m_provider(m_ownProvider.get())
{
    setUp();
}

// The provider is not owned here: m_ownProvider stays empty.
DeviceDetector::DeviceDetector(DriveProvider* provider, QWidget* parent)
    : QWidget(parent, Qt::Window), ui(nullptr), m_provider(provider)
{
    setUp();
}

DeviceDetector::~DeviceDetector()
{
    delete ui;
}

void DeviceDetector::setUp()
{
    ui = new Ui_DeviceDetector;
    ui->setupUi(this);
    setWindowTitle(tr("Select Disk"));
    ui->btnOk->setText(tr("Ok"));
    ui->btnCancel->setText(tr("Cancel"));
    ui->comboBox->clear();
    ui->comboBox->addItem(defaultEntryText());

    m_poll.setInterval(POLL_MSECS);
    // The timer is only connected here; showEvent starts it.
    connect(&m_poll, &QTimer::timeout, this, &DeviceDetector::refreshDrives);
}

QString DeviceDetector::defaultEntryText()
{
    return tr("Device Unconnect(Default)");
}

bool DeviceDetector::judgeFourName(const QStringList& fileList)
{
    return ModuleLayout::judgeFourName(fileList);
}

QVector<QString> DeviceDetector::getDevicePath()
{
    fillList(true);
    return dirDetectorList;
}

void DeviceDetector::refreshDrives()
{
    QVector<QString> roots;
    for (const DriveProvider::Drive& d : m_provider->removableDrives())
        roots << d.rootPath;
    // The list is rebuilt only when the root paths differ in content or order, so a poll that
    // finds nothing new leaves the user's selection untouched.
    if (roots != dirDetectorList)
        fillList(false);
}

void DeviceDetector::fillList(bool preselect)
{
    // The choice is remembered before the combo box is cleared; the default entry at index 0 maps
    // to an empty string and later gives index 0.
    const QString chosen = ui->comboBox->currentIndex() > 0 ? ui->comboBox->currentText() : QString();
    const QVector<DriveProvider::Drive> drives = m_provider->removableDrives();

    ui->comboBox->clear();
    ui->comboBox->addItem(defaultEntryText());
    dirDetectorList.clear();
    for (const DriveProvider::Drive& d : drives) {
        dirDetectorList << d.rootPath;
        ui->comboBox->addItem(d.rootPath);
        // The tooltip holds the display name, while the item text is the root path that Ok sends.
        ui->comboBox->setItemData(ui->comboBox->count() - 1, d.displayName, Qt::ToolTipRole);
    }

    int current = 0;
    if (preselect) {
        // The last drive that holds a module folder of four entries decides:
        // its own drive when they are the module's four folders, else none.
        for (int i = 0; i < dirDetectorList.size(); ++i) {
            switch (ModuleLayout::driveContent(dirDetectorList.at(i))) {
            case ModuleLayout::DriveContent::ModuleOnly:
                // The index is shifted by one for the default entry. With drives A and B where
                // only B is ModuleOnly, current becomes 2; a later OtherFourEntries drive resets
                // it to 0.
                current = i + 1;
                break;
            case ModuleLayout::DriveContent::OtherFourEntries:
                current = 0;
                break;
            case ModuleLayout::DriveContent::Other:
                break;
            }
        }
    } else if (!chosen.isEmpty()) {
        // findText returns -1 once the chosen drive is gone, and qMax turns that into the default
        // entry.
        current = qMax(0, ui->comboBox->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    ui->comboBox->setCurrentIndex(current);
}

void DeviceDetector::on_btnOk_clicked()
{
    // The text is read before close, and the signal is emitted after it.
    const QString text = ui->comboBox->currentText();
    close();
    emit sendCurFilePath(text);
}

void DeviceDetector::on_btnCancel_clicked()
{
    close();
    emit sendCurFilePath(QString());
}

void DeviceDetector::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show reads the drives before polling starts, so the list matches the drives at once.
    refreshDrives();
    m_poll.start();
}

void DeviceDetector::hideEvent(QHideEvent* event)
{
    // The timer stops before the base hide, so no poll runs on a hidden window.
    m_poll.stop();
    QWidget::hideEvent(event);
}
