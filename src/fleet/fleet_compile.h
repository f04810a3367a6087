#pragma once
// One compile run over many projects: each is checked as check checks it,
// compiled, and its images written to its bin folder, as compile does. The
// images bin held before are the baseline of what changed: they are what
// the last update sent, since an update compiles into bin before it sends.

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

namespace velota {

enum class Bank_Change { First_Compile, Unchanged, Bank1, Bank2, Both };

struct Fleet_Compile_Row {
    QString Project;
    bool Ok = false;
    QString Result;          // the first error when refused
    uint64_t Bank2_Used = 0; // bytes, when compiled
    Bank_Change Changed = Bank_Change::First_Compile;
};

// Checks, compiles and writes one project folder.
Fleet_Compile_Row Compile_Fleet_Project(const QString& folder, const QString& name);

// The row as the table's cells: project, result, bank 2 use, what changed.
QStringList Fleet_Compile_Cells(const Fleet_Compile_Row& row);
QStringList Fleet_Compile_Header();

// The cells as a table of aligned columns, header first.
QStringList Table_Lines(const QList<QStringList>& rows);

} // namespace velota
