/*
 * Builds the project source texts that compile tests feed in, without touching disk. ParGen_Xml
 * and Topic_Xml assemble the two XML documents from raw pieces, Sources packs them into a
 * Project_Sources where either may be absent, and Quad_Bytes gives four raw bytes.
 */
#pragma once
// Small project sources for the compile tests, built in memory.

#include "image/byte_writer.h"
#include "image/compile_image.h"

#include <QByteArray>
#include <initializer_list>
#include <utility>

namespace velota::test {

// <Par_Gen> with the given elements.
inline QByteArray ParGen_Xml(std::initializer_list<std::pair<const char*, QByteArray>> keys)
{
    QByteArray xml = "<Par_Gen>";
    for (const auto& [key, value] : keys)
        xml += "<" + QByteArray(key) + ">" + value + "</" + QByteArray(key) + ">";
    return xml + "</Par_Gen>";
}

inline QByteArray Topic_Xml(const QByteArray& publish_rows, const QByteArray& subscribe_rows)
{
    return "<MQTT_Set_Topic><MQTT_Publish>" + publish_rows + "</MQTT_Publish><MQTT_Subscribe>" + subscribe_rows
        + "</MQTT_Subscribe></MQTT_Set_Topic>";
}

inline Project_Sources Sources(std::optional<QByteArray> pargen, std::optional<QByteArray> topics = std::nullopt)
{
    Project_Sources s;
    s.ParGen = std::move(pargen);
    s.Topics = std::move(topics);
    return s;
}

inline QByteArray Quad_Bytes(int a, int b, int c, int d)
{
    // Each int is cut to a char, so only its low byte counts: 256 gives 0 and 300 gives 44.
    const char bytes[] = {char(a), char(b), char(c), char(d)};
    return QByteArray(bytes, 4);
}

} // namespace velota::test
