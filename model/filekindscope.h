#pragma once
// The codec's file kind for the length of a scope. The codec reads the
// process-wide switch curFlag in initFileChunk and in its readers and
// writers; FileKindScope is the one piece of code that sets it. It sets the
// kind when it is made and gives the switch its previous value back when it
// ends, so a save or a load cannot leave its kind behind:
//
//     FileKindScope kind(FileKind::KitIni);
//     codec.initFileChunk();
//     ... read or write ...

#include <QtGlobal>

enum class FileKind {
    Bin = 0,             // all kits, global settings and sounds
    GlobalIni = 1,       // the global chunk alone
    KitIni = 2,          // one kit and its sounds
    IndexAndSounds = 3,  // index and sound table only
    ModuleKit = 4,       // a module's bare kit record
};

class FileKindScope
{
public:
    explicit FileKindScope(FileKind kind);
    ~FileKindScope();
    FileKindScope(const FileKindScope&) = delete;
    FileKindScope& operator=(const FileKindScope&) = delete;

    // Changes the kind within the scope (a load that reads a BIN's index,
    // then its kits); the scope still restores the kind it found.
    void set(FileKind kind);

    // The kind the codec works with now.
    static FileKind current();

private:
    int m_previous;
};
