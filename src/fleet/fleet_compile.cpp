/*
 * Checks, compiles and writes many project folders, several at once, and lays the results out as a
 * text table. Compile_Fleet_Project runs Check_Project, which also hands back the bank images. It
 * compares them with the bank files already in bin to name what changed, then writes the new
 * banks. Compile_Fleet gives out project indexes from a shared atomic counter to worker threads;
 * each thread fills only the row slots it claimed and marks them done. Fleet_Compile_Header and
 * Fleet_Compile_Cells turn rows into cells, and Table_Lines aligns them.
 */
#include "fleet/fleet_compile.h"

#include "common/read_file.h"
#include "common/xml_file.h"
#include "fleet/fleet_messages.h"
#include "fleet/project_check.h"
#include "image/bank_files.h"
#include "image/compile_image.h"
#include "image/mqtt_record.h"
#include "lang/message_table.h"
#include "project/project_layout.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace velota {
namespace {

// What bin held before this compile; a missing bank reads as none.
std::optional<QByteArray> Baseline(const QString& path)
{
    // Any read status other than Ok, not only a missing file, gives no baseline.
    File_Read read = Read_Regular_File(path, Bank2_Max_Size);
    if (!read.Ok())
        return std::nullopt;
    return std::move(read.Bytes);
}

Bank_Change Change_Against(const std::optional<QByteArray>& bank1, const std::optional<QByteArray>& bank2,
    const Bank_Images& images)
{
    // If either old bank could not be read, the whole compile counts as a first compile, even when
    // the other bank matches.
    if (!bank1 || !bank2)
        return Bank_Change::First_Compile;
    // A byte-for-byte comparison; for example, when only the bank 2 image differs, the result is
    // Bank2.
    const bool first = *bank1 != images.Bank1;
    const bool second = *bank2 != images.Bank2;
    if (first && second)
        return Bank_Change::Both;
    if (first)
        return Bank_Change::Bank1;
    return second ? Bank_Change::Bank2 : Bank_Change::Unchanged;
}

QString Change_Text(Bank_Change change)
{
    switch (change) {
    case Bank_Change::First_Compile:
        return Msg(Msg_Fleet_First_Compile);
    case Bank_Change::Unchanged:
        return Msg(Msg_Fleet_Unchanged);
    case Bank_Change::Bank1:
        return Msg(Msg_Fleet_Bank_Changed).arg(QStringLiteral("bank 1"));
    case Bank_Change::Bank2:
        return Msg(Msg_Fleet_Bank_Changed).arg(QStringLiteral("bank 2"));
    case Bank_Change::Both:
        return Msg(Msg_Fleet_Bank_Changed).arg(QStringLiteral("bank 1, bank 2"));
    }
    // Reached only for a value outside the five enumerators.
    return {};
}

} // namespace

Fleet_Compile_Row Compile_Fleet_Project(const QString& folder, const QString& name)
{
    Fleet_Compile_Row row;
    row.Project = name;
    if (!QFileInfo(folder).isDir()) {
        row.Result = Msg(Msg_Fleet_Not_A_Project).arg(name);
        return row;
    }
    // The check compiles the project as it stands; its images are the ones written.
    Bank_Images images;
    // Code 0 means the project passed and images holds what it compiled to; 2 carries the message
    // in Fatal; any other code carries it in Verdict.
    const Check_Report report = Check_Project(folder, &images);
    if (report.Code != 0) {
        row.Result = report.Code == 2 ? report.Fatal : report.Verdict;
        return row;
    }
    const Project_Layout layout(folder);
    // Both baselines are read before Write_Bank_Files replaces them; otherwise the new images
    // would be compared with themselves.
    row.Changed = Change_Against(Baseline(layout.Bank1_File()), Baseline(layout.Bank2_File()), images);
    QString error;
    if (!Write_Bank_Files(layout.Bank1_File(), layout.Bank2_File(), images, &error)) {
        row.Result = error;
        return row;
    }
    row.Ok = true;
    row.Result = Msg(Msg_Fleet_Compiled);
    // Set only on success, so a refused row keeps 0 bytes.
    row.Bank2_Used = uint64_t(images.Bank2.size());
    return row;
}

