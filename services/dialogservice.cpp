/*
 * Routes every message box, file dialog and text input either to the installed Handler or to the
 * real Qt dialogs. show(), askFiles(), getText() and getSaveFileName() read the single handler
 * pointer on each call, so setHandler() takes effect from the next dialog on. The convenience
 * functions only fill a Message or FileRequest and pass it through those entry points. A save name
 * gets the chosen filter's suffix whoever answers: the real dialog adds it itself, and for a
 * handler filterSuffix() and withSuffix() do the same afterwards.
 */
#include "services/dialogservice.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QInputDialog>
#include <QRegularExpression>

#include <memory>

namespace {

// The handler in use, or nullptr for the real dialogs. setHandler() only stores the pointer, so
// the caller keeps the handler alive while it is installed.
DialogService::Handler* currentHandler = nullptr;

QMessageBox::Icon boxIcon(DialogService::Icon icon)
{
    switch (icon) {
    case DialogService::Icon::Information:
        return QMessageBox::Information;
    case DialogService::Icon::Warning:
        return QMessageBox::Warning;
    case DialogService::Icon::Critical:
        return QMessageBox::Critical;
    case DialogService::Icon::Question:
        return QMessageBox::Question;
    case DialogService::Icon::None:
        break;
    }
    // Icon::None, and any value outside the enum, gives a box without an icon.
    return QMessageBox::NoIcon;
}

int showRealBox(const DialogService::Message& m)
{
    // createBox() leaves ownership to the caller, so the unique_ptr deletes the box once exec()
    // has returned the standard button pressed.
    const std::unique_ptr<QMessageBox> box(DialogService::createBox(m));
    return box->exec();
}

QStringList showRealFileDialog(const DialogService::FileRequest& r, QString* selectedFilter)
{
    switch (r.kind) {
    case DialogService::FileKind::OpenFile: {
        const QString f = QFileDialog::getOpenFileName(r.parent, r.caption, r.dir, r.filter, selectedFilter, r.options);
        // A cancelled dialog gives an empty name, turned into an empty list so that every kind
        // answers a cancel the same way.
        return f.isEmpty() ? QStringList() : QStringList(f);
    }
    case DialogService::FileKind::OpenFiles:
        return QFileDialog::getOpenFileNames(r.parent, r.caption, r.dir, r.filter, selectedFilter, r.options);
    case DialogService::FileKind::SaveFile: {
        // As QFileDialog::getSaveFileName, plus the suffix of the chosen
        // filter, which the dialog adds to a typed name without one before
        // it asks whether an existing file is to be replaced.
        QFileDialog dialog(r.parent, r.caption, r.dir, r.filter);
        dialog.setOptions(r.options);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Without a selected filter, or with an empty one, the dialog keeps its own first filter.
        if (selectedFilter && !selectedFilter->isEmpty())
            dialog.selectNameFilter(*selectedFilter);
        // The suffix follows the filter shown first and then each filter the user picks (the
        // connection below). So "song" typed under "bin files(*.bin)" becomes "song.bin" before
        // the dialog asks about replacing an existing file.
        dialog.setDefaultSuffix(DialogService::filterSuffix(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& filter) { dialog.setDefaultSuffix(DialogService::filterSuffix(filter)); });
        if (dialog.exec() != QDialog::Accepted)
            return QStringList();
        // Written back only on acceptance, so a cancel leaves the caller's filter as it was.
        if (selectedFilter)
            *selectedFilter = dialog.selectedNameFilter();
        const QString f = dialog.selectedFiles().value(0);
        return f.isEmpty() ? QStringList() : QStringList(f);
    }
    case DialogService::FileKind::Directory: {
        const QString d = QFileDialog::getExistingDirectory(r.parent, r.caption, r.dir, r.options);
        return d.isEmpty() ? QStringList() : QStringList(d);
    }
    }
    // Reached only for a kind outside the enum.
    return QStringList();
}

QMessageBox::StandardButton simpleBox(DialogService::Icon icon, QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    DialogService::Message m;
    m.parent = parent;
    m.icon = icon;
    m.title = title;
    m.text = text;
    m.buttons = buttons;
    m.defaultButton = defaultButton;
    // Both the handler and the real box return an int, which is cast back to the standard button.
    return QMessageBox::StandardButton(DialogService::show(m));
}

} // namespace

