/*
 * Appends values low byte first to a caller-owned QByteArray, and reads or patches 16- and 32-bit
 * values at given offsets of an existing array.
 */
#pragma once
// Little-endian, packed output: the only way bytes of the image are formed.

#include <QByteArray>
#include <cstdint>

namespace velota {

class Byte_Writer {
public:
    // Holds only a reference, so the array must outlive the writer; each put grows it at its end.
    explicit Byte_Writer(QByteArray& out) : out_(out) {}

    void put_u8(uint8_t v) { out_.append(char(v)); }
    void put_u16(uint16_t v)
    {
        const char b[2] = {char(v), char(v >> 8)};
        out_.append(b, 2);
    }
    void put_u32(uint32_t v)
    {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out_.append(b, 4);
    }
    void put_i32(int32_t v) { put_u32(uint32_t(v)); }
    void put_bytes(const void* data, qsizetype size) { out_.append(static_cast<const char*>(data), size); }
    void put_zeros(qsizetype count) { out_.append(count, '\0'); }
    // The array's current size, so an offset taken before a put is where that value starts, ready
    // for Set_U32 later.
    qsizetype offset() const { return out_.size(); }

private:
    QByteArray& out_;
};

inline uint32_t Get_U32(const QByteArray& bytes, qsizetype at)
{
    const auto b = [&](qsizetype i) { return uint32_t(uint8_t(bytes[at + i])); };
    // Example: bytes 78 56 34 12 at at read as 0x12345678.
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

inline uint16_t Get_U16(const QByteArray& bytes, qsizetype at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

// Overwrites in place without growing the array, so at to at + 3 must already lie inside it.
inline void Set_U32(QByteArray& bytes, qsizetype at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(uint8_t(v >> (8 * i)));
}

} // namespace velota
