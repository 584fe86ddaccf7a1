#pragma once
// Every message box and every file or folder dialog of the program is shown
// through DialogService. The program gets the ordinary Qt dialogs; a test
// installs a Handler of its own, answers the dialogs and reads what was shown.

#include <QFileDialog>
#include <QMap>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class DialogService {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    struct Message {
        QWidget* parent = nullptr;
        Icon icon = Icon::None;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        // Captions that replace the standard texts of some buttons.
        QMap<QMessageBox::StandardButton, QString> captions;
        // Shown behind the box's "Show Details..." button, in a scrolling
        // field, when not empty: a long list stays out of the box's text.
        QString detailedText;
    };

    enum class FileKind { OpenFile, OpenFiles, SaveFile, Directory };

    struct FileRequest {
        QWidget* parent = nullptr;
        FileKind kind = FileKind::OpenFile;
        QString caption;
        QString dir;
        QString filter;
        QFileDialog::Options options;
    };

    // A line of text asked for in a small input dialog.
    struct TextRequest {
        QWidget* parent = nullptr;
        QString title;
        QString label;
        QString text;  // the start text
    };

    class Handler {
    public:
        virtual ~Handler() = default;
        // Returns the standard button that closed the box.
        virtual int message(const Message& message) = 0;
        // Returns the chosen paths; empty when the dialog was cancelled.
        virtual QStringList files(const FileRequest& request, QString* selectedFilter) = 0;
        // Returns the text entered; *ok false (and an empty text) when the
        // dialog was cancelled. By default every input dialog is cancelled.
        virtual QString text(const TextRequest& request, bool* ok)
        {
            Q_UNUSED(request);
            *ok = false;
            return QString();
        }
    };

    // Replaces the real dialogs by handler; nullptr brings them back.
    static void setHandler(Handler* handler);
    static Handler* handler();

    // Shows a box as described and returns the standard button pressed.
    static int show(const Message& message);
    // The box that show() puts on screen for the message, not shown yet;
    // the caller owns it.
    static QMessageBox* createBox(const Message& message);

    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
        const QString& filter = QString(), QString* selectedFilter = nullptr,
        QFileDialog::Options options = QFileDialog::Options());
    static QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir = QString(),
        const QString& filter = QString(), QString* selectedFilter = nullptr,
        QFileDialog::Options options = QFileDialog::Options());
    // A name typed without a suffix gets the one of the chosen filter, when
    // that filter names one.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
        const QString& filter = QString(), QString* selectedFilter = nullptr,
        QFileDialog::Options options = QFileDialog::Options());
    // The one suffix a name filter names ("bin files(*.bin)" gives "bin");
    // empty when it names none or several.
    static QString filterSuffix(const QString& nameFilter);
    // path with ".suffix" added when its file name has no suffix of its own,
    // as a save dialog completes a typed name.
    static QString withSuffix(const QString& path, const QString& suffix);
    static QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir = QString(),
        QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    // A text input dialog with normal echo; *ok (when given) tells whether
    // it was confirmed. A cancelled dialog gives an empty text.
    static QString getText(QWidget* parent, const QString& title, const QString& label,
        const QString& text = QString(), bool* ok = nullptr);

private:
    static QStringList askFiles(const FileRequest& request, QString* selectedFilter);
};
