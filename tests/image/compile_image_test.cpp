/*
 * Tests compiling ParGen.xml and MQTT_Set_Topic.xml into two bank images. Bank 1 is 2048 bytes
 * with its checksum in the last four bytes. Bank 2 begins with a 213-byte header, followed by
 * texts and tables whose places Assign_Places chooses. Bank 2 stores places as 0x80000 plus the
 * byte offset. Some tests compare image bytes at fixed offsets. Others read the TBank1_Record and
 * TMQTT that Compile_Records fills before layout. Failure cases check that the message names the
 * file, row or field and that no image comes back. The last test checks that
 * Read_Project_Documents, Fill_Records and Compile_Laid_Out give what Compile_Image gives for the
 * same files.
 */
#include "common/xml_file.h"
#include "image/bank2_layout.h"
#include "image/compile_image.h"
#include "image/pargen_changes.h"
#include "image_fixtures.h"

#include <gtest/gtest.h>

namespace velota {
namespace {

using namespace velota::test;

// A failed compile marks the test failed without stopping it, and returns whatever images came
// back.
Bank_Images Compile(const Project_Sources& sources)
{
    const Compile_Result r = Compile_Image(sources);
    EXPECT_TRUE(r.Ok()) << r.Error.toStdString();
    return r.Images;
}

// Runs only the record-filling stage, so fields can be checked before any layout. Bank 1's record
// is copied out only when a pointer is given.
TMQTT Records(const Project_Sources& sources, TBank1_Record* bank1 = nullptr)
{
    TBank1_Record b;
    TMQTT m;
    QString error;
    EXPECT_TRUE(Compile_Records(sources, b, m, &error)) << error.toStdString();
    if (bank1)
        *bank1 = b;
    return m;
}

QByteArray At(const QByteArray& bytes, qsizetype at, qsizetype n)
{
    return bytes.mid(at, n);
}

// Four bytes as Byte_Writer lays out a u32, for comparing with serialised fields.
QByteArray U32_Bytes(uint32_t v)
{
    QByteArray b;
    Byte_Writer(b).put_u32(v);
    return b;
}

// Both banks as a compile without project files must produce them, derived
// byte by byte from the layout.
TEST(Compile_Image, WithoutProjectFilesGivesTheDefaultImage)
{
    const Bank_Images images = Compile(Sources(std::nullopt));

    QByteArray bank1(2048, '\0');
    bank1.replace(0x000, 4, QByteArray("\x90\xD0\x03\x00", 4));
    bank1.replace(0x004, 4, QByteArray("\x90\xD0\x03\x00", 4));
    bank1.replace(0x00C, 4, QByteArray("\x80\x25\x00\x00", 4));
    bank1.replace(0x028, 4, Quad_Bytes(192, 168, 2, 205));
    bank1.replace(0x02C, 4, Quad_Bytes(255, 255, 255, 0));
    bank1.replace(0x030, 4, Quad_Bytes(255, 255, 255, 255));
    bank1.replace(0x034, 6, QByteArray("\x10\x27\x11\x27\x11\x27", 6));
    bank1.replace(0x1B4, 8, QByteArray(8, '\x08'));
    bank1.replace(0x590, 4, QByteArray("\x00\x00\x08\x00", 4));
    bank1.replace(0x7FC, 4, QByteArray("\x8A\x0D\x00\x00", 4)); // 3466
    EXPECT_EQ(images.Bank1, bank1);

    // Without texts, bank 2 is only its 213-byte header. Each empty text and each absent list
    // points at one of two shared places.
    QByteArray bank2(213, '\0');
    const QByteArray empty_text("\xD4\x00\x08\x00", 4);
    const QByteArray no_list("\x00\x00\x08\x00", 4);
    bank2.replace(8, 4, empty_text);
    bank2.replace(14, 4, "MQTC");
    bank2[22] = 4;
    bank2.replace(39, 4, "MQTW");
    for (int at : {101, 105, 109, 117})
        bank2.replace(at, 4, no_list);
    for (int at : {129, 141, 149, 161, 165})
        bank2.replace(at, 4, empty_text);
    EXPECT_EQ(images.Bank2, bank2);
}

// Two compiles of the same sources must give identical bytes in both banks.
TEST(Compile_Image, IsRepeatable)
{
    const Project_Sources s = Sources(ParGen_Xml({{"MQTT_Server_URL", "broker"}, {"WiFi_SSID", "net"}}),
        Topic_Xml("<row Topic='t' Retained='Y' QoS='1' Mnemonic='d'/>", "<row Topic='s' QoS='2'/>"));
    const Bank_Images first = Compile(s);
    const Bank_Images second = Compile(s);
    EXPECT_EQ(first.Bank1, second.Bank1);
    EXPECT_EQ(first.Bank2, second.Bank2);
}

// A ParGen file, the bank-1 offset to read, and the bytes expected from there on.
struct Bank1_Case {
    const char* what;
    QByteArray pargen;
    qsizetype at;
    QByteArray bytes;
};

TEST(Compile_General_Parameters, Bank1Fields)
{
    // 35 bytes against a field that keeps 31 and a terminating 0.
    const QByteArray name35(35, 'n');
    // 40 bytes, 8 past the 32-byte SSID field. The case shows the password still starts at 0x47C +
    // 32 = 0x49C.
    const QByteArray ssid40 = QByteArray(32, 's') + "SPILLED!";
    // 70 bytes against the 64-byte password field.
    const QByteArray pwd70 = QByteArray(64, 'p') + "SPILL!";
    // 600 bytes pushes the mobile text past its 512 bytes.
    const QByteArray apn600(600, 'a');
    // Traced examples from these cases. Port 502 is 0x01F6, stored low byte first as F6 01.
    // "0x1F90" reads as hex. Only the value 1 sets a DHCP flag, so "true" for cable leaves its
    // part clear. U+0141 keeps its low byte 0x41. U+FEFF keeps 0xFF. "pAp Or cHaP" matches
    // case-insensitively and becomes AUTHTYPE=3. With the long APN, bytes 510 and 511 of the
    // mobile text are still 'a' and all after them are 0.
    const Bank1_Case cases[] = {
        {"key defaults of an empty file", ParGen_Xml({}), 0x028,
            Quad_Bytes(192, 168, 0, 10) + Quad_Bytes(255, 255, 255, 0) + Quad_Bytes(255, 255, 255, 255)},
        {"ports", ParGen_Xml({{"Ethernet_TCP_Port", "502"}, {"Ethernet_UDP_Port", "0x1F90"}}), 0x036, QByteArray("\xF6\x01\x90\x1F", 4)},
        {"gateway without its flag", ParGen_Xml({{"Ethernet_GAT1", "10"}, {"Ethernet_GAT2", "0"}, {"Ethernet_GAT3", "0"}, {"Ethernet_GAT4", "1"}}),
            0x030, Quad_Bytes(255, 255, 255, 255)},
        {"gateway with its flag", ParGen_Xml({{"Ethernet_EN_GAT", "1"}, {"Ethernet_GAT1", "10"}, {"Ethernet_GAT2", "0"}, {"Ethernet_GAT3", "0"}, {"Ethernet_GAT4", "1"}}),
            0x030, Quad_Bytes(10, 0, 0, 1)},
        {"octet at the top of its byte", ParGen_Xml({{"Ethernet_IP4", "255"}}), 0x02B, QByteArray("\xFF", 1)},
        {"DNS off", ParGen_Xml({{"Eth_Conn_Enable_DNS", "0"}, {"Eth_Conn_Primary_DNS1", "1"}}), 0x53C, QByteArray(4, '\0')},
        {"DNS on, keys missing: secondary", ParGen_Xml({{"Eth_Conn_Enable_DNS", "1"}}), 0x53C, Quad_Bytes(8, 8, 4, 4)},
        {"DNS on, keys missing: primary", ParGen_Xml({{"Eth_Conn_Enable_DNS", "1"}}), 0x58C, Quad_Bytes(8, 8, 8, 8)},
        {"DHCP flags need exactly 1", ParGen_Xml({{"Eth_Conn_DHCP_Cable", "true"}, {"Eth_Conn_DHCP_WiFi", "1"}}), 0x4E8, QByteArray("\x02\x00", 2)},
        {"access point block defaults", ParGen_Xml({}), 0x4EA,
            QByteArray("\x00\x00", 2) + Quad_Bytes(192, 168, 0, 200) + Quad_Bytes(255, 255, 255, 0) + U32_Bytes(86400)
                + QByteArray("\x0A\x00\x01\x00", 4) + Quad_Bytes(192, 168, 0, 100) + Quad_Bytes(255, 255, 255, 0)
                + QByteArray(12, '\0')},
        {"one client, automatic channel", ParGen_Xml({{"WiFi_Max_Client", "0"}, {"WiFi_Channel", "0"}}), 0x4F8, QByteArray("\x01\x00\x00\x01", 4)},
        {"security and DHCP server", ParGen_Xml({{"WiFi_Secure_Type", "2"}, {"WiFi_EN_DHCP", "1"}}), 0x4EA, QByteArray("\x01\x02", 2)},
        {"client mode", ParGen_Xml({{"WiFi_Type", "1"}, {"WiFi_EN_Gateway", "1"}, {"WiFi_Secure_Type", "2"}}), 0x4EA,
            QByteArray(14, '\0') + QByteArray("\x00\x01\x00\x00", 4) + Quad_Bytes(192, 168, 0, 100) + Quad_Bytes(255, 255, 255, 0)
                + Quad_Bytes(192, 168, 0, 1) + Quad_Bytes(192, 168, 0, 110) + Quad_Bytes(255, 255, 255, 0) + Quad_Bytes(255, 255, 255, 255)},
        {"client mode, second gateway on", ParGen_Xml({{"WiFi_Type", "1"}, {"WiFi_IP2_EN_Gateway", "1"}}), 0x504,
            Quad_Bytes(255, 255, 255, 255) + Quad_Bytes(192, 168, 0, 110) + Quad_Bytes(255, 255, 255, 0) + Quad_Bytes(192, 168, 0, 1)},
        {"Wi-Fi Direct", ParGen_Xml({{"WiFi_Type", "2"}, {"WiFi_EN_Gateway", "1"}, {"WiFi_SSID", "x"}}), 0x4E8,
            QByteArray(16, '\0') + QByteArray("\x00\x02\x00\x00", 4) + Quad_Bytes(192, 168, 0, 100) + Quad_Bytes(255, 255, 255, 0)
                + QByteArray(20, '\0')},
        {"device name cut to 31 bytes and a 0", ParGen_Xml({{"Eth_Conn_Device_Name", name35}}), 0x514, QByteArray(31, 'n') + QByteArray(9, '\0')},
        {"character above U+00FF keeps its low byte", ParGen_Xml({{"Eth_Conn_Device_Name", "\xC5\x81\xC3\xA9"}}), 0x514, QByteArray("\x41\xE9\x00", 3)},
        {"SSID cut at its field", ParGen_Xml({{"WiFi_SSID", ssid40}, {"WiFi_PWD", "pw"}}), 0x47C, QByteArray(32, 's') + "pw" + QByteArray(62, '\0')},
        {"password cut at its field", ParGen_Xml({{"WiFi_PWD", pwd70}}), 0x49C, QByteArray(64, 'p') + QByteArray(12, '\0')},
        {"mobile text of empty keys", ParGen_Xml({}), 0x214,
            QByteArray("PIN=\r\nAPN=\r\nAUTHTYPE=0\r\nUSERNAME=\r\nPASSWORD=\r\n", 46) + QByteArray(1 + 4, '\0')},
        {"mobile text", ParGen_Xml({{"GSM_GPRS_PIN", "1234"}, {"GSM_GPRS_APN", "web"}, {"GSM_GPRS_AUTHTYPE", "pAp Or cHaP"}, {"GSM_GPRS_USERNAME", "u"}, {"GSM_GPRS_PASSWORD", "p"}}),
            0x214, QByteArray("PIN=1234\r\nAPN=web\r\nAUTHTYPE=3\r\nUSERNAME=u\r\nPASSWORD=p\r\n\0", 53)},
        {"blank SSID kept as it is", ParGen_Xml({{"WiFi_SSID", "   "}}), 0x47C, QByteArray("   \0", 4)},
        {"leading U+FEFF is part of the text", ParGen_Xml({{"Eth_Conn_Device_Name", "\xEF\xBB\xBF" "ab"}}), 0x514,
            QByteArray("\xFF" "ab\0", 4)},
        {"mobile text cut at 512 bytes", ParGen_Xml({{"GSM_GPRS_APN", apn600}}), 0x214 + 510, QByteArray("aa", 2) + QByteArray(104, '\0')},
    };
    for (const Bank1_Case& c : cases) {
        const Bank_Images images = Compile(Sources(c.pargen));
        // The size is checked first, because At on a shorter array would return fewer bytes and
        // give a misleading mismatch.
        ASSERT_EQ(images.Bank1.size(), 2048) << c.what;
        // Spaced hex makes a mismatch print as readable bytes.
        EXPECT_EQ(At(images.Bank1, c.at, c.bytes.size()).toHex(' '), c.bytes.toHex(' ')) << c.what;
        // Every case also checks that offset 0x7FC holds Bank1_Checksum of the image, so a changed
        // field never leaves the checksum stale.
        EXPECT_EQ(Get_U32(images.Bank1, 0x7FC), Bank1_Checksum(images.Bank1)) << c.what;
    }
}

TEST(Compile_General_Parameters, Bank2Fields)
{
    // These are the defaults an empty ParGen file gives.
    const TMQTT d = Records(Sources(ParGen_Xml({})));
    EXPECT_EQ(d.Server_Port, 1883);
    EXPECT_EQ(d.Time_Poll, 10u);
    EXPECT_EQ(d.NTP_Server_Poll, 1000u);

    // A number past its field, or one that does not read, is refused now
    // (Compile_General_Parameters.RefusesWhatTheImageCannotHold); an empty
    // keep-alive keeps its meaning.
    const TMQTT m = Records(Sources(ParGen_Xml({{"MQTT_Server_Port", "65535"}, {"MQTT_Keep_Alive", ""},
        {"MQTT_Clean_Session", "1"}, {"MQTT_WillFlag", " 1"}, {"MQTT_Will_QoS", "2"}, {"MQTT_Will_Retained", "1"},
        {"MQTT_PublishTopicConnection", "1"}, {"MQTT_Connection_Retained", "1"}, {"MQTT_ASync_Send_Time", "0x7FFFFFFF"},
        {"TLS_Enable", "1"}, {"TLS_En_Server_Auth", "01"}, {"TLS_En_Client_Auth", "x"}, {"NTP_Poll_Time", "60"},
        {"MQTT_Topic_DALI_Answer", "dali"}, {"TLS_Server_Auth_Certificate", "A&amp;B\r\n&lt;C&gt;"}})));
    // Traced from the keys above. " 1" and "01" read as 1 and "x" as 0. An empty keep-alive gives
    // 0. "0x7FFFFFFF" reads as hex.
    EXPECT_EQ(m.Server_Port, 65535);
    EXPECT_EQ(m.Connect_Data.KeepAliveInterval, 0);
    EXPECT_EQ(m.Connect_Data.CleanSession, 1);
    EXPECT_EQ(m.Connect_Data.WillFlag, 1);
    EXPECT_EQ(m.Connect_Data.Will.QoS, 2);
    EXPECT_EQ(m.Connect_Data.Will.Retained, 1);
    EXPECT_EQ(m.onconnectFlag, 1);
    EXPECT_EQ(m.onconnect.reteined, 1);
    EXPECT_EQ(m.Time_Poll, 0x7FFFFFFFu);
    EXPECT_EQ(m.TLS_Flag, 1u);
    EXPECT_EQ(m.TLS_Server_Authentication, 1u);
    EXPECT_EQ(m.TLS_Client_Authentication, 0u);
    EXPECT_EQ(m.NTP_Server_Poll, 60u);
    // Giving MQTT_Topic_DALI_Answer a value still leaves this field empty.
    EXPECT_TRUE(m.topic_answer_dali.CString.isEmpty());
    EXPECT_EQ(m.TLS_Server_Cert, QStringLiteral("A&B\n<C>"));
    // The entities are decoded and CR LF becomes LF, leaving A & B LF < C >, which is 7
    // characters.
    EXPECT_EQ(m.TLS_Server_Cert_Len, 7u);

    // Switches and the will's QoS outside what the editor offers (a hand-edited
    // file, or the "-1" it writes back for an unknown index) fall to 0, so
    // no image holds a QoS 9 or a switch 200 that dump would call corrupt.
    const TMQTT o = Records(Sources(ParGen_Xml({{"MQTT_Clean_Session", "2"}, {"MQTT_WillFlag", "257"},
        {"MQTT_Will_QoS", "9"}, {"MQTT_Will_Retained", "200"}, {"MQTT_PublishTopicConnection", "-1"},
        {"MQTT_Connection_Retained", "x"}})));
    // The values "2", "257", "9", "200", "-1" and "x" each fall to 0.
    for (const int value : {o.Connect_Data.CleanSession, o.Connect_Data.WillFlag, o.Connect_Data.Will.QoS,
             o.Connect_Data.Will.Retained, o.onconnectFlag, o.onconnect.reteined})
        EXPECT_EQ(value, 0);
}

// A bank-1 text keeps one byte per character, cut at its field's width:
// check says so, naming the key, rather than let the device get another text.
TEST(ParGen_Changes, NamesTheBank1TextsTheImageCutsOrChanges)
{
    struct Case {
        const char* what;
        QByteArray pargen;
        const char* warning; // part of the one warning expected; empty: none
    };
    const Case cases[] = {
        {"a device name that fits", ParGen_Xml({{"Eth_Conn_Device_Name", QByteArray(31, 'd')}}), ""},
        {"a device name one past its field", ParGen_Xml({{"Eth_Conn_Device_Name", QByteArray(32, 'd')}}),
            "Eth_Conn_Device_Name holds \"dddddddddddddddddddddddddddddddd\", longer than its field in the image: "
            "the image keeps only its first 31 characters."},
        {"an SSID past its field", ParGen_Xml({{"WiFi_SSID", QByteArray(33, 's')}}), "only its first 32 characters"},
        {"a Latin-1 SSID", ParGen_Xml({{"WiFi_SSID", "Caf\xC3\xA9"}}), ""},
        {"an SSID beyond Latin-1", ParGen_Xml({{"WiFi_SSID", "Net \xE2\x98\x95"}}),
            "WiFi_SSID holds \"Net \xE2\x98\x95\", with characters its field in the image cannot hold"},
        {"a password beyond Latin-1", ParGen_Xml({{"WiFi_PWD", "\xCE\xB1\xCE\xB2"}}), "WiFi_PWD holds"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_EQ(Load_Xml_Bytes(c.pargen, QStringLiteral("ParGen.xml"), doc, Blank_Texts::Keep).status, Xml_Status::Loaded);
        QStringList found;
        // Only lines containing "in the image" are the bank-1 text warnings; other change lines
        // are ignored.
        for (const QString& line : ParGen_Changes(doc, QStringLiteral("ParGen.xml"))) {
            if (line.contains(QLatin1String("in the image")))
                found << line;
        }
        // An empty expected warning means none may appear; otherwise exactly one must appear and
        // contain it. For example, 31 d's fit, 32 are cut to 31, and "Café" is Latin-1 and gives
        // none.
        if (QByteArray(c.warning).isEmpty()) {
            EXPECT_TRUE(found.isEmpty()) << c.what << ": " << found.join('\n').toStdString();
        } else {
            ASSERT_EQ(found.size(), 1) << c.what << ": " << found.join('\n').toStdString();
            EXPECT_TRUE(found[0].contains(QString::fromUtf8(c.warning))) << c.what << ": " << found[0].toStdString();
        }
    }
}

// A number the image cannot hold stops the compile with the editor's message
// for the field, where the image would have kept its low bits; so does a
// number that does not read where the editor's default is not empty. An
// empty or missing value whose editor default is empty keeps the compile's
// default.
TEST(Compile_General_Parameters, RefusesWhatTheImageCannotHold)
{
    struct Case {
        const char* what;
        QByteArray pargen;
        const char* error; // empty: compiles
    };
    // The gateway octets are checked only while Ethernet_EN_GAT is 1. The DNS octets are checked
    // only while DNS is on. The second station block is checked only in client mode.
    const Case cases[] = {
        {"broker port past 16 bits", ParGen_Xml({{"MQTT_Server_Port", "70000"}}),
            "Error MQTT!! Server Port must be between 0 and 65535"},
        {"empty broker port", ParGen_Xml({{"MQTT_Server_Port", ""}}), "Error MQTT!! Server Port must be between 0 and 65535"},
        {"keep-alive abc", ParGen_Xml({{"MQTT_Keep_Alive", "abc"}}), "Error MQTT!! Keep Alive must be between 0 and 65535 seconds"},
        {"empty keep-alive", ParGen_Xml({{"MQTT_Keep_Alive", ""}}), ""},
        {"negative send time", ParGen_Xml({{"MQTT_ASync_Send_Time", "-1"}}),
            "Error MQTT!! Asynchronous Send Time must be between 0 and 2147483647"},
        {"empty send time", ParGen_Xml({{"MQTT_ASync_Send_Time", ""}}), ""},
        {"octet past its byte", ParGen_Xml({{"Ethernet_IP4", "257"}}), "Error Ethernet!! IP Address 4 must be between 0 and 255"},
        {"gateway past its byte while off", ParGen_Xml({{"Ethernet_GAT1", "300"}}), ""},
        {"gateway past its byte while on", ParGen_Xml({{"Ethernet_EN_GAT", "1"}, {"Ethernet_GAT1", "300"}}),
            "Error Ethernet!! Gateway IP 1 must be between 0 and 255"},
        {"DNS off", ParGen_Xml({{"Eth_Conn_Primary_DNS2", "x"}}), ""},
        {"DNS on", ParGen_Xml({{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Primary_DNS2", "x"}}),
            "Error DNS (Cable Connection)!! DNS 2 must be between 0 and 255"},
        {"negative poll time", ParGen_Xml({{"NTP_Poll_Time", "-5"}}), "Error NTP!! Poll Time must be between 0 and 10000000 seconds"},
        {"empty poll time keeps the compile's 1000", ParGen_Xml({{"NTP_Poll_Time", ""}}), ""},
        {"station address under the station's message", ParGen_Xml({{"WiFi_Type", "1"}, {"WiFi_IP1", "256"}}),
            "Error WiFi - IP Address 1 !! IP Address 1 must be between 0 and 255"},
        {"second station block only in client mode", ParGen_Xml({{"WiFi_IP2_IP1", "256"}}), ""},
        // List positions and switches are the editor's own: check warns about them.
        {"Wi-Fi type past its list", ParGen_Xml({{"WiFi_Type", "300"}}), ""},
    };
    for (const Case& c : cases) {
        const Compile_Result r = Compile_Image(Sources(c.pargen));
        // An empty expected error means this case must compile.
        if (*c.error == '\0') {
            EXPECT_TRUE(r.Ok()) << c.what << ": " << r.Error.toStdString();
            continue;
        }
        EXPECT_FALSE(r.Ok()) << c.what;
        // A refusal returns neither bank.
        EXPECT_TRUE(r.Images.Bank1.isEmpty() && r.Images.Bank2.isEmpty()) << c.what;
        // The message must match exactly: the file name, then the editor's text for the field.
        EXPECT_EQ(r.Error, QStringLiteral("ParGen.xml: ") + QString::fromUtf8(c.error)) << c.what;
    }
}

// Texts are taken unchanged: a text of blanks, or one that starts with
// U+FEFF, is not a missing or shorter text.
TEST(Compile_Image, TextsAreTakenUnchanged)
{
    const TMQTT m = Records(Sources(ParGen_Xml({{"MQTT_Client_ID", "  "}, {"MQTT_Server_URL", "\xEF\xBB\xBF" "ab"}}),
        Topic_Xml("<row Topic='\xEF\xBB\xBFt' Retained='N' QoS='0' Mnemonic=' '/>", "")));
    EXPECT_EQ(m.Connect_Data.ClientID.CString, QStringLiteral("  "));
    EXPECT_EQ(m.Server_Address, QChar(0xFEFF) + QStringLiteral("ab"));
    ASSERT_EQ(m.Publish_Data.size(), 1);
    EXPECT_EQ(m.Publish_Data[0].Publish_Topic.CString, QChar(0xFEFF) + QStringLiteral("t"));
    // U+FEFF is three UTF-8 bytes, plus 't', giving 4.
    EXPECT_EQ(m.Publish_Data[0].Publish_Topic.Len, 4);
    EXPECT_EQ(m.Publish_Data[0].Description, QStringLiteral(" "));
}

TEST(Assign_Places, WorkedExamples)
{
    // A one-character broker address takes 213 and 214; the client id follows.
    const Bank_Images a = Compile(Sources(ParGen_Xml({{"MQTT_Server_URL", "b"}, {"MQTT_Client_ID", "id"}})));
    // "b" and its 0 fill 213 and 214, right after the header.
    EXPECT_EQ(Get_U32(a.Bank2, 8), 0x80000u + 213);
    // The client id entry holds its place 215, its length 2, and the place again.
    EXPECT_EQ(At(a.Bank2, 23, 12), U32_Bytes(0x80000 + 215) + U32_Bytes(2) + U32_Bytes(0x80000 + 215));
    EXPECT_EQ(a.Bank2.mid(213), QByteArray("b\0id\0", 5));

    // Texts outside ASCII count their UTF-8 bytes.
    const TMQTT u = Records(Sources(ParGen_Xml({{"MQTT_Username", "\xC3\xA9t\xC3\xA9"}})));
    EXPECT_EQ(u.Connect_Data.Username.Len, 5);

    // One publish row with both templates missing: entry, then d, t, $VALUE$, $VALUE$.
    const Bank_Images p = Compile(Sources(std::nullopt, Topic_Xml("<row Topic='t' Retained='N' QoS='0' Mnemonic='d'/>", "")));
    // Offset 113 counts publish rows. Offset 117 points at the first byte after the header, where
    // the one entry starts.
    EXPECT_EQ(Get_U32(p.Bank2, 113), 1u);
    EXPECT_EQ(Get_U32(p.Bank2, 117), 0x80000u + 213);
    // The entry spans 213 to 261, 49 bytes, so its description "d" starts at 262. Topic "t"
    // follows at 264.
    EXPECT_EQ(Get_U32(p.Bank2, 213), 0x80000u + 262); // Desc_Add
    EXPECT_EQ(p.Bank2.mid(262), QByteArray("d\0t\0$VALUE$\0$VALUE$\0", 20));
    EXPECT_EQ(At(p.Bank2, 217, 12), U32_Bytes(0x80000 + 264) + U32_Bytes(1) + U32_Bytes(0x80000 + 264));
    // Each missing template becomes "$VALUE$" and 0, 8 bytes: 266 to 273, then 274.
    EXPECT_EQ(Get_U32(p.Bank2, 213 + 21), 0x80000u + 266);
    EXPECT_EQ(Get_U32(p.Bank2, 213 + 25), 0x80000u + 274);

    // One subscribe row and no publish row: nothing follows its templates.
    const Bank_Images s = Compile(Sources(std::nullopt, Topic_Xml("", "<row Topic='s' QoS='2' Template=''/>")));
    // Offset 97 counts subscribe rows. 101 points at the filter entry at 213, whose 12 bytes are
    // followed by "s" at 225. 105 points at the QoS list at 227, and 109 at the subscribe entries
    // at 231.
    EXPECT_EQ(Get_U32(s.Bank2, 97), 1u);
    EXPECT_EQ(Get_U32(s.Bank2, 101), 0x80000u + 213);
    EXPECT_EQ(Get_U32(s.Bank2, 105), 0x80000u + 227);
    EXPECT_EQ(Get_U32(s.Bank2, 109), 0x80000u + 231);
    EXPECT_EQ(Get_U32(s.Bank2, 113), 0u);
    // With no publish rows the count is 0 and the table place is bare 0x80000.
    EXPECT_EQ(Get_U32(s.Bank2, 117), 0x80000u);
    EXPECT_EQ(Get_U32(s.Bank2, 227), 2u);
    // The subscribe entry spans 231 to 257, so the default output template lands at 258. 258 + 8
    // gives the length 266.
    EXPECT_EQ(Get_U32(s.Bank2, 231 + 12), 0x80000u + 258);
    EXPECT_EQ(Get_U32(s.Bank2, 231 + 16), 0x80000u + 212); // empty Template: the shared empty text
    EXPECT_EQ(s.Bank2.size(), 266);
    EXPECT_EQ(s.Bank2.mid(225, 2), QByteArray("s\0", 2));
    EXPECT_EQ(s.Bank2.mid(258), QByteArray("$VALUE$\0", 8));
}

// Here 213 + 5 counts "host" and its 0, 4 counts "p\nw" and its 0, 4 counts the euro sign's three
// bytes and its 0, 4 counts "ntp" and its 0, and 3 counts "hi" and its 0.
TEST(Assign_Places, LengthIsTheHeaderPlusEveryHeaderText)
{
    // Without a topic file bank 2 holds the header texts only.
    const Bank_Images b = Compile(Sources(ParGen_Xml({{"MQTT_Server_URL", "host"}, {"MQTT_Password", "p\r\nw"},
        {"TLS_Client_Auth_Key", "\xE2\x82\xAC"}, {"NTP_Server_URL", "ntp"}, {"MQTT_Connection_Message", "hi"}})));
    // The reader turns the CR LF of element text into LF: "p\nw" is 3 bytes.
    EXPECT_EQ(b.Bank2.size(), 213 + 5 + 4 + 4 + 4 + 3);
    // Without a topic file both table counts stay 0.
    EXPECT_EQ(Get_U32(b.Bank2, 97), 0u);
    EXPECT_EQ(Get_U32(b.Bank2, 113), 0u);
    EXPECT_EQ(Get_U32(b.Bank2, 153), 3u); // TLS_Client_Key_Len counts UTF-8 bytes
}

TEST(Compile_Topic_Tables, RowRules)
{
    // Row 1 has CR LF in its topic and template, which are removed, and LF in its Mnemonic, which
    // stays. Its Time and IP address are padded with blanks, and its input template is missing.
    // Row 2 has Retained '1' and QoS in hex. Row 3 has an unreadable Time and an IP address with
    // three parts.
    const QByteArray publish =
        "<row Topic='a&#13;&#10;b' Retained='y' QoS='2' OnChange='y' OnCMD='Y' OnTimer='Y' Time=' 500 ' "
        "Template='x&#13;&#10;y' IPAddress=' 192.168.1.10 ' Mnemonic='m&#10;n'/>"
        "<row Topic='t' Retained='1' QoS='0x1' OnTimer='N' Time='500' InputTemplate='' IPAddress='1.2.3.256' Mnemonic=''/>"
        "<row Topic='t' Retained='' QoS='2' OnTimer='y' Time='abc' IPAddress='1.2.3' Mnemonic=''/>";
    // Row 1 has LF after its topic, a padded " udp " type, a port past 16 bits and an input
    // template with CR LF. Row 2 has an unreadable port, an empty Template and Position 9.
    const QByteArray subscribe =
        "<row Topic='s&#10;' QoS='1' EthType=' udp ' Port='70000' IPAddress='10.0.0.1' InputTemplate='i&#13;&#10;j'/>"
        "<row Topic='s' QoS='0' EthType='TCP' Port='x' Template='' Retained='bad' Position='9'/>";
    const TMQTT m = Records(Sources(std::nullopt, Topic_Xml(publish, subscribe)));
    ASSERT_EQ(m.Publish_Data.size(), 3);
    const TMQTT_Publish_Data& p1 = m.Publish_Data[0];
    EXPECT_EQ(p1.Publish_Topic.CString, QStringLiteral("ab"));
    EXPECT_EQ(p1.Retained, 1);
    EXPECT_EQ(p1.QoS, 2);
    // OnChange, OnCMD and OnTimer are all set: three flags, giving 7.
    EXPECT_EQ(p1.Options, 7u);
    EXPECT_EQ(p1.Timer, 500u);
    EXPECT_EQ(p1.Output_Template, QStringLiteral("xy"));
    EXPECT_EQ(p1.Input_Template, QStringLiteral("$VALUE$"));
    EXPECT_EQ(p1.Source_IP_Address, 0xC0A8010Au);
    EXPECT_EQ(p1.Description, QStringLiteral("m\nn"));
    const TMQTT_Publish_Data& p2 = m.Publish_Data[1];
    // Only y or Y sets Retained; "1" gives 0.
    EXPECT_EQ(p2.Retained, 0);
    EXPECT_EQ(p2.QoS, 1);
    EXPECT_EQ(p2.Options, 0u);
    // OnTimer is N, so Time '500' is not taken.
    EXPECT_EQ(p2.Timer, 0u);
    EXPECT_EQ(p2.Input_Template, QString());
    // An empty InputTemplate points at the shared empty text rather than at text of its own.
    EXPECT_EQ(p2.Input_Template_Add, Shared_Empty_Text);
    EXPECT_EQ(p2.Desc_Add, Shared_Empty_Text);
    // An octet of 256 makes the whole address 0.
    EXPECT_EQ(p2.Source_IP_Address, 0u);
    EXPECT_EQ(m.Publish_Data[2].QoS, 2); // a QoS outside 0 to 2 is refused: see FailuresNameTheFileAndRow
    // Time 'abc' gives 0 even with the timer on.
    EXPECT_EQ(m.Publish_Data[2].Timer, 0u);
    EXPECT_EQ(m.Publish_Data[2].Options, Publish_On_Timer);
    EXPECT_EQ(m.Publish_Data[2].Source_IP_Address, 0u);

    ASSERT_EQ(m.Subscribe_Data.size(), 2);
    EXPECT_EQ(m.Topic_Filters[0].CString, QStringLiteral("s"));
    EXPECT_EQ(m.Topic_Filter_QoS, (QList<int32_t>{1, 0}));
    EXPECT_EQ(m.Subscribe_Data[0].Proto, 1);
    // Only the low 16 bits are kept: 70000 − 65536 = 4464.
    EXPECT_EQ(m.Subscribe_Data[0].Port, 4464);
    EXPECT_EQ(m.Subscribe_Data[0].IP_Address, 0x0A000001u);
    // Subscribe input templates keep CR LF, unlike publish texts.
    EXPECT_EQ(m.Subscribe_Data[0].Input_Template, QStringLiteral("i\r\nj"));
    EXPECT_EQ(m.Subscribe_Data[0].Output_Template, QStringLiteral("$VALUE$"));
    EXPECT_EQ(m.Subscribe_Data[1].Proto, 0);
    EXPECT_EQ(m.Subscribe_Data[1].Port, 0);
    EXPECT_EQ(m.Subscribe_Data[1].Output_Template, QString());
    // Position 9 gives 0.
    EXPECT_EQ(m.Subscribe_Data[1].Position, 0u);

    // The serialised address number reads d, c, b, a.
    const Bank_Images images = Compile(Sources(std::nullopt, Topic_Xml(publish, subscribe)));
    // Subtracting 0x80000 turns the stored place into a byte offset in bank 2.
    const qsizetype entry = Get_U32(images.Bank2, 117) - 0x80000;
    // 0xC0A8010A is stored low byte first.
    EXPECT_EQ(At(images.Bank2, entry + 29, 4), QByteArray("\x0A\x01\xA8\xC0", 4));
}

TEST(Compile_Topic_Tables, LineBreaksGoWhereverTheyStand)
{
    // CR and LF are removed from topic and template wherever they stand. An input template of only
    // CR LF becomes empty, not "$VALUE$".
    const TMQTT m = Records(Sources(std::nullopt,
        Topic_Xml("<row Topic='&#10;&#10;t&#13;&#10;&#13;u&#10;' Retained='N' QoS='0' Mnemonic='m'"
                  " Template='&#10;x&#13;&#10;&#13;y&#10;z' InputTemplate='&#13;&#10;'/>",
            "")));
    ASSERT_EQ(m.Publish_Data.size(), 1);
    EXPECT_EQ(m.Publish_Data[0].Publish_Topic.CString, QByteArray("tu"));
    EXPECT_EQ(m.Publish_Data[0].Output_Template, QByteArray("xyz"));
    EXPECT_EQ(m.Publish_Data[0].Input_Template, QByteArray(""));
}

TEST(Compile_Topic_Tables, AtMostFiftyRowsPerTable)
{
    QByteArray rows;
    // 60 rows go into each table, and only the first 50 are kept.
    for (int i = 1; i <= 60; ++i)
        rows += "<row Topic='t" + QByteArray::number(i) + "' Retained='N' QoS='0' Mnemonic=''/>";
    const TMQTT m = Records(Sources(std::nullopt, Topic_Xml(rows, rows)));
    EXPECT_EQ(m.Publish_Topic_Count, 50);
    EXPECT_EQ(m.Publish_Data.last().Publish_Topic.CString, QStringLiteral("t50"));
    EXPECT_EQ(m.Topic_Filter_Count, 50);
}

TEST(Compile_Topic_Tables, StopsAtTheFirstEmptyTopicAsTheEditorDoes)
{
    // The blank topic ' ' ends the publish table, so its empty QoS and row 3 are never checked.
    // The subscribe table ends at its first row, before QoS 'x' is read.
    const QByteArray rows = "<row Topic='t/1' Retained='N' QoS='0' Mnemonic=''/>"
                            "<row Topic=' ' Retained='N' QoS='' Mnemonic=''/>"
                            "<row Topic='t/3' Retained='N' QoS='0' Mnemonic=''/>";
    const TMQTT m = Records(Sources(std::nullopt, Topic_Xml(rows, "<row Topic='' QoS='x'/><row Topic='s' QoS='0'/>")));
    EXPECT_EQ(m.Publish_Topic_Count, 1);
    EXPECT_EQ(m.Publish_Data.value(0).Publish_Topic.CString, QStringLiteral("t/1"));
    EXPECT_EQ(m.Topic_Filter_Count, 0);
}

TEST(Compile_Image, FailuresNameTheFileAndRow)
{
    const QByteArray good = "<row Topic='t' Retained='N' QoS='0' Mnemonic=''/>";
    struct Case {
        Project_Sources sources;
        const char* message_part;
    };
    // Rows count from 1. The last case needs 300001 + 224075 + 213 = 524289 bytes.
    const Case cases[] = {
        {Sources(QByteArray("<Par_Gen><a></Par_Gen>")), "ParGen.xml is not a valid XML file"},
        {Sources(QByteArray("not xml at all")), "ParGen.xml is not a valid XML file"},
        {Sources(std::nullopt, QByteArray("")), "MQTT_Set_Topic.xml is not a valid XML file"},
        {Sources(std::nullopt, QByteArray("<r><MQTT_Publish/></r>")), "MQTT_Set_Topic.xml has no MQTT_Subscribe element"},
        {Sources(std::nullopt, QByteArray("<r><MQTT_Subscribe/></r>")), "MQTT_Set_Topic.xml has no MQTT_Publish element"},
        {Sources(std::nullopt, Topic_Xml(good + "<row Topic='t' Retained='N' QoS='0'/>", "")),
            "MQTT_Set_Topic.xml: publish table, row 2 has no attribute Mnemonic"},
        {Sources(std::nullopt, Topic_Xml(good, "<row Topic='t'/>")), "subscribe table, row 1 has no attribute QoS"},
        {Sources(std::nullopt, Topic_Xml(good, "<row QoS='1'/>")), "subscribe table, row 1 has no attribute Topic"},
        // A QoS is refused with the editor's message unless it is 0, 1 or 2,
        // and so is a topic the broker would refuse.
        {Sources(std::nullopt, Topic_Xml(good, good + "<row Topic='t' QoS='one'/>")),
            "MQTT_Set_Topic.xml: Error row 2!! [MQTT Subscribe] QoS must be 0, 1 or 2"},
        {Sources(std::nullopt, Topic_Xml("<row Topic='t' Retained='N' QoS='' Mnemonic=''/>", "")),
            "MQTT_Set_Topic.xml: Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2"},
        {Sources(std::nullopt, Topic_Xml(good + "<row Topic='t' Retained='N' QoS='-1' Mnemonic=''/>", "")),
            "Error row 2!! [MQTT Publish] QoS must be 0, 1 or 2"},
        {Sources(std::nullopt, Topic_Xml(good, "<row Topic='t' QoS='9'/>")),
            "Error row 1!! [MQTT Subscribe] QoS must be 0, 1 or 2"},
        {Sources(std::nullopt, Topic_Xml("<row Topic='a/#' Retained='N' QoS='0' Mnemonic=''/>", "")),
            "Error row 1!! [MQTT Publish] Topic must not hold the wildcards + or #"},
        {Sources(std::nullopt, Topic_Xml(good, "<row Topic='a/#/b' QoS='0'/>")),
            "Error row 1!! [MQTT Subscribe] Topic: # may only be the whole last level and + only a whole level"},
        {Sources(ParGen_Xml({{"TLS_Server_Auth_Certificate", QByteArray(300000, 'c')}, {"TLS_Client_Auth_Key", QByteArray(224074, 'k')}})),
            "needs 524289 bytes, more than the 524288 bytes of bank 2"},
    };
    for (const Case& c : cases) {
        const Compile_Result r = Compile_Image(c.sources);
        EXPECT_FALSE(r.Ok()) << c.message_part;
        EXPECT_TRUE(r.Error.contains(QLatin1String(c.message_part))) << r.Error.toStdString();
        EXPECT_TRUE(r.Images.Bank1.isEmpty() && r.Images.Bank2.isEmpty()) << c.message_part;
    }
}

TEST(Compile_Image, Bank2MayFillItsWholeRange)
{
    // 300001 + 224074 + 213 = 524288 bytes, exactly the size of bank 2.
    const Bank_Images b = Compile(Sources(ParGen_Xml({{"TLS_Server_Auth_Certificate", QByteArray(300000, 'c')},
        {"TLS_Client_Auth_Key", QByteArray(224073, 'k')}})));
    EXPECT_EQ(b.Bank2.size(), 524288);
}

// Invalid UTF-8 used to become U+FFFD; now the file is not well-formed (see
// tests/cli/well_formed_test.cpp for every kind of such file).
TEST(Compile_Image, InvalidUtf8IsRefused)
{
    // "\xFF" is not valid UTF-8, so the parser refuses the whole file.
    const Compile_Result r = Compile_Image(Sources(ParGen_Xml({{"MQTT_Client_ID", "a\xFF" "b"}})));
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Error.contains(QLatin1String("ParGen.xml is not a valid XML file: not well-formed"))) << r.Error.toStdString();
    EXPECT_TRUE(r.Images.Bank1.isEmpty() && r.Images.Bank2.isEmpty());
}

} // namespace
} // namespace velota

namespace velota {
namespace {

TEST(Compile_Image, HostileFilesGiveDefaultsOrAClearError)
{
    // As deep as the node limit lets a file be.
    const QByteArray nested = QByteArray("<a>").repeated(Max_Xml_Items) + QByteArray("</a>").repeated(Max_Xml_Items);
    // A ParGen file without known keys compiles to defaults, so bank 2 is just its header.
    const Compile_Result deep = Compile_Image(test::Sources(nested));
    EXPECT_TRUE(deep.Ok()) << deep.Error.toStdString();
    EXPECT_EQ(deep.Images.Bank2.size(), 213);

    const Compile_Result deep_topics = Compile_Image(test::Sources(std::nullopt, nested));
    EXPECT_TRUE(deep_topics.Error.contains(QLatin1String("has no MQTT_Publish element"))) << deep_topics.Error.toStdString();

    // One element more is refused before any tree is built.
    const Compile_Result deeper = Compile_Image(test::Sources("<a>" + nested + "</a>"));
    EXPECT_EQ(deeper.Error,
        QStringLiteral("ParGen.xml cannot be read: it holds more than 65536 elements, attributes, comments and other nodes (line 1)."));

    // The document element is the root whatever its name; a declaration before it is passed over.
    const TMQTT other = [] {
        TBank1_Record b;
        TMQTT m;
        Compile_Records(test::Sources(QByteArray("<Other><MQTT_Server_URL>x</MQTT_Server_URL></Other>")), b, m, nullptr);
        return m;
    }();
    EXPECT_EQ(other.Server_Address, QStringLiteral("x"));
    const Compile_Result declared = Compile_Image(
        test::Sources(QByteArray("<?xml version=\"1.0\"?><Par_Gen><MQTT_Server_URL>x</MQTT_Server_URL></Par_Gen>")));
    ASSERT_TRUE(declared.Ok());
    // The declaration is skipped and the server text follows the header.
    EXPECT_EQ(declared.Images.Bank2.mid(213), QByteArray("x\0", 2));
}

} // namespace
} // namespace velota

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velota {
namespace {

// What a project file stands as on disk for the case below.
struct On_Disk {
    // Missing puts nothing on disk. Folder puts a directory at the file's name, so reading it
    // fails.
    enum Kind { Missing, File, Folder } Kind = Missing;
    QByteArray Bytes;
};

void Put(const QString& path, const On_Disk& what)
{
    if (what.Kind == On_Disk::Folder) {
        ASSERT_TRUE(QDir().mkpath(path));
    } else if (what.Kind == On_Disk::File) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope.
        f.write(what.Bytes);
    }
}

// The check compiles from documents it parsed once; the image and every
// refusal, and which of two faulty files is named first, must be what the
// compile from the files gives.
TEST(Compile_Image, FromParsedDocumentsAsFromTheFiles)
{
    const On_Disk none;
    const On_Disk folder {On_Disk::Folder, {}};
    const auto file = [](const QByteArray& bytes) { return On_Disk {On_Disk::File, bytes}; };
    const On_Disk good_pargen = file(ParGen_Xml({{"MQTT_Server_URL", "broker"}}));
    const On_Disk bad_xml = file("<a><b></a>");
    const On_Disk refused_pargen = file(ParGen_Xml({{"TLS_Server_Auth_Certificate", QByteArray(300000, 'c')},
        {"TLS_Client_Auth_Key", QByteArray(224074, 'k')}}));
    const On_Disk good_topics = file(Topic_Xml("<row Topic='t' Retained='N' QoS='0' Mnemonic=''/>", ""));
    const On_Disk bad_row = file(Topic_Xml("", "<row Topic='t' QoS='9'/>"));
    struct Case {
        On_Disk pargen, topics;
    };
    const Case cases[] = {
        {none, none},
        {good_pargen, good_topics},
        {bad_xml, good_topics},
        {good_pargen, bad_xml},
        {good_pargen, bad_row},
        // A read error of either file comes before a parse error of the other.
        {bad_xml, folder},
        {folder, bad_xml},
        {folder, folder},
        {refused_pargen, good_topics},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so files from one case never reach the next.
        const QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const Project_Files files {dir.filePath(QStringLiteral("ParGen.xml")), dir.filePath(QStringLiteral("MQTT_Set_Topic.xml"))};
        Put(files.ParGen_File, c.pargen);
        Put(files.Topic_File, c.topics);
        const Compile_Result expected = Compile_Image(files);

        Project_Documents documents;
        // Errors from reading are not checked here. Fill_Records must report them, in the order
        // Compile_Image would.
        Read_Project_Documents(files, documents);
        TBank1_Record bank1;
        TMQTT mqtt;
        Compile_Result got;
        // Layout runs only once the records are filled. On failure got keeps empty images, as a
        // failed Compile_Image does.
        if (Fill_Records(documents, bank1, mqtt, &got.Error))
            got = Compile_Laid_Out(bank1, mqtt, Assign_Places(mqtt));
        // Kinds print in enum order: 0 Missing, 1 File, 2 Folder.
        const std::string which = "pargen " + std::to_string(int(c.pargen.Kind)) + ", topics " + std::to_string(int(c.topics.Kind));
        EXPECT_EQ(got.Error, expected.Error) << which;
        EXPECT_EQ(got.Images.Bank1, expected.Images.Bank1) << which;
        EXPECT_EQ(got.Images.Bank2, expected.Images.Bank2) << which;
    }
}

} // namespace
} // namespace velota
