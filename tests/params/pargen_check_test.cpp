/*
 * Table-driven tests of the parameter record checks. Each case starts from a record that passes
 * and applies its own edits. It then compares either Controllo_Dati's message number, where 0
 * means the record passes, or the key and message text from First_ParGen_Failure. Only the first
 * failing rule is reported. Cases that break two fields therefore fix the order in which the
 * checks run: cable address before ports, poll time before the broker. Message texts are compared
 * by prefix, so only the connection and field names at their start are pinned.
 */
#include "params/pargen_check.h"

#include "lang/message_table.h"

#include <functional>
#include <gtest/gtest.h>

namespace velota {
namespace {

// A record that passes: a new project with the poll time and the broker's
// address filled in.
ParGen Passing()
{
    // A default record fails on its empty poll time and its empty broker address. Filling both
    // gives the passing base that every case edits.
    ParGen p;
    p.NTP_Poll_Time = QStringLiteral("0");
    p.MQTT_Server_URL = QStringLiteral("broker.local");
    return p;
}

struct Case {
    // Printed beside a failing expectation so the case can be found.
    const char* what;
    // Runs on a fresh passing record, so each case sees only its own edits.
    std::function<void(ParGen&)> edit;
    // A case that breaks two fields expects the number of whichever the check reaches first.
    int message; // 0: passes
};

// Example of the order rule: IP1 set to 256 with TCP port 10000 must give 576, not the port's 642.
// Ports: 0, 9999 and 65535 pass; 10000, 65536 and -1 fail. A leading blank reads, a trailing one
// does not, and $1F6 and 0x22B3 read as hexadecimal. Upper bounds pass and one past them fails:
// 10000000 for the poll time, 99999999 for the lease. A Wi-Fi type of 0 is the access point; any
// other value, -1 included, is a station.
const Case Cases[] = {
    {"a new project fails on the empty poll time", [](ParGen& p) { p.NTP_Poll_Time.clear(); }, 618},
    {"a filled poll time passes", [](ParGen&) {}, 0},
    {"poll time at its upper bound", [](ParGen& p) { p.NTP_Poll_Time = "10000000"; }, 0},
    {"poll time past it", [](ParGen& p) { p.NTP_Poll_Time = "10000001"; }, 618},
    // Ports: 10000 is refused, the whole-number rule decides what reads.
    {"TCP port 10000", [](ParGen& p) { p.Ethernet_TCP_Port = "10000"; }, 642},
    {"TCP port 0", [](ParGen& p) { p.Ethernet_TCP_Port = "0"; }, 0},
    {"TCP port 9999", [](ParGen& p) { p.Ethernet_TCP_Port = "9999"; }, 0},
    {"TCP port 65535", [](ParGen& p) { p.Ethernet_TCP_Port = "65535"; }, 0},
    {"TCP port 65536", [](ParGen& p) { p.Ethernet_TCP_Port = "65536"; }, 642},
    {"TCP port -1", [](ParGen& p) { p.Ethernet_TCP_Port = "-1"; }, 642},
    {"TCP port with a leading blank", [](ParGen& p) { p.Ethernet_TCP_Port = " 502"; }, 0},
    {"TCP port with a trailing blank", [](ParGen& p) { p.Ethernet_TCP_Port = "502 "; }, 642},
    {"TCP port in hexadecimal", [](ParGen& p) { p.Ethernet_TCP_Port = "$1F6"; }, 0},
    {"UDP port 10000", [](ParGen& p) { p.Ethernet_UDP_Port = "10000"; }, 643},
    // DNS only while enabled; each byte has its own message.
    {"bad DNS while disabled", [](ParGen& p) { p.Eth_Conn_Primary_DNS1 = "300"; }, 0},
    {"bad DNS once enabled", [](ParGen& p) { p.Eth_Conn_Primary_DNS1 = "300"; p.Eth_Conn_Enable_DNS = true; }, 5179},
    {"fourth secondary DNS byte", [](ParGen& p) { p.Eth_Conn_Secondary_DNS4 = "x"; p.Eth_Conn_Enable_DNS = true; }, 5573},
    // The cable address, also while DHCP disables its fields; first failure only.
    {"first IP byte before the port", [](ParGen& p) { p.Ethernet_IP1 = "256"; p.Ethernet_TCP_Port = "10000"; }, 576},
    {"cable address under DHCP", [](ParGen& p) { p.Ethernet_IP3 = ""; p.Eth_Conn_DHCP_Cable = true; }, 578},
    {"address before mask", [](ParGen& p) { p.Ethernet_IP4 = "-1"; p.Ethernet_SM1 = "999"; }, 579},
    {"third mask byte", [](ParGen& p) { p.Ethernet_SM3 = "256"; }, 582},
    {"gateway while off", [](ParGen& p) { p.Ethernet_GAT2 = "256"; }, 0},
    {"gateway while on", [](ParGen& p) { p.Ethernet_GAT2 = "256"; p.Ethernet_EN_GAT = true; }, 585},
    // Access Point (type 0): block 1, gateway, DHCP pool and lease.
    {"AP address", [](ParGen& p) { p.WiFi_IP2 = "256"; }, 5188},
    {"AP mask", [](ParGen& p) { p.WiFi_SM4 = "256"; }, 5194},
    {"AP gateway off", [](ParGen& p) { p.WiFi_GAT1 = "256"; }, 0},
    {"AP gateway on", [](ParGen& p) { p.WiFi_GAT1 = "256"; p.WiFi_EN_Gateway = true; }, 5195},
    {"AP lease 0 with DHCP off", [](ParGen& p) { p.WiFi_Lease_Time = "0"; }, 0},
    {"AP lease 0 with DHCP on", [](ParGen& p) { p.WiFi_Lease_Time = "0"; p.WiFi_EN_DHCP = true; }, 5207},
    {"AP lease at its bound", [](ParGen& p) { p.WiFi_Lease_Time = "99999999"; p.WiFi_EN_DHCP = true; }, 0},
    {"AP lease past it", [](ParGen& p) { p.WiFi_Lease_Time = "100000000"; p.WiFi_EN_DHCP = true; }, 5207},
    {"AP pool address", [](ParGen& p) { p.WiFi_DHCP_First_IP3 = "z"; p.WiFi_EN_DHCP = true; }, 5201},
    {"AP pool mask", [](ParGen& p) { p.WiFi_DHCP_SM2 = "256"; p.WiFi_EN_DHCP = true; }, 5204},
    {"AP ignores block 2", [](ParGen& p) { p.WiFi_IP2_IP1 = "256"; }, 0},
    // Station (any type but 0): both blocks unless DHCP for Wi-Fi.
    {"station block 1", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_IP1 = "256"; }, 5208},
    {"station mask 1", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_SM2 = "256"; }, 5213},
    {"station gateway 1 on", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_GAT4 = "256"; p.WiFi_EN_Gateway = true; }, 5219},
    {"station block 2", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_IP2_IP4 = "256"; }, 5223},
    {"station mask 2", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_IP2_SM1 = "256"; }, 5224},
    {"station gateway 2 off", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_IP2_GAT2 = "256"; }, 0},
    {"station gateway 2 on",
        [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_IP2_GAT2 = "256"; p.WiFi_IP2_EN_Gateway = true; }, 5229},
    {"station under DHCP skips both blocks",
        [](ParGen& p) { p.WiFi_Type = 1; p.Eth_Conn_DHCP_WiFi = true; p.WiFi_IP1 = "256"; p.WiFi_IP2_IP1 = "256"; }, 0},
    {"a stored -1 type is a station", [](ParGen& p) { p.WiFi_Type = -1; p.WiFi_IP2_IP1 = "256"; }, 5220},
    {"station ignores the AP lease", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_EN_DHCP = true; p.WiFi_Lease_Time = "0"; }, 0},
    // Wi-Fi is checked whatever the uplink.
    {"cable-only uplink still checks Wi-Fi", [](ParGen& p) { p.Select_Device = 1; p.WiFi_IP1 = "256"; }, 5187},
    // The broker session follows, in the order of its fields: an address,
    // then numbers its image fields can hold.
    {"no broker address", [](ParGen& p) { p.MQTT_Server_URL.clear(); }, 5300},
    {"a broker address of blanks", [](ParGen& p) { p.MQTT_Server_URL = " \t "; }, 5300},
    {"the poll time comes before the broker", [](ParGen& p) { p.MQTT_Server_URL.clear(); p.NTP_Poll_Time.clear(); }, 618},
    {"broker port 65535", [](ParGen& p) { p.MQTT_Server_Port = "65535"; }, 0},
    {"broker port 70000", [](ParGen& p) { p.MQTT_Server_Port = "70000"; }, 5301},
    {"broker port -1", [](ParGen& p) { p.MQTT_Server_Port = "-1"; }, 5301},
    {"empty broker port: its default is not empty", [](ParGen& p) { p.MQTT_Server_Port.clear(); }, 5301},
    {"broker port in hexadecimal", [](ParGen& p) { p.MQTT_Server_Port = "0x22B3"; }, 0},
    {"address before port", [](ParGen& p) { p.MQTT_Server_URL.clear(); p.MQTT_Server_Port = "x"; }, 5300},
    {"empty keep-alive keeps its meaning", [](ParGen& p) { p.MQTT_Keep_Alive.clear(); }, 0},
    {"keep-alive abc", [](ParGen& p) { p.MQTT_Keep_Alive = "abc"; }, 5302},
    {"keep-alive 65536", [](ParGen& p) { p.MQTT_Keep_Alive = "65536"; }, 5302},
    {"port before keep-alive", [](ParGen& p) { p.MQTT_Server_Port = "x"; p.MQTT_Keep_Alive = "x"; }, 5301},
    {"empty send time keeps its meaning", [](ParGen& p) { p.MQTT_ASync_Send_Time.clear(); }, 0},
    {"send time -1", [](ParGen& p) { p.MQTT_ASync_Send_Time = "-1"; }, 5303},
    {"send time at the top of its field", [](ParGen& p) { p.MQTT_ASync_Send_Time = "2147483647"; }, 0},
    {"send time that does not read", [](ParGen& p) { p.MQTT_ASync_Send_Time = "10s"; }, 5303},
};

