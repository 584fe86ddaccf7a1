/*
 * Implements the name rule. isValidUtf8 checks strict UTF-8 byte by byte, decode chooses UTF-8 or
 * Latin-1 from that check, and fromField cuts a fixed field at its first zero byte before
 * decoding. The writers rest on isStorable, which accepts a name only when its Latin-1 bytes
 * decode back to the same text.
 */
#include "namecodec.h"

#include <cstring>

namespace NameCodec {

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

bool isValidUtf8(const char* data, int size)
{
    // Null or empty input counts as valid, and decode turns it into an empty string.
    if (!data || size <= 0)
        return true;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    int i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        // lo and hi narrow only the second byte, where overlong, surrogate and out-of-range forms
        // show; later bytes need only be continuation bytes. E0 80 80 fails because 0x80 is below
        // 0xA0.
        unsigned char lo = 0x80, hi = 0xBF;  // range of the first continuation byte
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c == 0xE0) {
            follow = 2;
            lo = 0xA0;  // no overlong forms
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            follow = 2;
        } else if (c == 0xED) {
            follow = 2;
            hi = 0x9F;  // no UTF-16 surrogates
        } else if (c == 0xF0) {
            follow = 3;
            lo = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            follow = 3;
        } else if (c == 0xF4) {
            follow = 3;
            hi = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;  // 0x80..0xC1, 0xF5..0xFF
        }
        // A sequence cut off by the end of the data fails here, before any byte past size is read.
        if (size - i - 1 < follow)
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= follow; ++k) {
            if (!isContinuation(p[i + k]))
                return false;
        }
        i += follow + 1;
    }
    return true;
}

QString decode(const char* data, int size)
{
    if (!data || size <= 0)
        return QString();
    return isValidUtf8(data, size) ? QString::fromUtf8(data, size) : QString::fromLatin1(data, size);
}

QString fromField(const char* data, quint32 len)
{
    if (!data || len == 0)
        return QString();
    const void* zero = std::memchr(data, 0, len);
    // Without a zero byte the whole field is used, capped at 0x7FFFFFFF so the int length cannot
    // overflow.
    const int n = zero ? int(static_cast<const char*>(zero) - data) : int(qMin<quint32>(len, 0x7FFFFFFF));
    return decode(data, n);
}

bool isStorable(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (const QChar ch : name) {
        const ushort u = ch.unicode();
        // A zero character would end the field on reading back, and anything above 0xFF has no
        // single Latin-1 byte.
        if (u == 0 || u > 0xFF)
            return false;
        bytes.append(char(u));
    }
    // Pure ASCII is valid UTF-8 and reads back unchanged; other Latin-1
    // bytes must not read as UTF-8, or they would come back as other text.
    return decode(bytes) == name;
}

QByteArray encode(const QString& name)
{
    if (!isStorable(name))
        return QByteArray();
    return name.toLatin1();
}

QByteArray encodeText(const QString& name)
{
    return isStorable(name) ? name.toLatin1() : name.toUtf8();
}

QString storedName(const QString& name, const QString& fallback)
{
    if (isStorable(name))
        return name;
    if (isStorable(fallback))
        return fallback;
    return QString();
}

bool toField(const QString& name, char* field, int length, const QString& fallback)
{
    if (!field || length <= 0)
        return true;
    // The name is cut to the field width before the check, so only the characters that fit must be
    // storable. The fallback is cut the same way, and an unstorable fallback leaves an all-zero
    // field with false returned.
    const QString cut = name.left(length);
    bool own = true;
    QByteArray bytes;
    if (isStorable(cut)) {
        bytes = cut.toLatin1();
    } else {
        own = false;
        const QString other = fallback.left(length);
        if (isStorable(other))
            bytes = other.toLatin1();
    }
    std::memset(field, 0, size_t(length));
    // Each character is one byte, so bytes never exceed length; the min still keeps the copy
    // inside the field.
    std::memcpy(field, bytes.constData(), size_t(qMin(length, bytes.size())));
    return own;
}

} // namespace NameCodec
