#pragma once
// One compile run over many projects: each is checked as check checks it,
// compiled, and its images written to its bin folder, as compile does. The
// images bin held before are the baseline of what changed: they are what
// the last update sent, since an update compiles into bin before it sends.

#include <QString>
#include <QStringList>

#include <QList>

#include <atomic>
#include <functional>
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

struct Fleet_Project {
    QString Folder;
    QString Name; // as the table shows it
};

// Compile_Fleet_Project over every project, several at a time (workers; 0:
// as many as the processor runs, at least 2), the rows in the order given.
// progress, when set, is called after each project with how many are done,
// from the thread that did it, one call at a time. Once cancel is set no
// further project starts; the rows of those done are returned.
QList<Fleet_Compile_Row> Compile_Fleet(const QList<Fleet_Project>& projects, const std::atomic<bool>& cancel,
    const std::function<void(int done)>& progress = {}, int workers = 0);

// The row as the table's cells: project, result, bank 2 use, what changed.
QStringList Fleet_Compile_Cells(const Fleet_Compile_Row& row);
QStringList Fleet_Compile_Header();

// The cells as a table of aligned columns, header first.
QStringList Table_Lines(const QList<QStringList>& rows);

} // namespace velota
