#pragma once
// The module's small binary files: the 64-byte parameter record beside each
// sound (WAV_PRM/NNN/NNN.prm), the change lists add.bin and del.bin and the
// order lists list1.ini and list2.ini of SYS (raw 16-bit values despite the
// ".ini" name), and how the sound jobs are divided between workers.
// Every number is little-endian. Nothing here touches the module; the
// callers write the bytes.

#include <QByteArray>
#include <QIODevice>
#include <QSet>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace ModuleRecords {

// --- the stored sound format ---------------------------------------------------

// The canonical header every stored sound starts with: RIFF/WAVE, a 16-byte
// PCM format chunk of 2 channels, 48,000 Hz, 16 bits, then "data".
constexpr int WAV_HEADER_SIZE = 44;

enum class WavCheck {
    Ok,
    TooShort,      // fewer than the 44 header bytes
    NotWav,        // no RIFF/WAVE header with a PCM format chunk and "data"
    WrongFormat,   // not 16-bit, 48,000 Hz, stereo
    SizeMismatch,  // the header's lengths do not match the file's size
    TooLarge,      // the file does not fit the 32-bit lengths of the record
};

// Checks the stored sound format of a WAV of `size` bytes whose first bytes
// are `head` (at least 44 of them when the file has them).
WavCheck checkStoredWav(const QByteArray& head, qint64 size);
// The same for a device, read from its start (the position is restored).
WavCheck checkStoredWav(QIODevice* wav);

// --- the parameter record -------------------------------------------------------

constexpr int PRM_RECORD_SIZE = 64;
constexpr int PRM_NAME_SIZE = 20;

// Offsets of the record's fields.
enum PrmOffset {
    PRM_NUMBER = 0,         // u16, the sound's number 1 .. 9999
    PRM_NAME = 2,           // 20 bytes, zero-filled, no terminator when full
    PRM_START_CLUSTER = 22, // u32, 0
    PRM_LENGTH = 26,        // u32, sample frames: (size - 44) / 4
    PRM_START = 30,         // u32, 0
    PRM_END = 34,           // u32, the length
    PRM_BYTE_LENGTH = 38,   // u32, the .wav size, header included
    PRM_LOCK = 42,          // u8, 1 = not locked, 0 = locked
    PRM_RESERVED = 43,      // 21 zero bytes
};

struct PrmRecord {
    quint16 number = 0;
    QByteArray name;  // the stored bytes up to the first zero, at most 20
    quint32 startCluster = 0;
    quint32 length = 0;
    quint32 start = 0;
    quint32 end = 0;
    quint32 byteLength = 0;
    quint8 lock = 1;
};

// The record of sound `number` (1 .. 9999) for a stored WAV that passed
// checkStoredWav with `wavSize` bytes. nameBytes are the name as it is stored
// (cut to 20 bytes). An empty result for a number outside 1 .. 9999 or a
// size that is no stored WAV (under 44 bytes, beyond 32 bits): such a sound
// gets no record.
QByteArray buildPrmRecord(quint16 number, const QByteArray& nameBytes, qint64 wavSize, quint8 lock = 1);
// The same with the name written by the shared name rule (namecodec.h): one
// Latin-1 byte per character; a name that cannot be stored so is written as
// the sound's fallback name ("Sound " and the number).
QByteArray buildPrmRecordLatin1(quint16 number, const QString& name, qint64 wavSize, quint8 lock = 1);

enum class PrmCheck {
    Ok,
    TooShort,      // fewer than 64 bytes
    BadNumber,     // 0 or above 9999
};
// Reads a record from the first 64 bytes of `bytes`.
PrmCheck parsePrmRecord(const QByteArray& bytes, PrmRecord* record);

// --- change lists ------------------------------------------------------------------
// add.bin and del.bin: a sequence of u16 sound numbers, nothing else. A file
// whose source list is empty is not written at all (the caller's rule); an
// empty result for a non-empty source is written as an empty file.

// add.bin: the added numbers in the order of adding that are still in the
// sound list; a number added twice is written twice, as the module expects.
QByteArray addBinBytes(const QVector<quint16>& added, const QSet<quint16>& inList);

// The deleted numbers without those that are in the sound list again (their
// sound was added anew); order kept.
QVector<quint16> pruneDeleted(const QVector<quint16>& deleted, const QSet<quint16>& inList);
// del.bin: every pruned deleted number, from the last deleted to the first
// (a number deleted twice is written twice).
QByteArray delBinBytes(const QVector<quint16>& prunedDeleted);

// --- order lists -------------------------------------------------------------------
// Pairs (previous, current) of u16 values; a chain opens with 0xFEFE and
// closes with 0xFEFC.

constexpr quint16 CHAIN_START = 0xFEFE;
constexpr quint16 CHAIN_END = 0xFEFC;

// list1.ini from the sound list's numbers n(0) .. n(k-1) (1 .. 9999) in list
// order, L = n(k-1): (FEFE, n0-1), (n(i-1)-1, n(i)-1) ..., (L-1, L), (L, FEFC).
// False, and *out empty, for an empty list or a number outside 1 .. 9999.
bool list1Bytes(const QVector<quint16>& listNumbers, QByteArray* out);

// list2.ini from the kit-use order c(0) .. c(m-1) (numbers counted from 0)
// and L, the number of the sound list's last record: (FEFE, c0),
// (c(i-1), c(i)) ..., (c(m-1), L), (L, FEFC). False, and *out empty, for an
// empty order (the chain would have no first element), an order value above
// 9998 or a last number above 9999.
bool list2Bytes(const QVector<quint16>& kitOrder, quint16 lastNumber, QByteArray* out);

// --- division of the sound jobs ------------------------------------------------------

// How many items each worker of an add gets: always two workers, the second
// the larger half (1 -> 0 and 1, 9,999 -> 4,999 and 5,000); none for an
// empty queue.
QVector<int> addWorkerShares(int count);
// The same for a delete: one worker up to 100 items, two from 101 on (the
// second the larger half); none for an empty queue or more than 9,999 items.
QVector<int> deleteWorkerShares(int count);

} // namespace ModuleRecords
