// MQTT_Set_Topic.xml reader: any bytes give tables or a clear error, and the
// tables saved and loaded again are the tables that were saved.

#include "topics/topic_tables.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velota;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Topic_Tables tables;
    QString error;
    const bool loaded = Load_Topic_Tables_Bytes(bytes, QStringLiteral("MQTT_Set_Topic.xml"), tables, &error);
    if (!loaded && error.isEmpty())
        std::abort();
    if (tables.Publish.size() > Topic_Table_Rows || tables.Subscribe.size() > Topic_Table_Rows)
        std::abort();

    // Saving keeps each table up to its first row without a topic.
    Topic_Tables expected = tables;
    for (qsizetype i = 0; i < expected.Publish.size(); ++i)
        if (!Topic_Present(expected.Publish[i].Topic)) {
            expected.Publish.resize(i);
            break;
        }
    for (qsizetype i = 0; i < expected.Subscribe.size(); ++i)
        if (!Topic_Present(expected.Subscribe[i].Topic)) {
            expected.Subscribe.resize(i);
            break;
        }
    Topic_Tables back;
    if (!Load_Topic_Tables_Bytes(Topic_Document(tables), QStringLiteral("saved"), back, &error))
        std::abort();
    if (!(back.Publish == expected.Publish) || !(back.Subscribe == expected.Subscribe))
        std::abort();
    return 0;
}
