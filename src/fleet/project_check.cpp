#include "fleet/project_check.h"

#include "commission/bank2_budget.h"
#include "commission/tls_check.h"
#include "common/read_file.h"
#include "common/xml_file.h"
#include "image/compile_image.h"
#include "image/pargen_changes.h"
#include "lang/message_table.h"
#include "params/pargen_check.h"
#include "params/pargen_commission.h"
#include "project/pargen_file.h"
#include "project/project_layout.h"
#include "project/topic_verdict.h"
#include "topics/topic_check.h"
#include "topics/topic_grid.h"

#include <QDateTime>
#include <QFileInfo>

namespace velota {
namespace {

const QString Warning_Prefix = QStringLiteral("warning: ");

// What ParGen.xml holds that the editor's next save or the compile would
// change; nothing for a missing or unreadable file, which is judged apart.
QStringList ParGen_Lines(const QString& path)
{
    const File_Read read = Read_Regular_File(path, Max_Project_File_Size);
    if (!read.Ok())
        return {};
    pugi::xml_document doc;
    if (Load_Xml_Bytes(read.Bytes, path, doc, Blank_Texts::Keep).status != Xml_Status::Loaded)
        return {};
    return ParGen_Changes(doc, path);
}

// Advice after the verdict: what ParGen.xml holds that a save or the compile
// changes, what the TLS texts hold and how full bank 2 is. Gives false when
// bank 2 does not fit, which the compile refuses.
bool Add_Warnings(const Project_Layout& layout, const ParGen& values, Check_Report& report)
{
    QStringList lines = ParGen_Lines(layout.ParGen_File());
    lines << Tls_Warnings(values, QDateTime::currentDateTimeUtc());
    const Project_Files files {layout.ParGen_File(), layout.Topic_File()};
    Project_Sources sources;
    Bank2_Budget budget;
    QString error;
    bool fits = true;
    if (Read_Project_Sources(files, sources, &error) && Measure_Bank2(std::move(sources), budget, &error)) {
        const QStringList budget_lines = Budget_Lines(budget);
        lines << budget_lines;
        fits = !budget.Too_Large();
        if (!fits && report.Verdict.isEmpty() && !budget_lines.isEmpty())
            report.Verdict = budget_lines.first();
    } else {
        lines << QStringLiteral("bank 2 could not be measured: %1").arg(error);
    }
    for (const QString& line : lines)
        report.Lines << Warning_Prefix + line;
    return fits;
}

void Refuse(Check_Report& report, const QString& verdict)
{
    report.Lines << verdict;
    if (report.Verdict.isEmpty())
        report.Verdict = verdict;
}

// The compile's verdict on the project as it stands on disk.
bool Compile_Passes(const Project_Layout& layout, Check_Report& report, Bank_Images* images)
{
    const Project_Files files {layout.ParGen_File(), layout.Topic_File()};
    Compile_Result result = Compile_Image(files);
    if (result.Ok()) {
        if (images)
            *images = std::move(result.Images);
        return true;
    }
    Refuse(report, result.Error);
    return false;
}

// The topic file: the editor's rules (1) and what its next save or the
// compile would drop or change (warnings); 2 when it cannot be judged.
int Check_Topics(const Project_Layout& layout, Check_Report& report)
{
    const QString path = layout.Topic_File();
    Topic_Tables tables;
    QString error;
    if (Read_Topic_File(path, tables, error) == Topic_Load::Failed) {
        report.Fatal = error;
        return 2;
    }
    const Topic_Check failure = Controllo_dati(tables);
    if (!failure.Ok())
        Refuse(report, Topic_Check_Text(failure));
    for (const QString& line : Topic_Warnings(tables, QFileInfo(path).fileName()))
        report.Lines << Warning_Prefix + line;
    return failure.Ok() ? 0 : 1;
}

} // namespace

Check_Report Check_Project(const QString& folder, Bank_Images* images)
{
    Check_Report report;
    const Project_Layout layout(folder);
    // Read as the parameter editor reads it: a missing file gives the
    // defaults, which the editor would show and check the same way.
    QString error;
    const ParGen values = Read_ParGen(layout.ParGen_File(), &error);
    if (!error.isEmpty()) {
        report.Code = 2;
        report.Fatal = error;
        return report;
    }
    if (const int failed = Controllo_Dati(values)) {
        Refuse(report, Msg(failed));
        Add_Warnings(layout, values, report);
        report.Code = 1;
        return report;
    }
    // Then the topic editor's checks, on the file as that editor loads it.
    // A file the editor could only open in part is no verdict on the topics.
    const int topics = Check_Topics(layout, report);
    if (topics == 2) {
        report.Code = 2;
        report.Lines.clear();
        return report;
    }
    // Whatever the editors let pass, a project the compile refuses is no
    // project the device can get.
    const bool compiles = topics != 0 || Compile_Passes(layout, report, images);
    const bool fits = Add_Warnings(layout, values, report);
    report.Code = topics == 0 && compiles && fits ? 0 : 1;
    return report;
}

} // namespace velota
