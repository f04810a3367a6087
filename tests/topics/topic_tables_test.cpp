/*
 * Tests the conversion of the publish and subscribe topic tables to and from their XML document.
 * Topic_Document turns a Topic_Tables into bytes, and Load_Topic_Tables_Bytes or Load_Topic_Tables
 * reads them back into one. Most tests therefore write tables, read them back and compare. The
 * load tests also fix the reading rules: which attributes may be missing and what they default to,
 * where the saved rows end, how many rows are kept, and that a failed load keeps the rows already
 * read and starts its error with the file name.
 */
#include "topics/topic_tables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velota {
namespace {

// Publish row with the given topic and fixed Retained, QoS and Mnemonic; the other fields stay at
// their defaults, which Topic_Document writes as empty attributes.
Publish_Row Publish(const QString& topic)
{
    Publish_Row r;
    r.Topic = topic;
    r.Retained = QStringLiteral("Y");
    r.QoS = QStringLiteral("1");
    r.Mnemonic = QStringLiteral("m");
    return r;
}

// Subscribe counterpart; it sets no Retained, so that attribute is written empty.
Subscribe_Row Subscribe(const QString& topic)
{
    Subscribe_Row r;
    r.Topic = topic;
    r.QoS = QStringLiteral("0");
    r.Mnemonic = QStringLiteral("m");
    return r;
}

TEST(Topic_Document, EmptyTablesGiveBothElementsThenTheComment)
{
    // With no rows, both table elements still appear, empty, inside MQTT_Set_Topic, and a version
    // comment follows the root.
    EXPECT_EQ(Topic_Document({}),
        QByteArray("<MQTT_Set_Topic><MQTT_Publish></MQTT_Publish><MQTT_Subscribe></MQTT_Subscribe></MQTT_Set_Topic>"
                   "<!--SW_VERSION = 1.002-->"));
}

TEST(Topic_Document, WritesEveryAttributeInOrder)
{
    Topic_Tables t;
    t.Publish << Publish(QStringLiteral("a"));
    t.Subscribe << Subscribe(QStringLiteral("b"));
    const QByteArray doc = Topic_Document(t);
    // Attribute order is fixed and differs between the kinds. A publish row has FormatHex before
    // InputTemplate and carries OnChange, OnCMD, OnTimer and Time. A subscribe row carries Port
    // and EthType and puts FormatHex after InputTemplate.
    EXPECT_TRUE(doc.contains(
        "<row Topic=\"a\" Retained=\"Y\" QoS=\"1\" DataType=\"\" Dimension=\"\" Position=\"\" IPAddress=\"\" "
        "FormatHex=\"\" InputTemplate=\"\" Template=\"\" OnChange=\"\" OnCMD=\"\" OnTimer=\"\" Time=\"\" Mnemonic=\"m\"/>"));
    EXPECT_TRUE(doc.contains(
        "<row Topic=\"b\" Retained=\"\" QoS=\"0\" DataType=\"\" Dimension=\"\" Position=\"\" IPAddress=\"\" Port=\"\" "
        "EthType=\"\" InputTemplate=\"\" FormatHex=\"\" Template=\"\" Mnemonic=\"m\"/>"));
}

TEST(Topic_Tables, SaveStopsAtTheFirstRowWithoutTopic)
{
    Topic_Tables t;
    // The third topic is only whitespace, so the saved table ends after the second row and "four"
    // is lost. The leading spaces of "  two" are kept.
    t.Publish << Publish(QStringLiteral("one")) << Publish(QStringLiteral("  two")) << Publish(QStringLiteral(" \t "))
              << Publish(QStringLiteral("four"));
    // Of these 55 subscribe rows only the first Topic_Table_Rows come back.
    for (int i = 0; i < 55; ++i)
        t.Subscribe << Subscribe(QString::number(i));
    Topic_Tables back;
    ASSERT_TRUE(Load_Topic_Tables_Bytes(Topic_Document(t), QStringLiteral("t.xml"), back));
    ASSERT_EQ(back.Publish.size(), 2);
    EXPECT_EQ(back.Publish[1].Topic, QStringLiteral("  two"));
    EXPECT_EQ(back.Subscribe.size(), Topic_Table_Rows);
}

TEST(Topic_Tables, RoundTripKeepsMarkupQuotesAndLineBreaks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MQTT_Set_Topic.xml"));
    Topic_Tables t;
    // Markup characters, both quote kinds, CR, LF and tab, outer spaces and characters beyond the
    // basic plane must survive a save to file and a load unchanged, field by field.
    Publish_Row p = Publish(QStringLiteral("plant/<1>&\"2\""));
    p.Template = QStringLiteral("{\r\n\t\"v\": $VALUE$\n}");
    p.InputTemplate = QStringLiteral("a'b > c");
    p.IPAddress = QStringLiteral("192.168.0.7");
    p.Time = QStringLiteral(" 500 ");
    p.Mnemonic = QStringLiteral("Temp \u00B0C \U0001F321");
    t.Publish << p;
    Subscribe_Row s = Subscribe(QStringLiteral("cmd/#"));
    s.Template = QStringLiteral("line1\r\nline2\n");
    s.Port = QStringLiteral("502");
    s.EthType = QStringLiteral("UDP");
    t.Subscribe << s;
    QString error;
    ASSERT_TRUE(Save_Topic_Tables(path, t, &error)) << error.toStdString();
    Topic_Tables back;
    ASSERT_TRUE(Load_Topic_Tables(path, back, &error)) << error.toStdString();
    EXPECT_EQ(back.Publish, t.Publish);
    EXPECT_EQ(back.Subscribe, t.Subscribe);
}

TEST(Load_Topic_Tables, MissingOptionalAttributesTakeTheirDefaults)
{
    Topic_Tables t;
    // Only Topic, Retained, QoS and Mnemonic are given. FormatHex and the three On flags default
    // to "N", while Time and EthType default to an empty string. A root named r is accepted.
    ASSERT_TRUE(Load_Topic_Tables_Bytes("<r><MQTT_Publish><row Topic='t' Retained='' QoS='' Mnemonic=''/></MQTT_Publish>"
                                        "<MQTT_Subscribe><row Topic='s' Retained='' QoS='' Mnemonic=''/></MQTT_Subscribe></r>",
        QStringLiteral("t.xml"), t));
    ASSERT_EQ(t.Publish.size(), 1);
    const Publish_Row& p = t.Publish[0];
    EXPECT_EQ(p.FormatHex, QStringLiteral("N"));
    EXPECT_EQ(p.OnChange, QStringLiteral("N"));
    EXPECT_EQ(p.OnCMD, QStringLiteral("N"));
    EXPECT_EQ(p.OnTimer, QStringLiteral("N"));
    EXPECT_EQ(p.Time, QString());
    EXPECT_EQ(t.Subscribe[0].FormatHex, QStringLiteral("N"));
    EXPECT_EQ(t.Subscribe[0].EthType, QString());
}

TEST(Load_Topic_Tables, FailuresKeepTheRowsReadSoFar)
{
    struct Case {
        QByteArray xml;
        int publish_rows;
        const char* message_part;
    };
    const QByteArray good = "<row Topic='a' Retained='Y' QoS='0' Mnemonic='m'/>";
    // publish_rows is how many rows survive the failure: the two good rows before a bad third row,
    // a complete publish table when subscribe is missing, and nothing from broken XML. Row numbers
    // in messages count from 1.
    const Case cases[] = {
        {"<r><MQTT_Publish>" + good + good + "<row Topic='c' Retained='Y' QoS='0'/></MQTT_Publish><MQTT_Subscribe/></r>", 2,
            "row 3 of MQTT_Publish has no attribute Mnemonic"},
        {"<r><MQTT_Publish>" + good + "</MQTT_Publish></r>", 1, "no MQTT_Subscribe"},
        {"<r><MQTT_Subscribe/></r>", 0, "no MQTT_Publish"},
        {"<r><MQTT_Publish>" + good + "</MQTT_Publish><MQTT_Subscribe><row Retained='' QoS='' Mnemonic=''/></MQTT_Subscribe></r>", 1,
            "row 1 of MQTT_Subscribe has no attribute Topic"},
        {"<r><MQTT_Publish>", 0, "not a valid XML file"},
    };
    for (const Case& c : cases) {
        Topic_Tables t;
        QString error;
        EXPECT_FALSE(Load_Topic_Tables_Bytes(c.xml, QStringLiteral("t.xml"), t, &error)) << c.xml.constData();
        EXPECT_EQ(t.Publish.size(), c.publish_rows) << c.xml.constData();
        EXPECT_TRUE(error.contains(QLatin1String(c.message_part))) << error.toStdString();
        // Every message starts with the file name passed in, here t.xml.
        EXPECT_TRUE(error.startsWith(QLatin1String("t.xml"))) << error.toStdString();
    }
}

TEST(Load_Topic_Tables, MissingFileGivesEmptyTables)
{
    QTemporaryDir dir;
    Topic_Tables t;
    // A stale row proves that the tables are cleared, not left as they were, when the file is
    // missing; this still counts as success.
    t.Publish << Publish(QStringLiteral("stale"));
    EXPECT_TRUE(Load_Topic_Tables(dir.filePath(QStringLiteral("none.xml")), t));
    EXPECT_TRUE(t.Publish.isEmpty());
    EXPECT_TRUE(t.Subscribe.isEmpty());
}

} // namespace
} // namespace velota
