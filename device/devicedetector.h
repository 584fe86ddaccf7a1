#pragma once
// The "Select Disk" window: the user picks the disk of the connected module
// among the computer's removable drives, after a first entry
// "Device Unconnect(Default)" that keeps the editor offline. Ok sends the
// chosen entry's text (a drive's root path, or the default entry) with
// sendCurFilePath, Cancel sends an empty string.
//
// A drive that holds nothing but the module folder with its four folders is
// chosen in advance. While the window is shown its list follows the drives
// that are plugged in and out.

#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <memory>

class DriveProvider;
class Ui_DeviceDetector;

class DeviceDetector final : public QWidget {
    Q_OBJECT

public:
    // Lists the system's removable drives.
    explicit DeviceDetector(QWidget* parent = nullptr);
    // Lists the drives of `provider`, which must outlive the window.
    explicit DeviceDetector(DriveProvider* provider, QWidget* parent = nullptr);
    ~DeviceDetector() override;

    // Reads the drives again, lists them after the default entry and chooses
    // the module's drive in advance. Returns the drives' root paths in the
    // provider's order.
    QVector<QString> getDevicePath();

    // True when the names are exactly the module folder's four folders.
    static bool judgeFourName(const QStringList& fileList);

    // The default entry's text as the window shows it (translated).
    static QString defaultEntryText();

signals:
    void sendCurFilePath(QString filePath);

public slots:
    // Follows plugged and unplugged drives, keeping the user's choice when
    // its drive is still there.
    void refreshDrives();

private slots:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setUp();
    void fillList(bool preselect);

    Ui_DeviceDetector* ui;
    std::unique_ptr<DriveProvider> m_ownProvider;
    DriveProvider* m_provider;
    // The drives' root paths as last listed, in the provider's order.
    QVector<QString> dirDetectorList;
    QTimer m_poll;
};
