#pragma once
// The order of the sounds in a file: the order in which the kits use them,
// the WAV1/WAV2 node lists that carry an order for the module, and the
// place of each of the five metronome sounds in the gathered metronome lists.

#include "kitmodel.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace KitModel {

// The label of a sound in the order lists: its wave number minus 1, "*" and
// its name (wave number 12, name Kick1: "11*Kick1").
QString soundLabel(const SOUND_INDEX& sound);

struct KitOrder {
    QStringList totalFileList;      // distinct file texts the kits use, in order of first use
    QStringList totalList;          // labels of every sound: those the kits use first, then the others
    QStringList remainingList;      // labels of the sounds whose file no kit uses
    QVector<quint16> kitOrderList;  // wave numbers minus 1, in the order of totalList
};

// Sounds in kit order: kits in position order, in each kit inputs 0 to 18
// with layer A before layer B, then hi-hat sounds 1 to 5. A used file
// places the first sound that carries it; every other sound follows in list
// order. Each sound of the list appears exactly once in totalList and
// kitOrderList; a file text that names no sound takes no place.
KitOrder computeKitOrder(const QVector<soundKit>& kits, const QVector<SOUND_INDEX>& sounds);

// Each number of `table` exactly once: the numbers of `order` that the table
// holds, in that order, then the table's remaining numbers in table order.
QVector<quint16> completeChain(const QVector<quint16>& order, const QVector<quint16>& table);

constexpr quint16 NODE_HEAD = 0xFEFE;
constexpr quint16 NODE_TAIL = 0xFEFC;

// Writes the node list of a chain c0..c(m-1) with the end number E:
// (0xFEFE, c0), (c(i-1), c(i)), (c(m-1), E), (E, 0xFEFC); for an empty
// chain (0xFEFE, 0xFFFF), (0, 0xFEFC). Returns the number of nodes written,
// 0 (and writes nothing) when they do not fit into `capacity`.
int writeNodeChain(WAVE_NODE* nodes, int capacity, const QVector<quint16>& chain, quint16 end);

// For each listed metronome sound, its position among the gathered
// metronome sounds, which keep a file once (a sound whose file an earlier
// kept file contains is not kept again); -1 for a listed sound without a
// file.
QVector<int> metronomeSourcePositions(const QVector<SOUND_LIST_INFO>& clickList);

// Which gathered metronome record (of recordCount) gives metronome sound q,
// for q = 0 to 4. Gathered lists that keep all five sounds give 0 to 4;
// lists that merged sounds of one file give each listed sound the record of
// its file. Empty when the lists cannot give five metronome sounds.
QVector<int> metronomeRecords(const QVector<SOUND_LIST_INFO>& clickList, int recordCount);

} // namespace KitModel
