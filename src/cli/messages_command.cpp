/*
 * Writes the built-in message table to stdout as a language file. It exits 1 on a short write and
 * 2 when given any argument.
 */
#include "cli/commands.h"
#include "lang/message_table.h"

#include <cstdio>

namespace velota::cli {

int Run_Messages(const QStringList& args)
{
    if (!args.isEmpty()) {
        std::fprintf(stderr, "velota-cli messages takes no arguments\n");
        return 2;
    }
    const QByteArray file = Built_In_Language_File();
    return std::fwrite(file.constData(), 1, size_t(file.size()), stdout) == size_t(file.size()) ? 0 : 1;
}

} // namespace velota::cli
