/*
 * Splits a metafile into records once, in the constructor, and leaves the outcome in public
 * members for tests to inspect. The other methods read fields from the kept bytes through record
 * offsets, and reads outside the bytes give 0.
 */
#pragma once
// Reads enhanced metafiles back, record by record, for tests of what we write.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tvm::test {

struct TEmfRecord {
    std::uint32_t Type = 0;
    std::uint32_t Size = 0;
    qsizetype Offset = 0;
};

// A walk that runs out of bytes exactly between two records sets neither Malformed nor Trailing,
// so a test for completeness must also look at the last record's type.
class TEmfWalker {
public:
    explicit TEmfWalker(QByteArray bytes) : Bytes(std::move(bytes)) {
        qsizetype at = 0;
        while (at + 8 <= Bytes.size()) {
            TEmfRecord r{U32(at), U32(at + 4), at};
            // Size counts its own 8-byte header, so a smaller value could stall the walk. With 100
            // bytes, a record of 88 followed by one claiming 20 stops at 88: Malformed is set and
            // Trailing is 12.
            if (r.Size < 8 || r.Size % 4 != 0 || at + r.Size > Bytes.size()) {
                Malformed = true;
                break;
            }
            Records.push_back(r);
            at += r.Size;
            // Type 14 is the EMF end record; bytes after it are counted in Trailing and not
            // parsed.
            if (r.Type == 14) break;
        }
        Trailing = Bytes.size() - at;
    }

    std::uint32_t U32(qsizetype at) const {
        std::uint32_t v = 0;
        if (at >= 0 && at + 4 <= Bytes.size()) std::memcpy(&v, Bytes.constData() + at, 4);
        return v;
    }
    std::int32_t I32(qsizetype at) const { return static_cast<std::int32_t>(U32(at)); }
    std::uint16_t U16(qsizetype at) const {
        std::uint16_t v = 0;
        if (at >= 0 && at + 2 <= Bytes.size()) std::memcpy(&v, Bytes.constData() + at, 2);
        return v;
    }
    // Field at `offset` bytes into a record.
    std::int32_t Field(const TEmfRecord& r, int offset) const { return I32(r.Offset + offset); }

    std::vector<TEmfRecord> OfType(std::uint32_t type) const {
        std::vector<TEmfRecord> out;
        for (const TEmfRecord& r : Records)
            if (r.Type == type) out.push_back(r);
        return out;
    }
    // The UTF-16 text of an EMR_EXTTEXTOUTW record.
    QString Text(const TEmfRecord& r) const {
        // The character count and the text's offset, which is relative to the record: 3 characters
        // at offset 76 are read at 76, 78 and 80.
        const std::uint32_t n = U32(r.Offset + 44), off = U32(r.Offset + 48);
        QString s;
        for (std::uint32_t i = 0; i < n; ++i)
            s += QChar(U16(r.Offset + off + 2 * i));
        return s;
    }

    QByteArray Bytes;
    std::vector<TEmfRecord> Records;
    bool Malformed = false;
    qsizetype Trailing = 0;
};

} // namespace tvm::test