QMessageBox* DialogService::createBox(const Message& m)
{
    auto* box = new QMessageBox(boxIcon(m.icon), m.title, m.text, m.buttons, m.parent);
    // With NoButton, QMessageBox picks the default button itself.
    if (m.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(m.defaultButton);
    for (auto it = m.captions.cbegin(); it != m.captions.cend(); ++it) {
        // button() gives null for a button not among m.buttons, so a caption for such a button is
        // ignored.
        if (QAbstractButton* b = box->button(it.key()))
            b->setText(it.value());
    }
    if (!m.detailedText.isEmpty())
        box->setDetailedText(m.detailedText);
    return box;
}

void DialogService::setHandler(Handler* handler)
{
    currentHandler = handler;
}

DialogService::Handler* DialogService::handler()
{
    return currentHandler;
}

int DialogService::show(const Message& message)
{
    if (currentHandler)
        return currentHandler->message(message);
    return showRealBox(message);
}

QMessageBox::StandardButton DialogService::information(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return simpleBox(Icon::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton DialogService::warning(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return simpleBox(Icon::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton DialogService::critical(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return simpleBox(Icon::Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton DialogService::question(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return simpleBox(Icon::Question, parent, title, text, buttons, defaultButton);
}

QStringList DialogService::askFiles(const FileRequest& request, QString* selectedFilter)
{
    if (currentHandler)
        return currentHandler->files(request, selectedFilter);
    return showRealFileDialog(request, selectedFilter);
}

QString DialogService::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    const QStringList f = askFiles({parent, FileKind::OpenFile, caption, dir, filter, options}, selectedFilter);
    return f.isEmpty() ? QString() : f.first();
}

QStringList DialogService::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    return askFiles({parent, FileKind::OpenFiles, caption, dir, filter, options}, selectedFilter);
}

QString DialogService::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    // Without a handler, the real dialog completes the name itself.
    if (!currentHandler) {
        const QStringList f = showRealFileDialog({parent, FileKind::SaveFile, caption, dir, filter, options},
            selectedFilter);
        return f.isEmpty() ? QString() : f.first();
    }
    // A handler answers with the name as typed; the suffix is added as the
    // real dialog adds it.
    QString chosen = selectedFilter ? *selectedFilter : QString();
    const QStringList f = currentHandler->files({parent, FileKind::SaveFile, caption, dir, filter, options}, &chosen);
    if (selectedFilter)
        *selectedFilter = chosen;
    if (f.isEmpty() || f.first().isEmpty())
        return QString();
    // When no filter was chosen, the first of the ";;"-separated filters stands in, as a real
    // dialog shows that one first. For example, "bin files(*.bin);;All files(*)" gives "bin
    // files(*.bin)", and so the suffix "bin". An empty filter adds no suffix.
    if (chosen.isEmpty())
        chosen = filter.split(QStringLiteral(";;")).value(0);
    return withSuffix(f.first(), filterSuffix(chosen));
}

QString DialogService::filterSuffix(const QString& nameFilter)
{
    // "bin files(*.bin)" or "*.bin": the patterns are inside the last
    // parentheses, or the whole filter when it has none.
    QString patterns = nameFilter.trimmed();
    const int open = patterns.lastIndexOf(QLatin1Char('('));
    // Example: for "bin files(*.bin)", open is 9 and size is 16, so mid(10, 5) gives "*.bin". A
    // filter with a "(" that does not end in ")" is taken whole.
    if (open >= 0 && patterns.endsWith(QLatin1Char(')')))
        patterns = patterns.mid(open + 1, patterns.size() - open - 2);
    const QStringList list = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Several patterns, such as "*.wav *.aif", or none at all give no suffix.
    if (list.size() != 1)
        return QString();
    // The pattern must be exactly "*." followed by characters that are not wildcards, brackets,
    // dots or slashes. "*.bin" gives "bin"; "*.tar.gz" and "*" give nothing.
    static const QRegularExpression onePattern(QStringLiteral("^\\*\\.([^*?\\[\\]./\\\\]+)$"));
    const QRegularExpressionMatch m = onePattern.match(list.first());
    return m.hasMatch() ? m.captured(1) : QString();
}

QString DialogService::withSuffix(const QString& path, const QString& suffix)
{
    // A path that ends in a separator names a folder and is returned unchanged.
    if (suffix.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    // Example: "C:/kits/song" becomes "C:/kits/song.bin", while "song.BIN" stays as it is. Any dot
    // in the file name counts as a suffix of its own.
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;  // a suffix of its own, in whatever case, stays as typed
    return path + QLatin1Char('.') + suffix;
}

QString DialogService::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
    QFileDialog::Options options)
{
    // A folder request carries neither a filter nor a selected filter.
    const QStringList f = askFiles({parent, FileKind::Directory, caption, dir, QString(), options}, nullptr);
    return f.isEmpty() ? QString() : f.first();
}

QString DialogService::getText(QWidget* parent, const QString& title, const QString& label, const QString& text,
    bool* ok)
{
    // confirmed starts false, so a handler that leaves it untouched counts as a cancel.
    bool confirmed = false;
    QString entered;
    if (currentHandler)
        entered = currentHandler->text({parent, title, label, text}, &confirmed);
    else
        entered = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &confirmed);
    if (ok)
        *ok = confirmed;
    // A cancel gives an empty text, even when the handler or the dialog returned one.
    return confirmed ? entered : QString();
}
