/*
 * Reads a compiled translation file into a QmFile. parseQm checks the 16-byte magic, then walks
 * sections made of one tag byte and a big-endian 32-bit length, and keeps each section in file
 * order. A hash section only yields a count of its 8-byte entries. A messages section goes to
 * parseMessages, which splits it into tagged fields and collects one QmMessage each time it meets
 * an end tag. Any truncated or unknown record stops parsing and leaves a reason in error.
 */
#include "qmfile.h"

namespace {

// Reads a big-endian 32-bit value without bounds checks, so every caller first makes sure four
// bytes remain after at.
quint32 be32(const QByteArray& b, int at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8)
        | quint32(quint8(b[at + 3]));
}

// Message tags.
enum : quint8 {
    TagEnd = 1,
    TagSourceText16 = 2,
    TagTranslation = 3,
    TagContext16 = 4,
    TagObsolete1 = 5,
    TagSourceText = 6,
    TagContext = 7,
    TagComment = 8,
    TagObsolete2 = 9
};

// Fields gather in msg until an end tag pushes it and starts a fresh one, so fields after the last
// end tag never reach out.
bool parseMessages(const QByteArray& d, QVector<QmMessage>* out, QString* error)
{
    int at = 0;
    QmMessage msg;
    while (at < d.size()) {
        const quint8 tag = quint8(d[at++]);
        if (tag == TagEnd) {
            out->push_back(msg);
            msg = QmMessage();
            continue;
        }
        // Tag 5 has no payload, while tag 9 is followed by four bytes that are skipped unread.
        if (tag == TagObsolete1)
            continue;
        if (tag != TagTranslation && tag != TagSourceText && tag != TagContext && tag != TagComment
            && tag != TagObsolete2) {
            *error = QStringLiteral("unknown message tag %1 at %2").arg(tag).arg(at - 1);
            return false;
        }
        if (tag == TagObsolete2) {
            if (d.size() - at < 4) {
                *error = QStringLiteral("short message record");
                return false;
            }
            at += 4;
            continue;
        }
        if (d.size() - at < 4) {
            *error = QStringLiteral("short message record");
            return false;
        }
        const quint32 len = be32(d, at);
        at += 4;
        // A length of 0xffffffff marks a null translation with no bytes after it, so it is counted
        // before the bounds check below.
        if (tag == TagTranslation && len == 0xffffffffu) {
            msg.hasTranslation = true;
            msg.translationIsNull = true;
            ++msg.translationCount;
            continue;
        }
        // The comparison is unsigned so that a huge len cannot pass. For example, with 10 bytes
        // left a len of 12 fails here.
        if (len > quint32(d.size() - at)) {
            *error = QStringLiteral("field longer than the section at %1").arg(at);
            return false;
        }
        const QByteArray field = d.mid(at, int(len));
        at += int(len);
        switch (tag) {
        case TagTranslation: {
            if (len % 2) {
                *error = QStringLiteral("odd translation length");
                return false;
            }
            QString t;
            // Reads the field as big-endian UTF-16. For example, the bytes 0x00 0x41 become QChar
            // 0x0041, which is 'A'.
            for (int i = 0; i + 1 < field.size(); i += 2)
                t.append(QChar(ushort((quint8(field[i]) << 8) | quint8(field[i + 1]))));
            msg.translation = t;
            msg.hasTranslation = true;
            ++msg.translationCount;
            break;
        }
        case TagSourceText:
            msg.source = field;
            break;
        case TagContext:
            msg.context = field;
            break;
        case TagComment:
            msg.comment = field;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

QByteArray qmMagic()
{
    static const unsigned char magic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                            0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
    return QByteArray(reinterpret_cast<const char*>(magic), 16);
}

// Starts from an empty QmFile, so after a failure out holds only what was read before the error.
bool parseQm(const QByteArray& bytes, QmFile* out, QString* error)
{
    *out = QmFile();
    if (!bytes.startsWith(qmMagic())) {
        *error = QStringLiteral("no .qm magic number");
        return false;
    }
    int at = 16;
    while (at < bytes.size()) {
        if (bytes.size() - at < 5) {
            *error = QStringLiteral("short section header at %1").arg(at);
            return false;
        }
        QmSection s;
        s.tag = quint8(bytes[at]);
        const quint32 len = be32(bytes, at + 1);
        at += 5;
        if (len > quint32(bytes.size() - at)) {
            *error = QStringLiteral("section %1 longer than the file").arg(s.tag);
            return false;
        }
        s.data = bytes.mid(at, int(len));
        at += int(len);
        out->sections.push_back(s);
        // Each section is stored before its contents are checked, so a bad hash or messages
        // section still appears in out->sections.
        if (s.tag == QmTagHashes) {
            if (len % 8) {
                *error = QStringLiteral("hash table size not a multiple of 8");
                return false;
            }
            out->hashEntries = int(len / 8);
        } else if (s.tag == QmTagMessages) {
            if (!parseMessages(s.data, &out->messages, error))
                return false;
        }
    }
    return true;
}
