#include "fleet/project_check.h"

#include "commission/bank2_budget.h"
#include "commission/tls_check.h"
#include "common/xml_file.h"
#include "image/bank2_layout.h"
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

// The project as read once: both files parsed, and the compile's records
// filled and laid out at most once, for the verdict and the bank 2 figure alike.
struct Project_Work {
    Project_Documents Documents;
    bool Laid = false;
    bool Filled = false;
    QString Error; // why the records could not be filled
    TBank1_Record Bank1;
    TMQTT Mqtt;
    uint64_t Length = 0;

    bool Lay_Out()
    {
        if (!Laid) {
            Laid = true;
            Filled = Fill_Records(Documents, Bank1, Mqtt, &Error);
            if (Filled)
                Length = Assign_Places(Mqtt);
        }
        return Filled;
    }
};

// Advice after the verdict: what ParGen.xml holds that a save or the compile
// changes, what the TLS texts hold and how full bank 2 is. Gives false when
// bank 2 does not fit, which the compile refuses.
bool Add_Warnings(Project_Work& work, const ParGen& values, Check_Report& report)
{
    // A missing ParGen.xml holds nothing to change; an unreadable one never gets here.
    const Project_Document& pargen = work.Documents.ParGen;
    QStringList lines = pargen.Parsed() ? ParGen_Changes(pargen.Doc, pargen.Name) : QStringList();
    lines << Tls_Warnings(values, QDateTime::currentDateTimeUtc());
    bool fits = true;
    if (work.Lay_Out()) {
        const Bank2_Budget budget = Budget_Of(work.Mqtt, work.Length);
        const QStringList budget_lines = Budget_Lines(budget);
        lines << budget_lines;
        fits = !budget.Too_Large();
        if (!fits && report.Verdict.isEmpty() && !budget_lines.isEmpty())
            report.Verdict = budget_lines.first();
    } else {
        lines << QStringLiteral("bank 2 could not be measured: %1").arg(work.Error);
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

// The compile's verdict on the project as it was read.
bool Compile_Passes(Project_Work& work, Check_Report& report, Bank_Images* images)
{
    if (!work.Lay_Out()) {
        Refuse(report, work.Error.isEmpty() ? QStringLiteral("The compile failed.") : work.Error);
        return false;
    }
    Compile_Result result = Compile_Laid_Out(work.Bank1, work.Mqtt, work.Length);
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
int Check_Topics(const Project_Document& topics, Check_Report& report)
{
    // Read as the topic editor reads it: a missing file gives empty tables.
    Topic_Tables tables;
    QString error;
    const bool read = topics.Read_Error.isEmpty() && topics.Parse_Error.isEmpty()
        && (!topics.Exists || Parse_Topic_Tables(topics.Doc, topics.Name, tables, &error));
    if (!read) {
        report.Fatal = !topics.Read_Error.isEmpty() ? topics.Read_Error
            : !topics.Parse_Error.isEmpty()         ? topics.Parse_Error
                                                    : error;
        return 2;
    }
    const Topic_Check failure = Controllo_dati(tables);
    if (!failure.Ok())
        Refuse(report, Topic_Check_Text(failure));
    for (const QString& line : Topic_Warnings(tables, QFileInfo(topics.Name).fileName()))
        report.Lines << Warning_Prefix + line;
    return failure.Ok() ? 0 : 1;
}

} // namespace

Check_Report Check_Project(const QString& folder, Bank_Images* images)
{
    Check_Report report;
    const Project_Layout layout(folder);
    // Each file is read and parsed once; the editors' readers, the compile
    // and the bank 2 figure all work on the same documents.
    Project_Work work;
    Read_Project_Documents(Project_Files {layout.ParGen_File(), layout.Topic_File()}, work.Documents);
    // Read as the parameter editor reads it: a missing file gives the
    // defaults, which the editor would show and check the same way.
    const Project_Document& pargen = work.Documents.ParGen;
    if (!pargen.Read_Error.isEmpty() || !pargen.Parse_Error.isEmpty()) {
        report.Code = 2;
        report.Fatal = !pargen.Read_Error.isEmpty() ? pargen.Read_Error : pargen.Parse_Error;
        return report;
    }
    const ParGen values = pargen.Exists ? Parse_ParGen(pargen.Doc) : ParGen {};
    if (const int failed = Controllo_Dati(values)) {
        Refuse(report, Msg(failed));
        Add_Warnings(work, values, report);
        report.Code = 1;
        return report;
    }
    // Then the topic editor's checks, on the file as that editor loads it.
    // A file the editor could only open in part is no verdict on the topics.
    const int topics = Check_Topics(work.Documents.Topics, report);
    if (topics == 2) {
        report.Code = 2;
        report.Lines.clear();
        return report;
    }
    // Whatever the editors let pass, a project the compile refuses is no
    // project the device can get.
    const bool compiles = topics != 0 || Compile_Passes(work, report, images);
    const bool fits = Add_Warnings(work, values, report);
    report.Code = topics == 0 && compiles && fits ? 0 : 1;
    return report;
}

} // namespace velota
