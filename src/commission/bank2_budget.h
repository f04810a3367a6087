#pragma once
// How much of bank 2 the project takes, measured on the compile's own layout
// (the same Assign_Places that the bank file is written from).

#include "image/compile_image.h"

#include <QList>
#include <optional>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace velota {

struct Bank2_Share {
    QString What;   // "client certificate", "publish row 3 output template", ...
    uint64_t Bytes; // with the closing 0 of a text
};

struct Bank2_Budget {
    uint64_t Used = 0;         // the length bank 2 would have; may exceed the bank
    QList<Bank2_Share> Shares; // header, every text and table; they add up to Used
    bool Near_Full() const { return Used * 10 > uint64_t(Bank2_Max_Size) * 9; }
    bool Too_Large() const { return Used > uint64_t(Bank2_Max_Size); }
    QList<Bank2_Share> Largest(int count) const; // texts only, largest first
};

// The shares of a record whose places Assign_Places has given.
Bank2_Budget Budget_Of(const TMQTT& laid_out, uint64_t used);

// Reads and lays out the sources as the compile does, without refusing a
// bank 2 that does not fit, so its size can be shown.
bool Measure_Bank2(Project_Sources sources, Bank2_Budget& budget, QString* error);

// "Bank 2: 1,234 of 524,288 bytes (0.2 %)" and, past 90 %, the texts that take most.
QStringList Budget_Lines(const Bank2_Budget& budget);

// The figure the parameter editor shows for its working copy: pargen is
// ParGen.xml as it would be written, topics the topic file as last read
// (topic_error: why it could not be read, which leaves nothing to measure).
struct Budget_Figure {
    QString Text;
    bool Measured = false;
    bool Near_Full = false;
};
Budget_Figure Working_Copy_Budget(const QByteArray& pargen, const QString& pargen_name,
    const std::optional<QByteArray>& topics, const QString& topic_name, const QString& topic_error);

} // namespace velota
