/*
 * Checks the bank comparison. Each project is compiled to images and read back into Image_Content,
 * Compare_Images lists the changes, and Change_Line words each change as one line. Only
 * differences in the images count, so a setting that never reaches them, or one that compiles the
 * same, gives no line. Secrets show only that they changed, parameters follow the editor's panel
 * order, and topic rows are compared by row number and column.
 */
#include "image/bank_diff.h"

#include "image_fixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace velota {
namespace {

using test::ParGen_Xml;
using test::Sources;
using test::Topic_Xml;

// Compiles and reads back in one step, so a compile or read error fails the calling test itself
// instead of showing up as a strange diff.
Image_Content Content(const Project_Sources& sources)
{
    const Compile_Result result = Compile_Image(sources);
    EXPECT_TRUE(result.Ok()) << qPrintable(result.Error);
    Image_Content content;
    QString error;
    EXPECT_TRUE(Read_Image_Content(result.Images, content, &error)) << qPrintable(error);
    return content;
}

QStringList Diff(const Project_Sources& a, const Project_Sources& b)
{
    QStringList lines;
    for (const Image_Change& change : Compare_Images(Content(a), Content(b)))
        lines << Change_Line(change);
    return lines;
}

// Stands between the old and the new value in each change line.
const QString Arrow = QStringLiteral(" \u2192 ");

TEST(Bank_Diff, ParameterChangesByKey)
{
    struct Case {
        const char* key;
        QByteArray old_value, new_value;
        QString expected; // empty: nothing reaches the device
    };
    // An Ethernet_IP4 change shows the whole address on one Ethernet_IP1-4 line. A port with a
    // leading space compiles the same, so it gives no line.
    const Case cases[] = {
        {"MQTT_Server_URL", "a", "b", "parameter MQTT_Server_URL: \"a\"" + Arrow + "\"b\""},
        {"MQTT_Server_Port", "1883", "8883", "parameter MQTT_Server_Port: 1883" + Arrow + "8883"},
        {"Ethernet_IP4", "10", "11", "parameter Ethernet_IP1-4: 192.168.0.10" + Arrow + "192.168.0.11"},
        {"GSM_GPRS_APN", "web", "net", "parameter GSM_GPRS_APN: \"web\"" + Arrow + "\"net\""},
        {"WiFi_SSID", "plant", "pump", "parameter WiFi_SSID: \"plant\"" + Arrow + "\"pump\""},
        // Terminal controls are escaped as dump escapes them.
        {"MQTT_Client_ID", "x", "x\xE2\x80\xAEy", "parameter MQTT_Client_ID: \"x\"" + Arrow + "\"x\\u202ey\""},
        // Secrets: only whether they changed.
        {"MQTT_Password", "hunter2", "hunter3", "parameter MQTT_Password: changed"},
        {"WiFi_PWD", "wifisecret1", "wifisecret2", "parameter WiFi_PWD: changed"},
        {"GSM_GPRS_PASSWORD", "gsmsecret1", "gsmsecret2", "parameter GSM_GPRS_PASSWORD: changed"},
        {"GSM_GPRS_PIN", "1234", "4321", "parameter GSM_GPRS_PIN: changed"},
        {"TLS_Client_Auth_Key_Password", "keypass1", "keypass2", "parameter TLS_Client_Auth_Key_Password: changed"},
        {"TLS_Client_Auth_Key", "KEYTEXT1", "KEYTEXT2", "parameter TLS_Client_Auth_Key: changed"},
        // Never reaches the image.
        {"MQTT_Topic_DALI_Answer", "a", "b", ""},
        // The station gateway is kept only in client mode (Wi-Fi type 1).
        {"WiFi_GAT4", "1", "2", ""},
        // A number the compile reads the same either way.
        {"MQTT_Server_Port", "1883", " 1883", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QStringList lines = Diff(Sources(ParGen_Xml({{c.key, c.old_value}})), Sources(ParGen_Xml({{c.key, c.new_value}})));
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << qPrintable(lines.join('\n'));
            continue;
        }
        ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join('\n'));
        EXPECT_EQ(lines[0], c.expected);
        // For a secret, the line must not hold the old or the new value itself.
        EXPECT_FALSE(lines[0].contains(QString::fromUtf8(c.old_value)) && c.expected.endsWith(QLatin1String("changed")));
        EXPECT_FALSE(lines[0].contains(QString::fromUtf8(c.new_value)) && c.expected.endsWith(QLatin1String("changed")));
    }
}

