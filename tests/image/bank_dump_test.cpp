/*
 * Checks Dump_Bank, which reads a bank 1 or bank 2 image into one line per field, giving its
 * offset, name and value, and collects any Problems. A bank is sound only when it matches what
 * Compile_Image could write for that content. That means texts end in their 0 byte, addresses
 * point inside the file at the places the compile assigns, and every byte belongs to some field or
 * text. The tests dump compiled images, then damage or edit copies of them and look for the
 * matching problem line.
 */
#include "image/bank_dump.h"
#include "image/bank2_layout.h"
#include "image/compile_image.h"
#include "image_fixtures.h"

#include <gtest/gtest.h>

namespace velota {
namespace {

using namespace velota::test;

// One project that fills texts in both banks and one row in each topic table, so most kinds of
// field show up in the dump.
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
    // The kind comes from the bytes alone, since no bank is named in the call.
    EXPECT_EQ(one.Kind, Bank_Kind::Bank1);
    EXPECT_TRUE(one.Problems.isEmpty()) << one.Problems.join('\n').toStdString();
    const QString lines1 = one.Lines.join('\n');
    // "Gerät" has 5 characters and 5 bytes here, so bank 1 stores one byte per character;
    // Ethernet_IP4 77 fills the last part of the Ethernet address.
    for (const char* expected : {"0x0028 Eth_IP_Address = 192.168.0.77", "0x0514 Device_Name = \"Gerät\" (5 bytes)",
             "0x0214 Mobile_Init_Text = \"PIN=\\r\\nAPN=\\r\\nAUTHTYPE=0\\r\\nUSERNAME=\\r\\nPASSWORD=\\r\\n\" (46 bytes)",
             "0x0590 Bank2_Base = 0x00080000"})
        EXPECT_TRUE(lines1.contains(QString::fromUtf8(expected))) << expected;

    const Bank_Dump two = Dump_Bank(images.Bank2);
    EXPECT_EQ(two.Kind, Bank_Kind::Bank2);
    EXPECT_TRUE(two.Problems.isEmpty()) << two.Problems.join('\n').toStdString();
    const QString lines2 = two.Lines.join('\n');
    // Bank 2 addresses count from Bank2_Base 0x00080000, so offset 213 reads as 0x000800D5. That
    // text's 14 bytes and its 0 end at 227, which puts the client ID at 0x000800E4. The &#13; in
    // the certificate becomes a CR byte and is shown as \r.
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
    const Project_Sources sources = Sources(ParGen_Xml({{"Eth_Conn_Device_Name", "a\xC4\x80" "b"}}),
        Topic_Xml("<row Topic='t' Retained='N' QoS='1' Mnemonic='d'/>", "<row Topic='s' QoS='1'/>"));
    const Compile_Result r = Compile_Image(sources);
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    const Bank_Dump one = Dump_Bank(r.Images.Bank1);
    EXPECT_TRUE(one.Problems.isEmpty()) << one.Problems.join('\n').toStdString();
    // The 0 byte is shown escaped, and the count still gives 3 bytes.
    EXPECT_TRUE(one.Lines.join('\n').contains(QStringLiteral("Device_Name = \"a\\x00b\" (3 bytes)")))
        << one.Lines.join('\n').toStdString();
    // The compile refuses a QoS outside 0 to 2; an image holding one (from
    // elsewhere) still reads back negative.
    TBank1_Record bank1;
    TMQTT mqtt;
    QString error;
    // Compile_Records returns the records before they are written, so a QoS the compile would
    // refuse can be set and then serialised.
    ASSERT_TRUE(Compile_Records(sources, bank1, mqtt, &error)) << error.toStdString();
    mqtt.Publish_Data[0].QoS = -5;
    mqtt.Topic_Filter_QoS[0] = -5;
    // Places are assigned for the edited records before they are serialised.
    const QByteArray bank2 = Serialise_Bank2(mqtt, qsizetype(Assign_Places(mqtt)));
    const Bank_Dump two = Dump_Bank(bank2);
    EXPECT_TRUE(two.Problems.isEmpty()) << two.Problems.join('\n').toStdString();
    const QString lines = two.Lines.join('\n');
    // The -5 written as i32 must read back as -5, not as a large unsigned number.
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
    // Bank 2 numbers are little-endian: setting byte 10, the third byte of the address at 8, to
    // 0x20 turns 0x000800D5 into 0x002000D5. In the same way, 9 at 0x592 changes the third byte of
    // Bank2_Base. The client ID's 12-byte descriptor holds an address at 23, a length at 27 and a
    // second address at 31. Byte 212, just before the server text, is the shared empty text.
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
        {"trailing bytes", [](QByteArray& b) { b += "junk"; }, true, "unreferenced: 4 bytes belong to no field or text"},
        {"shared empty text", [](QByteArray& b) { b[212] = 'x'; }, true, "shared empty text: the byte is not 0"},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy of the image.
        QByteArray bytes = c.bank2 ? images.Bank2 : images.Bank1;
        c.damage(bytes);
        const Bank_Dump d = Dump_Bank(bytes);
        // Any problem at all makes Ok false.
        EXPECT_FALSE(d.Ok()) << c.what;
        EXPECT_TRUE(d.Problems.join('\n').contains(QLatin1String(c.problem))) << c.what << ":\n"
                                                                             << d.Problems.join('\n').toStdString();
    }
    // 100 bytes that match neither bank give Unknown.
    EXPECT_EQ(Dump_Bank(QByteArray(100, 'x')).Kind, Bank_Kind::Unknown);
    // An empty byte array is not a sound bank.
    EXPECT_FALSE(Dump_Bank(QByteArray()).Ok());
}

