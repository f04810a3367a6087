// ParGen.xml reader: any bytes give a record or a clear error, and what the
// writer makes of that record reads back to the same record.

#include "project/pargen_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velota;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const ParGen first = Read_ParGen_Bytes(bytes, QStringLiteral("ParGen.xml"), &error);
    const QByteArray written = ParGen_Document(first);
    QString again_error;
    const ParGen again = Read_ParGen_Bytes(written, QStringLiteral("ParGen.xml"), &again_error);
    if (!again_error.isEmpty() || !(again == first))
        std::abort();
    return 0;
}
