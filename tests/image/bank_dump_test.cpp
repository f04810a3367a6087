#include "image/bank_dump.h"
#include "image/compile_image.h"
#include "image_fixtures.h"

#include <gtest/gtest.h>

namespace velota {
namespace {

using namespace velota::test;

Bank_Images Rich_Images()
{
    const Compile_Result r = Compile_Image(Sources(
        ParGen_Xml({{"MQTT_Server_URL", "broker.example"}, {"MQTT_Client_ID", "gw-1"}, {"Eth_Conn_Device_Name", "Gerät"},
            {"TLS_Server_Auth_Certificate", "-----BEGIN-----&#13;\nabc\n-----END-----"}, {"Ethernet_IP4", "77"}}),
        Topic_Xml("<row Topic='t' Retained='Y' QoS='1' OnTimer='Y' Time='250' IPAddress='10.1.2.3' Mnemonic='d'/>",
            "<row Topic='s' QoS='2' Port='502' EthType='UDP' Template='a&#13;&#10;b'/>")));
    EXPECT_TRUE(r.Ok()) << r.Error.toStdString();
    return r.Images;
}

TEST(Dump_Bank, DecodesACompiledImage)
{
    const Bank_Images images = Rich_Images();
    const Bank_Dump one = Dump_Bank(images.Bank1);
    EXPECT_EQ(one.Kind, Bank_Kind::Bank1);
    EXPECT_TRUE(one.Problems.isEmpty()) << one.Problems.join('\n').toStdString();
    const QString lines1 = one.Lines.join('\n');
    for (const char* expected : {"0x0028 Eth_IP_Address = 192.168.0.77", "0x0514 Device_Name = \"Gerät\" (5 bytes)",
             "0x0214 Mobile_Init_Text = \"PIN=\\r\\nAPN=\\r\\nAUTHTYPE=0\\r\\nUSERNAME=\\r\\nPASSWORD=\\r\\n\" (46 bytes)",
             "0x0590 Bank2_Base = 0x00080000"})
        EXPECT_TRUE(lines1.contains(QString::fromUtf8(expected))) << expected;

    const Bank_Dump two = Dump_Bank(images.Bank2);
    EXPECT_EQ(two.Kind, Bank_Kind::Bank2);
    EXPECT_TRUE(two.Problems.isEmpty()) << two.Problems.join('\n').toStdString();
    const QString lines2 = two.Lines.join('\n');
    for (const char* expected : {"0x0008 Server_Address_Add = 0x000800D5 -> \"broker.example\" (14 bytes)",
             "0x0017 Connect_Data.ClientID = 0x000800E4 -> \"gw-1\" (4 bytes)",
             "TLS_Server_Cert_Add = 0x000800E9 -> \"-----BEGIN-----\\r\\nabc\\n-----END-----\" (34 bytes)",
             "subscribe[1].Topic = ", "subscribe[1].QoS = 2", "subscribe[1].Port = 502", "subscribe[1].Proto = 1 (UDP)",
             "subscribe[1].Output_Template_Add = ", "-> \"a\\r\\nb\" (4 bytes)", "publish[1].Desc_Add = ",
             "-> \"d\" (1 bytes)", "publish[1].Source_IP_Address = 10.1.2.3", "publish[1].Timer = 250",
             "publish[1].Options = 4 (on timer)", "publish[1].QoS = 1"})
        EXPECT_TRUE(lines2.contains(QString::fromUtf8(expected))) << expected;
}

// A character above U+00FF leaves a 0 byte inside a bank-1 text; that is a
// sound image, and negative numbers stored as i32 read back negative.
TEST(Dump_Bank, ReadsWhatTheCompileWritesAtTheEdges)
{
    const Compile_Result r = Compile_Image(Sources(ParGen_Xml({{"Eth_Conn_Device_Name", "a\xC4\x80" "b"}}),
        Topic_Xml("<row Topic='t' Retained='N' QoS='-5' Mnemonic='d'/>", "<row Topic='s' QoS='-5'/>")));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    const Bank_Dump one = Dump_Bank(r.Images.Bank1);
    EXPECT_TRUE(one.Problems.isEmpty()) << one.Problems.join('\n').toStdString();
    EXPECT_TRUE(one.Lines.join('\n').contains(QStringLiteral("Device_Name = \"a\\x00b\" (3 bytes)")))
        << one.Lines.join('\n').toStdString();
    const Bank_Dump two = Dump_Bank(r.Images.Bank2);
    EXPECT_TRUE(two.Problems.isEmpty()) << two.Problems.join('\n').toStdString();
    const QString lines = two.Lines.join('\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("subscribe[1].QoS = -5"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("publish[1].QoS = -5"))) << lines.toStdString();
}

TEST(Dump_Bank, ReportsCorruptionFieldByField)
{
    const Bank_Images images = Rich_Images();
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        bool bank2;
        const char* problem;
    };
    const Case cases[] = {
        {"one flipped byte", [](QByteArray& b) { b[0x028] = char(b[0x028] ^ 1); }, false, "Bank1_Checksum: holds"},
        {"device name without its 0", [](QByteArray& b) { b.replace(0x514, 32, QByteArray(32, 'x')); }, false, "Device_Name: the field has no closing 0 byte"},
        {"wrong bank 2 base", [](QByteArray& b) { b[0x592] = 9; }, false, "Bank2_Base: is not"},
        {"address outside", [](QByteArray& b) { b[10] = 0x20; }, true, "Server_Address_Add: the address 0x002000D5 is outside the file"},
        {"descriptor too long", [](QByteArray& b) { b[27] = 40; }, true, "Connect_Data.ClientID: the text does not end with a 0 byte"},
        {"descriptor addresses differ", [](QByteArray& b) { b[31] = 0x10; }, true, "the two addresses differ"},
        {"TLS length", [](QByteArray& b) { b[133] = 3; }, true, "TLS_Server_Cert_Add: the stored length is 3 but the text has 34 bytes"},
        {"row count", [](QByteArray& b) { b[97] = 51; }, true, "Topic_Filter_Count: 51 is not a row count"},
        {"list outside", [](QByteArray& b) { b[119] = 0x0F; }, true, "Publish_Data_Add: the list of 1 entries"},
        {"truncated", [](QByteArray& b) { b.chop(3); }, true, "no closing 0 byte"},
        {"trailing bytes", [](QByteArray& b) { b += "junk"; }, true, "4 bytes after the last referenced text"},
        {"shared empty text", [](QByteArray& b) { b[212] = 'x'; }, true, "shared empty text: the byte is not 0"},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bank2 ? images.Bank2 : images.Bank1;
        c.damage(bytes);
        const Bank_Dump d = Dump_Bank(bytes);
        EXPECT_FALSE(d.Ok()) << c.what;
        EXPECT_TRUE(d.Problems.join('\n').contains(QLatin1String(c.problem))) << c.what << ":\n"
                                                                             << d.Problems.join('\n').toStdString();
    }
    EXPECT_EQ(Dump_Bank(QByteArray(100, 'x')).Kind, Bank_Kind::Unknown);
    EXPECT_FALSE(Dump_Bank(QByteArray()).Ok());
}

} // namespace
} // namespace velota
