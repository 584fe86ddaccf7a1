#pragma once
// The one rule by which names become bytes and bytes become names, for every
// reader and writer of names: kit and sound names in kit files, the module's
// .prm records and the sound-order file wave_sort.txt.
//
// Reading: the bytes up to the first zero byte are UTF-8 when they are valid
// UTF-8, otherwise Latin-1. Every byte sequence reads as some text; ASCII
// reads the same either way.
//
// Writing: one Latin-1 byte per character. A name that cannot be stored so
// that it reads back unchanged (a character outside Latin-1 or a zero
// character, or Latin-1 bytes that happen to form a multi-byte UTF-8
// sequence, such as "Ã©") is stored under its fallback name instead of being
// cut at that character. ASCII names keep exactly the bytes the older helpers
// (KitModel::str2CharArray) wrote.
//
// Drop-in forms of the older helpers:
//   KitModel::charArray2String(data, len)  ->  NameCodec::fromField(data, len)
//   KitModel::str2CharArray(s, field, len) ->  NameCodec::toField(s, field, len, fallback)

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace NameCodec {

// True when the bytes are well-formed UTF-8: no stray continuation bytes, no
// truncated or overlong sequences, no UTF-16 surrogates, nothing above
// U+10FFFF.
bool isValidUtf8(const char* data, int size);
inline bool isValidUtf8(const QByteArray& bytes)
{
    return isValidUtf8(bytes.constData(), bytes.size());
}

// The text of the bytes by the reading rule; a zero byte does not end it
// here (see fromField for fixed-width fields).
QString decode(const char* data, int size);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}

// The text of a fixed-width field: its first len bytes up to the first zero
// byte, by the reading rule. A field that fills its width has no terminator.
QString fromField(const char* data, quint32 len);
inline QString fromField(const quint8* data, quint32 len)
{
    return fromField(reinterpret_cast<const char*>(data), len);
}

// True when the name stores as Latin-1 bytes that read back as the same
// name: every character between U+0001 and U+00FF and the bytes not valid
// multi-byte UTF-8.
bool isStorable(const QString& name);

// The bytes a storable name is written as (one Latin-1 byte per character);
// an empty array for a name that is not storable.
QByteArray encode(const QString& name);

// The bytes of a name in a text of free length (a line of wave_sort.txt):
// the Latin-1 bytes of a storable name; any other name as UTF-8, which the
// reading rule reads back as the same name. Nothing is cut or replaced.
QByteArray encodeText(const QString& name);

// The name as it is stored: the name itself when storable, else the fallback
// when that is storable, else an empty name.
QString storedName(const QString& name, const QString& fallback);

// Writes a name into a fixed-width field of `length` bytes: the first
// min(length, name length) characters as Latin-1, the rest of the field zero
// bytes, no terminator when the name fills the field. When those characters
// cannot be stored, the fallback is written the same way (and an empty field
// when the fallback cannot be stored either). Returns true when the name
// itself was written, false when the fallback (or nothing) took its place.
bool toField(const QString& name, char* field, int length, const QString& fallback);

} // namespace NameCodec