// Any mismatch prints the case's description beside both numbers.
TEST(Controllo_Dati, FirstFailingRuleGivesItsMessage)
{
    for (const Case& c : Cases) {
        ParGen p = Passing();
        c.edit(p);
        // Each case's edits start over from Passing(), so no earlier case leaks into this one.
        EXPECT_EQ(Controllo_Dati(p), c.message) << c.what;
    }
}

// Every rule's refusal names the field it is about, and its message names
// that field's connection: each case breaks one field alone.
struct Field_Case {
    // A short name printed when the case fails.
    const char* field;
    // Breaks this field alone, turning on any switch it needs first (DNS, gateway, DHCP or the
    // station type) so that field's rule applies.
    std::function<void(ParGen&)> edit;
    // The key the first failure must carry.
    PG_Key key;
    // A prefix, so text after the field name is not pinned.
    const char* says; // the connection and field as the message names them
};

// The DNS, cable, station, access point, pool, NTP and MQTT sections each appear. The prefixes
// differ per block, for example "Error WiFi - IP Address 2 !!" for a station's second block
// against "Error WiFi!!" for the access point.
const Field_Case Field_Cases[] = {
    {"primary DNS", [](ParGen& p) { p.Eth_Conn_Enable_DNS = true; p.Eth_Conn_Primary_DNS2 = "256"; },
        PG_Key::Eth_Conn_Primary_DNS2, "Error DNS (Cable Connection)!! DNS 2 "},
    {"secondary DNS", [](ParGen& p) { p.Eth_Conn_Enable_DNS = true; p.Eth_Conn_Secondary_DNS1 = "256"; },
        PG_Key::Eth_Conn_Secondary_DNS1, "Error DNS (Cable Connection)!! Secondary DNS 1 "},
    {"cable address", [](ParGen& p) { p.Ethernet_IP4 = "256"; }, PG_Key::Ethernet_IP4, "Error Ethernet!! IP Address 4 "},
    {"cable mask", [](ParGen& p) { p.Ethernet_SM1 = "256"; }, PG_Key::Ethernet_SM1, "Error Ethernet!! SubNet Mask 1 "},
    {"cable gateway", [](ParGen& p) { p.Ethernet_EN_GAT = true; p.Ethernet_GAT3 = "256"; }, PG_Key::Ethernet_GAT3,
        "Error Ethernet!! Gateway IP 3 "},
    {"TCP port", [](ParGen& p) { p.Ethernet_TCP_Port = "x"; }, PG_Key::Ethernet_TCP_Port, "Error Ethernet!! TCP Port "},
    {"UDP port", [](ParGen& p) { p.Ethernet_UDP_Port = "x"; }, PG_Key::Ethernet_UDP_Port, "Error Ethernet!! UDP Port "},
    {"station address", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_IP3 = "256"; }, PG_Key::WiFi_IP3,
        "Error WiFi - IP Address 1 !! IP Address 3 "},
    {"station mask", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_SM4 = "256"; }, PG_Key::WiFi_SM4,
        "Error WiFi - IP Address 1 !! SubNet Mask 4 "},
    {"station gateway", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_EN_Gateway = true; p.WiFi_GAT2 = "256"; },
        PG_Key::WiFi_GAT2, "Error WiFi - IP Address 1 !! Gateway 2 "},
    {"station second address", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_IP2_IP1 = "256"; }, PG_Key::WiFi_IP2_IP1,
        "Error WiFi - IP Address 2 !! IP Address 1 "},
    {"station second mask", [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_IP2_SM3 = "256"; }, PG_Key::WiFi_IP2_SM3,
        "Error WiFi - IP Address 2 !! SubNet Mask 3 "},
    {"station second gateway",
        [](ParGen& p) { p.WiFi_Type = 1; p.WiFi_IP2_EN_Gateway = true; p.WiFi_IP2_GAT4 = "256"; },
        PG_Key::WiFi_IP2_GAT4, "Error WiFi - IP Address 2 !! Gateway 4 "},
    {"access point address", [](ParGen& p) { p.WiFi_IP1 = "256"; }, PG_Key::WiFi_IP1, "Error WiFi!! IP Address 1 "},
    {"access point mask", [](ParGen& p) { p.WiFi_SM2 = "256"; }, PG_Key::WiFi_SM2, "Error WiFi!! SubNet Mask 2 "},
    {"access point gateway", [](ParGen& p) { p.WiFi_EN_Gateway = true; p.WiFi_GAT4 = "256"; }, PG_Key::WiFi_GAT4,
        "Error WiFi!! Gateway 4 "},
    {"pool address", [](ParGen& p) { p.WiFi_EN_DHCP = true; p.WiFi_DHCP_First_IP2 = "256"; },
        PG_Key::WiFi_DHCP_First_IP2, "Error WiFi!! DHCP First IP Address 2 "},
    {"pool mask", [](ParGen& p) { p.WiFi_EN_DHCP = true; p.WiFi_DHCP_SM1 = "256"; }, PG_Key::WiFi_DHCP_SM1,
        "Error WiFi!! DHCP SUBNET Mask 1 "},
    {"lease time", [](ParGen& p) { p.WiFi_EN_DHCP = true; p.WiFi_Lease_Time = "0"; }, PG_Key::WiFi_Lease_Time,
        "Error WiFi!! Lease Time "},
    {"poll time", [](ParGen& p) { p.NTP_Poll_Time = "x"; }, PG_Key::NTP_Poll_Time, "Error NTP!! Poll Time "},
    {"broker address", [](ParGen& p) { p.MQTT_Server_URL.clear(); }, PG_Key::MQTT_Server_URL,
        "Error MQTT!! Server URL "},
    {"broker port", [](ParGen& p) { p.MQTT_Server_Port = "x"; }, PG_Key::MQTT_Server_Port, "Error MQTT!! Server Port "},
    {"keep-alive", [](ParGen& p) { p.MQTT_Keep_Alive = "x"; }, PG_Key::MQTT_Keep_Alive, "Error MQTT!! Keep Alive "},
    {"send time", [](ParGen& p) { p.MQTT_ASync_Send_Time = "x"; }, PG_Key::MQTT_ASync_Send_Time,
        "Error MQTT!! Asynchronous Send Time "},
};

// Checks that the refusal points at the broken field and that its message, turned into text by
// Msg, opens with the connection and field names.
TEST(Controllo_Dati, RefusalNamesItsFieldAndConnection)
{
    for (const Field_Case& c : Field_Cases) {
        ParGen p = Passing();
        c.edit(p);
        const ParGen_Failure failure = First_ParGen_Failure(p);
        EXPECT_EQ(failure.Key, c.key) << c.field;
        // The full message is printed on a mismatch so the wrong wording can be seen.
        EXPECT_TRUE(Msg(failure.Message).startsWith(QLatin1String(c.says)))
            << c.field << ": " << Msg(failure.Message).toStdString();
    }
}

} // namespace
} // namespace velota
