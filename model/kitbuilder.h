#pragma once
// Turning the kit model into the kit records of a file: the resolution of
// each layer's sound reference into a wave number and positions, the record
// rules of the all-kits BIN and of the one-kit INI, and the packed record of
// a module kit file.

#include "kitmodel.h"
#include "kitsoundslots.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

namespace KitModel {

// A layer whose file text names no sound of the file being saved. Such a
// layer gets no sound in the file (its old number would designate another
// sound of the new table); the model keeps its reference unchanged.
struct UnresolvedLayer {
    int kit = 0;                      // kit position 0 to 99
    LayerKind kind = LayerKind::PadA;
    int number = 0;                   // hi-hat sound 1 to 5, or input 0 to 18
    QString file;                     // the layer's file text

    bool operator==(const UnresolvedLayer& o) const
    {
        return kit == o.kit && kind == o.kind && number == o.number && file == o.file;
    }
};

// What a kit builder could not do. The file must not be written unless
// ok() holds; the caller turns the rest into its message.
struct KitChunkReport {
    QVector<UnresolvedLayer> unresolved;
    // False when the kit or the sound table could not be built from the
    // lists (no such kit, metronome set incomplete, lists that do not pair).
    bool tableBuilt = true;

    bool ok() const { return tableBuilt && unresolved.isEmpty(); }
};

enum class KitFileKind { Bin, KitIni };

// Looks layers up in the sound list of a save by their file text, exactly
// and case-sensitively; when several sounds carry the same file the last one
// wins.
class SoundResolver
{
public:
    explicit SoundResolver(const QVector<SOUND_INDEX>& sounds);

    // Resolves the hi-hat sounds 1 to 5, then inputs 0 to 18 (A, then B) of
    // one kit, writing number and positions into the model:
    // - empty file text: Bin: no sound (0xFFFF) with zero positions; KitIni:
    //   number 0 with the positions left as they are;
    // - a matching sound: its wave_No, start_cluster, wave_length,
    //   wave_start and wave_end;
    // - no match: the layer is left as it is and reported.
    QVector<UnresolvedLayer> resolve(soundKit& kit, int kitPosition, KitFileKind kind) const;

private:
    QVector<SOUND_INDEX> m_sounds;
    QHash<QString, int> m_last;  // file text -> index of its last sound
};

// Gives kit the wave numbers and positions of its layers in resolved (the
// same kit after SoundResolver::resolve): the values of its pedal and input
// records; names, file texts and the base values stay.
void takeResolvedSounds(soundKit& kit, const soundKit& resolved);

// Fills one kit's file records from the model:
// - Bin: kit number as the model holds it, effect numbers 4 stored as 10,
//   reserved byte 0 of the base record = reservedByte0;
// - KitIni: kit number kitNo, effect numbers as they stand, reserved 0;
// - both: active effect number 4 stored as 10, name cut to 13 Latin-1 bytes,
//   reserved bytes of pedal and pads 0, all 19 inputs with both layers.
void fillKitRecords(const soundKit& kit, KitFileKind kind, quint8 kitNo, quint8 reservedByte0,
                    P_KIT_BASE_PARA& base, P_PEDAL_SETTING& pedal, P_KIT_PAD_SETTING (&pads)[PAD_NUM_MAX]);

// Gives the reported layers of kit kitPosition no sound in the records:
// number 0xFFFF (Bin) or 0 (KitIni), positions 0.
void clearUnresolvedLayers(const QVector<UnresolvedLayer>& layers, int kitPosition, KitFileKind kind,
                           P_PEDAL_SETTING& pedal, P_KIT_PAD_SETTING (&pads)[PAD_NUM_MAX]);

// The size of the file a layer's text names (low 32 bits), 0 when the text
// is empty or names no file.
quint32 soundFileSize(const QString& fileText);

// The packed 1,987-byte kit record of a module kit file for kit kitNum:
// sound numbers as the model holds them with 0xFFFF written as 0, layer B of
// FS1 and FS2 numbered 0, lengths and ends the sizes of the named sound
// files, starts 0, hi-hat start clusters 0, kit number kitNum, the name cut
// to 10 characters, pad_fs_ctrl and every reserved byte 0, effect numbers as
// they stand.
QByteArray moduleKitRecord(const soundKit& kit, int kitNum,
                           const std::function<quint32(const QString&)>& fileSize = soundFileSize);

} // namespace KitModel
