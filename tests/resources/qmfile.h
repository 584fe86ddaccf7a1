#pragma once
// A reader of compiled Qt translation files (.qm) for the tests: the tagged
// sections in file order and the messages with their context, source text
// and translation.

#include <QByteArray>
#include <QString>
#include <QVector>

struct QmSection {
    quint8 tag = 0;
    QByteArray data;
};

struct QmMessage {
    QByteArray context;
    QByteArray source;
    QString translation;
    bool hasTranslation = false;
    bool translationIsNull = false;
    int translationCount = 0;
    QByteArray comment;
};

struct QmFile {
    QVector<QmSection> sections;
    QVector<QmMessage> messages;
    int hashEntries = 0;
};

// The 16 bytes every .qm file starts with.
QByteArray qmMagic();

// Section tags.
enum : quint8 {
    QmTagContexts = 0x2f,
    QmTagHashes = 0x42,
    QmTagMessages = 0x69,
    QmTagNumerusRules = 0x88,
    QmTagDependencies = 0x96,
    QmTagLanguage = 0xa7
};

// Parses bytes; on failure returns false and says why in error.
bool parseQm(const QByteArray& bytes, QmFile* out, QString* error);
