// Spreadsheet files of the topic tables: any bytes give a plan or a clear
// error, never more rows than a table holds, and the rows read come back the
// same when written and read again.

#include "topics/topic_csv.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velota;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (Topic_Grid_Kind kind : {Topic_Grid_Kind::Publish, Topic_Grid_Kind::Subscribe}) {
        const Import_Plan plan = Plan_Topic_Import(kind, bytes, QStringLiteral("f.csv"), Empty_Topic_Grid(kind));
        if (!plan.Error.isEmpty()) {
            if (!plan.Rows.isEmpty() || !plan.Changes.isEmpty())
                std::abort();
            continue;
        }
        if (plan.Rows.size() > Topic_Table_Rows || plan.Changes.size() != plan.Rows.size())
            std::abort();
        // Written out, the table is read back up to its first row without a topic.
        const Text_Grid grid = Apply_Import(plan);
        const Import_Plan back = Plan_Topic_Import(kind, Topic_Csv(kind, grid), QStringLiteral("back.csv"), grid);
        if (!back.Error.isEmpty())
            std::abort();
        qsizetype n = 0;
        while (n < plan.Rows.size() && Topic_Present(plan.Rows[n].value(0)))
            ++n;
        if (back.Rows != plan.Rows.mid(0, n))
            std::abort();
        // The rows after the first without a topic are not written, so the
        // file read back removes them from the grid they came from.
        for (const Import_Row& r : back.Changes) {
            const bool dropped = r.Change == Import_Change::Removed && r.Row > n;
            if (r.Change != Import_Change::Unchanged && r.Change != Import_Change::Refused && !dropped)
                std::abort();
        }
    }
    return 0;
}