TEST(Bank_Diff, ParametersComeInTheEditorsOrder)
{
    // The file holds the Wi-Fi keys before the TLS ones; the editor shows the
    // TLS panel first, and the mobile panel last.
    const QStringList lines = Diff(Sources(ParGen_Xml({{"GSM_GPRS_APN", "a"}, {"WiFi_SSID", "a"}, {"NTP_Server_URL", "a"}, {"TLS_Enable", "0"}})),
        Sources(ParGen_Xml({{"GSM_GPRS_APN", "b"}, {"WiFi_SSID", "b"}, {"NTP_Server_URL", "b"}, {"TLS_Enable", "1"}})));
    // The four lines follow the editor's panels, not the order of the keys in the file.
    ASSERT_EQ(lines.size(), 4) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("parameter TLS_Enable:")));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("parameter NTP_Server_URL:")));
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("parameter WiFi_SSID:")));
    EXPECT_TRUE(lines[3].startsWith(QLatin1String("parameter GSM_GPRS_APN:")));
}

TEST(Bank_Diff, TopicTablesByRowAndColumn)
{
    const QByteArray row1 = "<row Topic='a/1' Retained='N' QoS='0' Mnemonic='one'/>";
    const QByteArray row2 = "<row Topic='a/2' Retained='N' QoS='0' Mnemonic='two'/>";
    const QByteArray row2_qos = "<row Topic='a/2' Retained='Y' QoS='2' Mnemonic='two'/>";
    const QByteArray sub1 = "<row Topic='s/1' QoS='1'/>";
    const QByteArray sub1_port = "<row Topic='s/1' QoS='1' Port='502'/>";
    const QStringList lines = Diff(Sources(std::nullopt, Topic_Xml(row1 + row2, sub1 + "<row Topic='s/2' QoS='0'/>")),
        Sources(std::nullopt, Topic_Xml(row1 + row2_qos + "<row Topic='a/3' Retained='N' QoS='0' Mnemonic='m'/>", sub1_port)));
    // Retained Y and N show as 1 and 0, and a missing Port counts as 0. A row found only in the
    // new file is added, and one found only in the old file is removed.
    EXPECT_EQ(lines,
        QStringList({"publish row 2 Retained: 0" + Arrow + "1", "publish row 2 QoS: 0" + Arrow + "2",
            QStringLiteral("publish row 3 added: \"a/3\""), "subscribe row 1 Port: 0" + Arrow + "502",
            QStringLiteral("subscribe row 2 removed: \"s/2\"")}));
}

TEST(Bank_Diff, AnImageAgainstItselfHasNoDifference)
{
    const Project_Sources full = Sources(ParGen_Xml({{"MQTT_Server_URL", "broker"}, {"MQTT_Password", "p"}, {"GSM_GPRS_PIN", "1"}}),
        Topic_Xml("<row Topic='t' Retained='Y' QoS='1' Mnemonic='d'/>", "<row Topic='s' QoS='2'/>"));
    // The same sources, secrets included, compile to equal images.
    EXPECT_TRUE(Diff(full, full).isEmpty());
}

TEST(Bank_Diff, ACorruptBankIsRefused)
{
    Compile_Result result = Compile_Image(Sources(ParGen_Xml({{"MQTT_Server_URL", "b"}})));
    ASSERT_TRUE(result.Ok());
    Image_Content content;
    QString error;
    // Each bank passed in the other's place is refused.
    Bank_Images swapped{result.Images.Bank2, result.Images.Bank1};
    EXPECT_FALSE(Read_Image_Content(swapped, content, &error));
    // One changed byte breaks bank 1's checksum, and the error names that bank.
    result.Images.Bank1[0x30] = char(1); // the checksum no longer holds
    EXPECT_FALSE(Read_Image_Content(result.Images, content, &error));
    EXPECT_TRUE(error.contains(QLatin1String("bank 1"))) << qPrintable(error);
}

} // namespace
} // namespace velota
