#pragma once
// Keeps the files that the main window reads when it starts and writes when
// it closes (the sound group file: in the working folder for the Windows
// program, in the application-data folder for the macOS program) inside a
// temporary folder while the object lives, so that test runs never see each
// other's files or the user's.
//
//   int main(...) { QApplication app(...); WindowFileSandbox sandbox; ... }

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class WindowFileSandbox {
public:
    WindowFileSandbox()
        : previousFolder(QDir::currentPath())
        , previousDataHome(qgetenv("XDG_DATA_HOME"))
    {
        QDir::setCurrent(folder.path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    }
    ~WindowFileSandbox()
    {
        QDir::setCurrent(previousFolder);
        if (previousDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previousDataHome);
    }
    WindowFileSandbox(const WindowFileSandbox&) = delete;
    WindowFileSandbox& operator=(const WindowFileSandbox&) = delete;

    bool isValid() const { return folder.isValid(); }
    // The working folder while the sandbox lives.
    QString path() const { return folder.path(); }
    // The base of the application-data folders while the sandbox lives.
    QString dataHome() const { return folder.path() + QStringLiteral("/data"); }

private:
    QString previousFolder;
    QByteArray previousDataHome;
    QTemporaryDir folder;
};
