/*
 * Decodes each bank file named on the command line. For each file it prints the kind, size and
 * decoded lines to stdout and its problems to stderr, then ends with a sound or corrupt verdict.
 */
#include "cli/commands.h"

#include "common/read_file.h"
#include "image/bank_dump.h"
#include "image/mqtt_record.h"

namespace velota::cli {

int Run_Dump(const QStringList& args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: velota-cli dump FILE...\n");
        return 2;
    }
    int status = 0;
    for (const QString& path : args) {
        // No bank is larger than bank 2 at its limit; a FIFO, device or
        // larger file is refused before anything is allocated for it.
        const File_Read read = Read_Regular_File(path, Bank2_Max_Size);
        if (!read.Ok()) {
            std::fprintf(stderr, "%s\n",
                qPrintable(read.Status == Read_Status::Missing ? QStringLiteral("%1: no such file").arg(path) : read.Error));
            status = 1;
            // A missing or unreadable file marks the run failed, but the remaining files are still
            // dumped.
            continue;
        }
        const QByteArray& bytes = read.Bytes;
        const Bank_Dump dump = Dump_Bank(bytes);
        const char* kind = dump.Kind == Bank_Kind::Bank1 ? "bank 1" : dump.Kind == Bank_Kind::Bank2 ? "bank 2" : "unknown";
        std::printf("%s: %s, %lld bytes\n", qPrintable(path), kind, static_cast<long long>(bytes.size()));
        for (const QString& line : dump.Lines)
            std::printf("%s\n", line.toUtf8().constData());
        for (const QString& problem : dump.Problems)
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), problem.toUtf8().constData());
        std::printf("%s: %s\n", qPrintable(path), dump.Ok() ? "sound" : "CORRUPT");
        // The exit status is 1 when any file was missing, unreadable or corrupt, and 0 only when
        // every one was sound.
        if (!dump.Ok())
            status = 1;
    }
    return status;
}

} // namespace velota::cli