// Gives the four bytes that Set_U32 writes for v, ready to be spliced into a bank.
QByteArray U32_Bytes(uint32_t v)
{
    QByteArray b(4, '\0');
    Set_U32(b, 0, v);
    return b;
}

// Edits that keep every reference inside the file, so only a comparison with
// what the compile writes can tell them from a real image.
TEST(Dump_Bank, CallsSoundOnlyWhatTheCompileCouldWrite)
{
    const Bank_Images rich = Rich_Images();
    const Compile_Result plain = Compile_Image(Sources(std::nullopt));
    ASSERT_TRUE(plain.Ok());
    const Compile_Result client = Compile_Image(Sources(ParGen_Xml({{"WiFi_Type", "1"}, {"WiFi_IP2_EN_Gateway", "1"}})));
    ASSERT_TRUE(client.Ok());
    // These images come straight from the compile and must dump with no problems. The client-mode
    // bank 1 holds the client fields, which the edit below puts into the rich bank 1 as a fault.
    for (const QByteArray& sound : {rich.Bank1, rich.Bank2, plain.Images.Bank1, plain.Images.Bank2, client.Images.Bank1})
        EXPECT_TRUE(Dump_Bank(sound).Ok()) << Dump_Bank(sound).Problems.join('\n').toStdString();

    // Rich bank 2: "broker.example" at 213, "gw-1" at 228.
    const auto entry = [](const QByteArray& b, qsizetype list_field) { return qsizetype(Get_U32(b, list_field)) - 0x80000; };
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> edit;
        int bank; // 1 or 2 of the rich images, 0 for bank 2 without rows
        const char* problem;
    };
    // Putting a 0 at byte 219 ends the server text after "broker". The 8 bytes from 0x00dc (220)
    // to the old 0 at 227 then belong to nothing. The shared-text cases overwrite a whole 12-byte
    // descriptor with the address 0x800E4, length 4 and the same address again.
    const Case cases[] = {
        {"text address into the header", [](QByteArray& b) { b.replace(8, 4, U32_Bytes(0x8000E)); }, 2,
            "0x0008 Server_Address_Add: holds 0x0008000E; for this content the compile writes 0x000800D5"},
        {"descriptor pointing at itself", [](QByteArray& b) {
             b.replace(23, 4, U32_Bytes(0x80017));
             b.replace(31, 4, U32_Bytes(0x80017));
         }, 2, "0x0017 Connect_Data.ClientID: holds 0x00080017"},
        {"unreferenced bytes in the middle", [](QByteArray& b) { b[213 + 6] = '\0'; }, 2,
            "0x00dc unreferenced: 8 bytes belong to no field or text"},
        {"two descriptors share one text", [](QByteArray& b) {
             b.replace(47, 12, U32_Bytes(0x800E4) + U32_Bytes(4) + U32_Bytes(0x800E4));
         }, 2, "0x002f Will.TopicName: holds 0x000800E4"},
        {"list address with no rows", [](QByteArray& b) { b.replace(101, 4, U32_Bytes(0xDEADBEEF)); }, 0,
            "0x0065 Topic_Filters_Add: holds 0xDEADBEEF; for this content the compile writes 0x00080000"},
        {"Will.QoS 9", [](QByteArray& b) { b[72] = 9; }, 2, "0x0048 Will.QoS: is 9; the compile writes only 0 to 2"},
        {"Will.Retained 200", [](QByteArray& b) { b[71] = char(200); }, 2, "0x0047 Will.Retained: is 200"},
        {"CleanSession 2", [](QByteArray& b) { b[37] = 2; }, 2, "Connect_Data.CleanSession: is 2"},
        {"topic_answer_dali holds a text", [](QByteArray& b) {
             b.replace(200, 12, U32_Bytes(0x800E4) + U32_Bytes(4) + U32_Bytes(0x800E4));
         }, 2, "topic_answer_dali: is always empty"},
        {"timer without its option", [&](QByteArray& b) { b[entry(b, 117) + 45] = 0; }, 2,
            "publish[1].Timer: is 250 without the timer option"},
        {"publish topic with a line break", [&](QByteArray& b) { b[entry(b, entry(b, 117) + 4)] = '\n'; }, 2,
            "publish[1].Publish_Topic: the text holds a line break"},
        {"subscribe Proto 2", [&](QByteArray& b) { b[entry(b, 109) + 26] = 2; }, 2, "subscribe[1].Proto: is 2"},
        {"publish Retained 7", [&](QByteArray& b) { b[entry(b, 117) + 16] = 7; }, 2, "publish[1].Retained: is 7"},
        {"access-point fields outside that mode", [](QByteArray& b) { b[0x4F9] = 2; }, 1,
            "0x04ea access-point fields: are not all 0, though WiFi_Mode 2"},
        {"client fields outside that mode", [](QByteArray& b) { b[0x508] = 10; }, 1,
            "0x0504 WiFi_Gateway and WiFi_IP2 fields: are not all 0"},
        {"auto channel with a channel", [](QByteArray& b) { b[0x4FB] = 1; }, 1,
            "WiFi_Auto_Channel: is 1 with WiFi_Channel_No 1"},
        {"no start-up text in a filled record", [](QByteArray& b) { b[0x214] = 0; }, 1,
            "Mobile_Init_Text: is empty"},
    };
    for (const Case& c : cases) {
        // Bank 0 stands for the plain project's bank 2, which has no rows.
        QByteArray bytes = c.bank == 1 ? rich.Bank1 : c.bank == 2 ? rich.Bank2 : plain.Images.Bank2;
        c.edit(bytes);
        if (c.bank == 1)
            Set_U32(bytes, 0x7FC, Bank1_Checksum(bytes));
        const Bank_Dump d = Dump_Bank(bytes);
        EXPECT_TRUE(d.Problems.join('\n').contains(QLatin1String(c.problem)))
            << c.what << ":\n" << d.Problems.join('\n').toStdString();
    }
}