QList<Fleet_Compile_Row> Compile_Fleet(const QList<Fleet_Project>& projects, const std::atomic<bool>& cancel,
    const std::function<void(int done)>& progress, int workers)
{
    // Each worker writes only the entries of its own projects.
    std::vector<Fleet_Compile_Row> rows(size_t(projects.size()));
    // The flags are char rather than bool because std::vector<bool> packs bits, and threads
    // writing neighbouring flags would then race.
    std::vector<char> done(size_t(projects.size()), 0);
    std::atomic<qsizetype> next {0};
    std::atomic<int> finished {0};
    std::mutex report;
    // Projects are independent folders: several at a time keep the processor
    // busy while one waits for its files.
    const auto work = [&] {
        // fetch_add gives each index to exactly one thread. Cancel is tested before the next index
        // is claimed, so a project already claimed is always finished.
        for (qsizetype i; !cancel.load() && (i = next.fetch_add(1)) < projects.size();) {
            rows[size_t(i)] = Compile_Fleet_Project(projects[i].Folder, projects[i].Name);
            done[size_t(i)] = 1;
            // The mutex makes progress calls one at a time, but two threads that take counts 3 and
            // 4 may report them in either order.
            const int count = finished.fetch_add(1) + 1;
            if (progress) {
                const std::lock_guard<std::mutex> lock(report);
                progress(count);
            }
        }
    };
    // Uses workers when it is positive, otherwise the hardware thread count with a floor of 2,
    // then clamps to between 1 and the number of projects. For example, 3 projects on 8 cores
    // gives 3 threads; 0 projects gives 1, whose loop ends at once.
    const int count = int(std::clamp<qsizetype>(workers > 0 ? workers : std::max(2u, std::thread::hardware_concurrency()), 1,
        std::max<qsizetype>(projects.size(), 1)));
    std::vector<std::thread> threads;
    // The calling thread is the last worker, so only count minus one threads are started.
    for (int t = 1; t < count; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    // A cancelled run keeps the projects done, in their order.
    QList<Fleet_Compile_Row> out;
    // Rows are taken by index, so they keep the given order whichever thread finished them.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (done[i])
            out << std::move(rows[i]);
    }
    return out;
}

QStringList Fleet_Compile_Header()
{
    return {Msg(Msg_Fleet_Col_Project), Msg(Msg_Fleet_Col_Result), Msg(Msg_Fleet_Col_Bank2), Msg(Msg_Fleet_Col_Changed)};
}

QStringList Fleet_Compile_Cells(const Fleet_Compile_Row& row)
{
    // A refused project's reason ends its line, whatever its length.
    if (!row.Ok)
        return {row.Project, row.Result};
    const QLocale c = QLocale::c();
    // The share is a percentage with one decimal; a bank 2 image half the maximum size shows 50.0.
    // The C locale keeps the byte count independent of the user's locale.
    const double share = 100.0 * double(row.Bank2_Used) / double(Bank2_Max_Size);
    return {row.Project, row.Result, Msg(Msg_Fleet_Bank2_Use).arg(c.toString(qulonglong(row.Bank2_Used))).arg(share, 0, 'f', 1),
        Change_Text(row.Changed)};
}

QStringList Table_Lines(const QList<QStringList>& rows)
{
    // A column's width comes only from rows in which it is not the last cell. For example, rows
    // {"a","bbbb"} and {"cc","d","e"} give widths 2, 1, 0, so the first line becomes "a   bbbb".
    QList<qsizetype> widths;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (widths.size() <= c)
                widths << 0;
            // The last column is never padded, so a long error text does not widen the table.
            if (c + 1 < row.size())
                widths[c] = std::max(widths[c], row[c].size());
        }
    }
    QStringList lines;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c].leftJustified(widths[c]) + QStringLiteral("  ") : row[c];
        // trimmed also removes the padding left when a row's last cell is empty.
        lines << line.trimmed();
    }
    return lines;
}

} // namespace velota
