#include "project/pargen_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velota {
namespace {

ParGen Read(const QByteArray& xml)
{
    QString error;
    ParGen p = Read_ParGen_Bytes(xml, QStringLiteral("ParGen.xml"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return p;
}

TEST(Read_ParGen, MissingFileGivesNoFileDefaults)
{
    QTemporaryDir dir;
    const ParGen p = Read_ParGen(dir.filePath(QStringLiteral("ParGen.xml")));
    EXPECT_EQ(p, ParGen{});
    EXPECT_EQ(p.Ethernet_IP1 + '.' + p.Ethernet_IP2 + '.' + p.Ethernet_IP3 + '.' + p.Ethernet_IP4, QStringLiteral("192.168.0.10"));
    EXPECT_EQ(p.MQTT_ASync_Send_Time, QStringLiteral("10"));
    EXPECT_EQ(p.Eth_Conn_Secondary_DNS3, QStringLiteral("8"));
    EXPECT_EQ(p.WiFi_IP2_IP4, QStringLiteral("110"));
    EXPECT_EQ(p.WiFi_DHCP_First_IP4, QStringLiteral("200"));
    EXPECT_EQ(p.WiFi_Lease_Time, QStringLiteral("86400"));
    EXPECT_EQ(p.WiFi_Max_Client, 0);
    EXPECT_EQ(p.WiFi_Channel, 1);
    EXPECT_EQ(p.GSM_GPRS_AUTHTYPE, QStringLiteral("None"));
    EXPECT_FALSE(p.Ethernet_EN_GAT);
}

TEST(Read_ParGen, MissingElementsTakeMissingDefaults)
{
    // Only the asynchronous send time differs between the two default sets.
    ParGen expected;
    expected.MQTT_ASync_Send_Time.clear();
    EXPECT_EQ(Read("<Par_Gen/>"), expected);
    // A comment before the root is passed over: the root is the document element.
    expected.Eth_Conn_Device_Name = "gw";
    EXPECT_EQ(Read("<!--x--><Par_Gen><Eth_Conn_Device_Name>gw</Eth_Conn_Device_Name></Par_Gen>"), expected);
}

TEST(Read_ParGen, ValueRules)
{
    struct Case {
        const char* xml;
        std::function<bool(const ParGen&)> check;
        const char* what;
    };
    const Case cases[] = {
        {"<Select_Device>7</Select_Device>", [](const ParGen& p) { return p.Select_Device == -1; }, "index outside the list"},
        {"<WiFi_Channel>x</WiFi_Channel>", [](const ParGen& p) { return p.WiFi_Channel == 1; }, "unreadable channel"},
        {"<WiFi_Max_Client>x</WiFi_Max_Client>", [](const ParGen& p) { return p.WiFi_Max_Client == 0; }, "unreadable max client"},
        {"<WiFi_Channel>$B</WiFi_Channel>", [](const ParGen& p) { return p.WiFi_Channel == 11; }, "hex index"},
        {"<TLS_Enable>01</TLS_Enable>", [](const ParGen& p) { return p.TLS_Enable; }, "numeric switch"},
        {"<WiFi_EN_DHCP> 0x1</WiFi_EN_DHCP>", [](const ParGen& p) { return p.WiFi_EN_DHCP; }, "numeric switch, hex"},
        {"<MQTT_WillFlag>01</MQTT_WillFlag>", [](const ParGen& p) { return !p.MQTT_WillFlag; }, "plain switch"},
        {"<MQTT_WillFlag>1</MQTT_WillFlag>", [](const ParGen& p) { return p.MQTT_WillFlag; }, "plain switch on"},
        {"<GSM_GPRS_AUTHTYPE>chap</GSM_GPRS_AUTHTYPE>", [](const ParGen& p) { return p.GSM_GPRS_AUTHTYPE == "CHAP"; }, "entry ignoring case"},
        {"<GSM_GPRS_AUTHTYPE>PAP/CHAP</GSM_GPRS_AUTHTYPE>", [](const ParGen& p) { return p.GSM_GPRS_AUTHTYPE == "None"; }, "unknown entry"},
        {"<MQTT_Server_Port> 1883 </MQTT_Server_Port>", [](const ParGen& p) { return p.MQTT_Server_Port == " 1883 "; }, "text kept as typed"},
        {"<Ethernet_IP1><b>1</b></Ethernet_IP1>", [](const ParGen& p) { return p.Ethernet_IP1 == "192"; }, "element that is not a text"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.check(Read(QByteArray("<Par_Gen>") + c.xml + "</Par_Gen>"))) << c.what;
}

TEST(Write_ParGen, DocumentHoldsAll105ElementsInOrderThenTheComment)
{
    ParGen p;
    p.Select_Device = 7; // not a list entry: written as -1
    p.GSM_GPRS_AUTHTYPE = QStringLiteral("pap or chap");
    const QByteArray doc = ParGen_Document(p);
    EXPECT_TRUE(doc.startsWith("<Par_Gen><Select_Device>-1</Select_Device><Eth_Conn_Device_Name/>"));
    EXPECT_TRUE(doc.endsWith("<GSM_GPRS_PASSWORD/></Par_Gen><!--SW_VERSION = 1.002-->"));
    EXPECT_TRUE(doc.contains("<GSM_GPRS_AUTHTYPE>PAP or CHAP</GSM_GPRS_AUTHTYPE>"));
    EXPECT_TRUE(doc.contains("<Eth_Conn_DHCP_Cable>0</Eth_Conn_DHCP_Cable>"));

    const QString text = QString::fromUtf8(doc);
    QStringList names;
    const QRegularExpression open(QStringLiteral("<([A-Za-z0-9_]+)/?>"));
    for (auto it = open.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    names.removeFirst(); // the root
    ASSERT_EQ(names.size(), ParGen_Field_Count);
    const QStringList some_in_order = {QStringLiteral("MQTT_ASync_Send_Time"), QStringLiteral("Ethernet_IP1"),
        QStringLiteral("WiFi_Type"), QStringLiteral("WiFi_Channel"), QStringLiteral("TLS_Enable"),
        QStringLiteral("GSM_GPRS_PASSWORD")};
    for (int i = 1; i < some_in_order.size(); ++i)
        EXPECT_LT(names.indexOf(some_in_order[i - 1]), names.indexOf(some_in_order[i]));
    EXPECT_EQ(names.indexOf(QStringLiteral("WiFi_Type")), 49);
}

TEST(Write_ParGen, RoundTripKeepsEveryValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    ParGen p;
    p.TLS_Server_Auth_Certificate = QStringLiteral("-----BEGIN-----\r\nA<B&C>\"'\r\n\tx\n-----END-----\r\n");
    p.MQTT_Password = QStringLiteral("  p&ss<word>  ");
    p.Eth_Conn_Device_Name = QStringLiteral("Gerät \u0141 \U0001F600");
    p.MQTT_ASync_Send_Time.clear();
    p.TLS_Enable = true;
    p.WiFi_IP2_EN_Gateway = true;
    p.MQTT_Clean_Session = true;
    p.WiFi_Channel = 0;
    p.Select_Device = -1;
    p.GSM_GPRS_AUTHTYPE = QStringLiteral("CHAP");
    p.WiFi_SSID = QStringLiteral("]]> <!-- -->");
    p.WiFi_PWD = QStringLiteral("   ");
    p.MQTT_Client_ID = QStringLiteral("\n");
    p.MQTT_Username = QChar(0xFEFF) + QStringLiteral("user");
    QString error;
    ASSERT_TRUE(Write_ParGen(path, p, &error)) << error.toStdString();
    EXPECT_EQ(Read_ParGen(path), p);

    // An element the record does not know is not written back.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    xml.replace("</Par_Gen>", "<Unknown>1</Unknown></Par_Gen>");
    EXPECT_FALSE(ParGen_Document(Read(xml)).contains("Unknown"));
}

TEST(Read_ParGen, MalformedFileIsReported)
{
    QString error;
    const ParGen p = Read_ParGen_Bytes("<Par_Gen><a>", QStringLiteral("ParGen.xml"), &error);
    EXPECT_TRUE(error.contains(QStringLiteral("ParGen.xml"))) << error.toStdString();
    EXPECT_EQ(p, ParGen{});
}

TEST(Read_ParGen, WhatIsNotARegularFileIsReportedWithoutReading)
{
    // A FIFO would block a plain read for ever; a folder cannot be parsed.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, dir.path()}) {
        QString error;
        EXPECT_EQ(Read_ParGen(path, &error), ParGen{});
        EXPECT_TRUE(error.contains(path) && error.contains(QStringLiteral("not a regular file"))) << error.toStdString();
    }
}

} // namespace
} // namespace velota