// A bank must not be able to move the cursor or turn the text around.
TEST(Dump_Bank, EscapesControlAndDirectionCharacters)
{
    QByteArray two = Rich_Images().Bank2;
    // Each replacement has the same byte count as the text it covers, so addresses and lengths
    // stay valid and only the escaping is tested.
    two.replace(213, 14, "\x1b[2Jab\xC2\x85\xE2\x81\xA6xyz");
    two.replace(228, 4, "\xE2\x80\xAEx");
    QByteArray one = Rich_Images().Bank1;
    // The checksum stays broken here, and the dump still lists the Device_Name line with its first
    // byte escaped.
    one[0x514] = char(0x9B);
    const QString lines = Dump_Bank(two).Lines.join('\n') + Dump_Bank(one).Lines.join('\n');
    for (const char* escaped : {"\"\\x1b[2Jab\\x85\\u2066xyz\"", "\"\\u202ex\"", "\"\\x9b"})
        EXPECT_TRUE(lines.contains(QLatin1String(escaped))) << escaped << "\n" << lines.toStdString();
    // No raw control or direction character may reach the lines at all, only its escape.
    for (const char16_t c : {u'\x1b', u'\x85', u'\x9b', u'\u2066', u'\u202e'})
        EXPECT_FALSE(lines.contains(QChar(c))) << int(c);
}

} // namespace
} // namespace velota
