/*
 * Checks Measure_Bank2 against the compile, and checks the lines Budget_Lines prints as bank 2
 * fills up. Sources builds a ParGen document with a broker address, a client ID and a server
 * certificate of chosen content, plus optional topics. The first test ties the measured total to
 * the length of the compiled bank 2 and to the sum of its shares. The second test grows the
 * certificate across the near-full and too-large limits.
 */
#include "commission/bank2_budget.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace velota;

namespace {

// When topics is empty, s.Topics keeps its default value.
Project_Sources Sources(const QByteArray& server_cert, const QByteArray& topics = {})
{
    Project_Sources s;
    s.ParGen = "<Par_Gen><MQTT_Server_URL>broker.example</MQTT_Server_URL><MQTT_Client_ID>gw</MQTT_Client_ID>"
               "<TLS_Server_Auth_Certificate>" + server_cert + "</TLS_Server_Auth_Certificate></Par_Gen>";
    if (!topics.isEmpty())
        s.Topics = topics;
    return s;
}

} // namespace

// The figure is the compile's: the shares add up to it and it is the length
// of the bank 2 that the compile writes.
TEST(Bank2_Budget, IsTheLengthOfTheCompiledBank)
{
    const QByteArray topics = "<MQTT_Set_Topic><MQTT_Publish>"
                              "<row Topic=\"plant/a\" Retained=\"N\" QoS=\"1\" Mnemonic=\"a\"/>"
                              "<row Topic=\"plant/b\" Retained=\"N\" QoS=\"0\" Mnemonic=\"b\" Template=\"{$VALUE$}\"/>"
                              "</MQTT_Publish><MQTT_Subscribe>"
                              "<row Topic=\"cmd/#\" QoS=\"1\" InputTemplate=\"\"/>"
                              "</MQTT_Subscribe></MQTT_Set_Topic>";
    Bank2_Budget budget;
    QString error;
    ASSERT_TRUE(Measure_Bank2(Sources("CERT", topics), budget, &error)) << error.toStdString();
    const Compile_Result compiled = Compile_Image(Sources("CERT", topics));
    ASSERT_TRUE(compiled.Ok()) << compiled.Error.toStdString();
    // Both figures come from identical sources, so they must match exactly.
    EXPECT_EQ(budget.Used, uint64_t(compiled.Images.Bank2.size()));
    uint64_t sum = 0;
    for (const Bank2_Share& s : budget.Shares)
        sum += s.Bytes;
    EXPECT_EQ(sum, budget.Used);
    // Below the near-full mark only one line is printed. It gives the 524,288-byte capacity and a
    // 0.1 % fill for this small project.
    EXPECT_EQ(Budget_Lines(budget),
        QStringList {QStringLiteral("Bank 2: %1 of 524,288 bytes used (0.1 %).").arg(budget.Used)});
}

TEST(Bank2_Budget, PastNinetyPercentNamesTheLargestTexts)
{
    struct Case {
        qsizetype cert;
        bool near_full;
        bool too_large;
    };
    // Certificate sizes on either side of 90 % of 524,288 bytes (471,859) and one above the whole
    // bank. With the other fields added, 471,000 stays below the mark, 472,000 crosses it and
    // 530,000 exceeds the bank.
    for (const Case& k : {Case {471000, false, false}, Case {472000, true, false}, Case {530000, true, true}}) {
        SCOPED_TRACE(k.cert);
        Bank2_Budget budget;
        QString error;
        ASSERT_TRUE(Measure_Bank2(Sources(QByteArray(k.cert, 'A')), budget, &error)) << error.toStdString();
        EXPECT_EQ(budget.Near_Full(), k.near_full);
        EXPECT_EQ(budget.Too_Large(), k.too_large);
        const QStringList lines = Budget_Lines(budget);
        ASSERT_EQ(lines.size(), k.near_full ? 2 : 1);
        EXPECT_EQ(lines.first().contains(QLatin1String("the compile will refuse it")), k.too_large);
        if (k.near_full) {
            // The certificate share counts one byte more than its text. The broker address
            // "broker.example", 14 characters, counts 15. The figure uses English digit grouping
            // to match the line.
            EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Largest texts: server certificate (%1 bytes), broker address (15 bytes)")
                                                .arg(QLocale(QLocale::English).toString(k.cert + 1))))
                << lines[1].toStdString();
        }
    }
}
