/*
 * velota-cli compile reads a project's parameter and topic files and compiles them into an image.
 * It writes the two bank files into --out, or by default into the project's Bin_Dir, then reports
 * their sizes. Exit code 1 marks a bad folder, unreadable sources or a failed compile, and 2 marks
 * a usage or write failure.
 */
#include "cli/commands.h"

#include "state/run_state.h"
#include "common/paths.h"
#include "project/project_layout.h"
#include "image/bank_files.h"
#include "image/compile_image.h"

#include <QDir>
#include <QStringList>

#include <cstdio>

namespace velota::cli {
namespace {

const char* const Missing_Project_File = "%1 does not exist: its defaults were compiled in its place.";

} // namespace

int Run_Compile(const QStringList& args)
{
    QString project;
    QString out;
    // Each of --out and a project may appear only once. "proj --out a --out b" fails on the second
    // --out, and any other word starting with "--" ends with usage and exit 2.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size() && out.isEmpty()) {
            out = args[++i];
        } else if (project.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            project = args[i];
        } else {
            std::fprintf(stderr, "usage: velota-cli compile PROJECT_DIR [--out DIR]\n");
            return 2;
        }
    }
    if (project.isEmpty()) {
        std::fprintf(stderr, "usage: velota-cli compile PROJECT_DIR [--out DIR]\n");
        return 2;
    }
    // Checked before any reading, so a mistyped folder gets its own message.
    if (!QDir(project).exists()) {
        std::fprintf(stderr, "velota-cli compile: %s is not a folder\n", qPrintable(project));
        return 1;
    }
    if (out.isEmpty())
        out = Project_Layout(project).Bin_Dir();

    const Project_Layout layout(project);
    const Project_Files files{layout.ParGen_File(), layout.Topic_File()};
    Project_Sources sources;
    QString error;
    if (!Read_Project_Sources(files, sources, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // A missing file is no error, but the user should know the image holds
    // defaults in its place.
    QStringList notes;
    // A missing file is listed as a note, not an error.
    if (!sources.ParGen)
        notes << QString::fromLatin1(Missing_Project_File).arg(files.ParGen_File);
    if (!sources.Topics)
        notes << QString::fromLatin1(Missing_Project_File).arg(files.Topic_File);
    const Compile_Result result = Compile_Image(std::move(sources));
    if (!result.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.Error));
        return 1;
    }
    const QString bank1 = Bank1_File_In(out);
    const QString bank2 = Bank2_File_In(out);
    // A failed write exits with 2, unlike the read and compile failures above.
    if (!Write_Bank_Files(bank1, bank2, result.Images, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    // Notes are printed only once both banks are written, just before the sizes.
    for (const QString& note : notes)
        std::printf("%s\n", qPrintable(note));
    std::printf("Wrote %s (%lld bytes)\nWrote %s (%lld bytes)\n", qPrintable(bank1),
        static_cast<long long>(result.Images.Bank1.size()), qPrintable(bank2),
        static_cast<long long>(result.Images.Bank2.size()));
    std::fflush(stdout);
    return 0;
}

} // namespace velota::cli
