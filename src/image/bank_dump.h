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

// The topic rows, from 1, whose lines a partial dump shows.
struct Dump_Rows {
    QList<bool> Publish;   // index row - 1; a row past the end is not shown
    QList<bool> Subscribe;
    // The other image of a comparison: a header text equal to its text in
    // the same field is not shown either.
    const QByteArray* Against = nullptr;
};

// For a bank 2 the compile has just written in this process: the header's
// lines and those of the chosen rows only, with none of the soundness checks
// (they hold for the compile's own output), so that comparing two compiled
// images costs little more than what differs. The lines shown are exactly
// those Dump_Bank shows for them.
Bank_Dump Dump_Compiled_Bank2(const QByteArray& bytes, const Dump_Rows& rows);

} // namespace velota
