// Language files: any bytes decode and apply without harm, leave the entries
// that stay English alone, and each entry they change, written as a language
// file line, reads back to the same text.

#include "lang/message_table.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velota;
    static const Message_Table built_in;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    Message_Table table = built_in;
    table.Apply_Language_Text(Decode_Language_File(bytes));
    QString written;
    for (int i = 0; i < table.size(); ++i) {
        const QString& text = table.text(i);
        if (text.constData() == built_in.text(i).constData())
            continue;
        if (!table.Overridable(i) || text.contains(u'\n') || text.contains(u'\r'))
            std::abort();
        written += Language_File_Entry(i, text);
    }

    Message_Table again = built_in;
    again.Apply_Language_Text(written);
    for (int i = 0; i < table.size(); ++i)
        if (again.text(i) != table.text(i))
            std::abort();
    return 0;
}
