/*
 * Writes a two-file project into a fresh temporary folder when constructed and keeps both paths in
 * files, so benchmarks can read, compile or diff a full-size project without building one
 * themselves. Element, Pem and Long_Template make the pieces: escaped elements for the parameter
 * file, PEM-shaped blocks of a few KB, and multi-line JSON-like templates that go into attribute
 * values. The constructor builds both documents in memory, then writes each file in one call. A
 * nonzero variant changes two values, so two instances form a pair that differ in known places.
 */
#pragma once
// A maximal project for the benchmarks: 50 publish and 50 subscribe rows
// with long templates, certificates and key of a few KB each.

#include "common/xml_escape.h"
#include "state/run_state.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <utility>

namespace velota {

// Gives <name>value</name>; the escaping call gets false here, while the topic rows below pass
// true where the text goes into an attribute value.
inline QByteArray Element(const char* name, const QString& value)
{
    QByteArray out = QByteArray("<") + name + ">";
    Append_Xml_Escaped(out, value, false);
    return out + "</" + name + ">";
}

// Each body line is 64 copies of one letter, cycling A to Z by line index, with CRLF endings: 40
// lines give 40 × 66 = 2640 characters plus the BEGIN and END lines.
inline QString Pem(const char* kind, int lines)
{
    QString text = QStringLiteral("-----BEGIN %1-----\r\n").arg(QLatin1String(kind));
    for (int i = 0; i < lines; ++i)
        text += QString(64, QLatin1Char('A' + i % 26)) + QStringLiteral("\r\n");
    return text + QStringLiteral("-----END %1-----\r\n").arg(QLatin1String(kind));
}

// A row's template has a device line carrying the row number, eight field lines with $VALUE$ and a
// closing ts line with $TIME$; the callers offset row by 100, 200 and 300, so the four templates
// of one row all differ.
inline QString Long_Template(int row)
{
    QString t = QStringLiteral("{\r\n  \"device\": \"gw-%1\",\r\n").arg(row);
    for (int i = 0; i < 8; ++i)
        t += QStringLiteral("  \"field_%1\": \"$VALUE$\",\r\n").arg(i);
    return t + QStringLiteral("  \"ts\": \"$TIME$\"\r\n}");
}

// A variant other than 0 changes the broker address and the first publish
// topic, as two revisions of one project differ.
struct Maximal_Project {
    // QTemporaryDir removes the folder and both files when this object is destroyed, so the paths
    // in files stay valid only while the object lives.
    QTemporaryDir dir;
    Project_Files files;

    explicit Maximal_Project(int variant = 0)
    {
        // The paths are set first because the write loop at the end takes them from files.
        files = {dir.filePath(QStringLiteral("ParGen.xml")), dir.filePath(QStringLiteral("MQTT_Set_Topic.xml"))};
        QByteArray pargen = "<Par_Gen>";
        pargen += Element("Eth_Conn_Device_Name", QStringLiteral("gateway-line-7"));
        pargen += Element("Eth_Conn_Enable_DNS", QStringLiteral("1"));
        // A nonzero variant switches the broker address here and appends "b" to publish topic 1
        // below; nothing else differs between variants.
        pargen += Element("MQTT_Server_URL", variant ? QStringLiteral("broker2.plant.example.com") : QStringLiteral("broker.plant.example.com"));
        pargen += Element("MQTT_Client_ID", QStringLiteral("gateway-line-7"));
        pargen += Element("MQTT_Username", QStringLiteral("line7"));
        pargen += Element("MQTT_Password", QStringLiteral("a long password"));
        pargen += Element("MQTT_Will_Topic_Name", QStringLiteral("plant/line7/status"));
        pargen += Element("MQTT_Will_Message", QStringLiteral("offline"));
        pargen += Element("WiFi_Type", QStringLiteral("1"));
        pargen += Element("WiFi_SSID", QStringLiteral("plant-net"));
        pargen += Element("TLS_Enable", QStringLiteral("1"));
        pargen += Element("TLS_Server_Auth_Certificate", Pem("CERTIFICATE", 40));
        pargen += Element("TLS_Client_Auth_Certificate", Pem("CERTIFICATE", 40));
        pargen += Element("TLS_Client_Auth_Key", Pem("PRIVATE KEY", 50));
        pargen += Element("NTP_Server_URL", QStringLiteral("pool.ntp.org"));
        pargen += Element("GSM_GPRS_APN", QStringLiteral("internet"));
        pargen += "</Par_Gen>";

        QByteArray topics = "<MQTT_Set_Topic><MQTT_Publish>";
        for (int i = 1; i <= 50; ++i) {
            topics += "<row Topic=\"plant/line7/sensor/" + QByteArray::number(i) + (variant && i == 1 ? "b" : "") + "\" Retained=\"Y\" QoS=\"1\" IPAddress=\"192.168.0."
                + QByteArray::number(i) + "\" InputTemplate=\"";
            Append_Xml_Escaped(topics, Long_Template(i), true);
            topics += "\" Template=\"";
            Append_Xml_Escaped(topics, Long_Template(i + 100), true);
            topics += "\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"1000\" Mnemonic=\"Sensor " + QByteArray::number(i) + "\"/>";
        }
        topics += "</MQTT_Publish><MQTT_Subscribe>";
        for (int i = 1; i <= 50; ++i) {
            topics += "<row Topic=\"plant/line7/cmd/" + QByteArray::number(i) + "\" Retained=\"N\" QoS=\"2\" IPAddress=\"10.0.0."
                + QByteArray::number(i) + "\" Port=\"502\" EthType=\"UDP\" InputTemplate=\"";
            Append_Xml_Escaped(topics, Long_Template(i + 200), true);
            topics += "\" Template=\"";
            Append_Xml_Escaped(topics, Long_Template(i + 300), true);
            topics += "\" Mnemonic=\"Command " + QByteArray::number(i) + "\"/>";
        }
        topics += "</MQTT_Subscribe></MQTT_Set_Topic>";

        // A failed open or a short write aborts the process, so no benchmark runs on a missing or
        // truncated document.
        for (const auto& [path, bytes] : {std::pair{files.ParGen_File, pargen}, std::pair{files.Topic_File, topics}}) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                std::abort();
        }
    }
};

} // namespace velota
