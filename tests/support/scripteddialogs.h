#pragma once
// Test stand-in for the program's dialogs: while an object of this class
// lives, every message box and file dialog that goes through DialogService
// is recorded instead of shown and answered from the queues below.
//
//   ScriptedDialogs dialogs;
//   dialogs.answers << QMessageBox::Yes;
//   dialogs.fileAnswers << QStringList{"/tmp/a.bin"};
//   ... run the code ...
//   QCOMPARE(dialogs.messages.size(), 1);
//   QCOMPARE(dialogs.messages[0].title, QString("Confirm"));

#include "services/dialogservice.h"

#include <QList>
#include <QQueue>

class ScriptedDialogs : public DialogService::Handler {
public:
    // Answers for the next boxes, in order. An empty queue answers with the
    // box's default button, else Ok, No or Cancel when the box has one.
    QQueue<int> answers;
    // Answers for the next file dialogs; an empty queue cancels.
    QQueue<QStringList> fileAnswers;
    // Answers for the next text input dialogs; an empty queue cancels.
    QQueue<QString> textAnswers;

    QList<DialogService::Message> messages;
    QList<DialogService::FileRequest> fileRequests;
    QList<DialogService::TextRequest> textRequests;

    ScriptedDialogs() : previous(DialogService::handler()) { DialogService::setHandler(this); }
    ~ScriptedDialogs() override { DialogService::setHandler(previous); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    int message(const DialogService::Message& m) override
    {
        messages << m;
        if (!answers.isEmpty())
            return answers.dequeue();
        if (m.defaultButton != QMessageBox::NoButton)
            return m.defaultButton;
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel}) {
            if (m.buttons & b)
                return b;
        }
        return QMessageBox::NoButton;
    }

    QStringList files(const DialogService::FileRequest& r, QString*) override
    {
        fileRequests << r;
        return fileAnswers.isEmpty() ? QStringList() : fileAnswers.dequeue();
    }

    QString text(const DialogService::TextRequest& r, bool* ok) override
    {
        textRequests << r;
        *ok = !textAnswers.isEmpty();
        return *ok ? textAnswers.dequeue() : QString();
    }

    // The titles and texts shown so far, "title|text" each, for short checks.
    QStringList shown() const
    {
        QStringList out;
        for (const auto& m : messages)
            out << m.title + QLatin1Char('|') + m.text;
        return out;
    }

private:
    DialogService::Handler* previous;
};
