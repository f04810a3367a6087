#pragma once
// Decoding a bank file back into readable lines, with every reference and
// length checked, so integrators can see what a device will run with. A bank
// is sound only when the compile could have written exactly these bytes.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velota {

enum class Bank_Kind { Unknown, Bank1, Bank2 };

// Where a text shown in the lines lies in the file: Size bytes from At.
struct Text_Span {
    qsizetype At = 0;
    qsizetype Size = 0;
};

struct Bank_Dump {
    Bank_Kind Kind = Bank_Kind::Unknown;
    QStringList Lines;    // "0x0028 Eth_IP_Address = 192.168.2.205" and so on
    QStringList Problems; // empty for a sound image
    QList<Text_Span> Texts;
    bool Ok() const { return Kind != Bank_Kind::Unknown && Problems.isEmpty(); }
};

// Bank 2 is recognised by its two structure identifiers ("MQTC" at 14 and
// "MQTW" at 39); any other file of 2048 bytes is taken as bank 1.
Bank_Kind Detect_Bank(const QByteArray& bytes);

Bank_Dump Dump_Bank(const QByteArray& bytes);

} // namespace velota
