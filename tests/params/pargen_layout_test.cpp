/*
 * Tests that Layout_ParGen turns a parameter record into a shown and enabled state for each row
 * plus an open or shut state for the Wi-Fi and GSM panels, and that address-byte fields chain to
 * their successors. Each layout case starts from a default record and sets a few values. It then
 * checks only the rows it lists, together with both panels. The chain test also checks that each
 * name from Address_Byte_Fields appears as an element of the document ParGen_Document writes for a
 * default record, and that no name appears twice.
 */
#include "params/pargen_layout.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace velota {
namespace {

using R = PG_Row;
// The three row states the cases expect, made from the two flags each row carries.
const Row_Layout Shown {true, true};
const Row_Layout Hidden {false, true};
const Row_Layout Greyed {true, false};
// Panels are only ever expected fully open or fully shut here.
const Panel_Layout Open {true, true};
const Panel_Layout Shut {false, false};

// Unlisted rows are not asserted. The panel members default to Shut, so a case that omits them
// expects both panels shut.
struct Case {
    const char* what;
    std::function<void(ParGen&)> set;
    std::vector<std::pair<R, Row_Layout>> rows;
    Panel_Layout wifi = Shut;
    Panel_Layout gsm = Shut;
};

TEST(Layout_ParGen, RowsAndPanelsFollowTheValues)
{
    // Select_Device 1 opens the Wi-Fi panel; 2 and -1 open the GSM panel. The DHCP-for-Wi-Fi row
    // is greyed for 0 and 2 and shown for 1 and -1. The TLS authentication rows appear only while
    // TLS_Enable is on. A Wi-Fi type of 0 gives the access point rows, and any other value gives
    // the two station blocks.
    const std::vector<Case> cases = {
        {"defaults: cable only, access point, every switch off", [](ParGen&) {},
            {{R::Eth_Conn_DHCP_WiFi, Greyed}, {R::MQTT_Will_Topic_Name, Hidden}, {R::MQTT_Will_QoS, Hidden},
                {R::MQTT_Connection_Retained, Hidden}, {R::MQTT_ASync_Send_Time, Hidden},
                {R::MQTT_Enable_Reprogram, Hidden}, {R::MQTT_Reprogram_Value, Hidden}, {R::Ethernet_IP, Shown},
                {R::Ethernet_GAT, Shown}, {R::TLS_Enable, Shown}, {R::TLS_En_Server_Auth, Hidden},
                {R::TLS_En_Client_Auth, Hidden}, {R::WiFi_Block1_Heading, Hidden}, {R::WiFi_IP, Shown},
                {R::WiFi_Block2_Heading, Hidden}, {R::WiFi_IP2_IP, Hidden}, {R::WiFi_IP2_GAT, Hidden},
                {R::WiFi_Secure_Type, Shown}, {R::WiFi_PWD, Hidden}, {R::WiFi_EN_DHCP, Shown},
                {R::WiFi_DHCP_First_IP, Hidden}, {R::WiFi_Lease_Time, Hidden}, {R::WiFi_Max_Client, Shown},
                {R::WiFi_Channel, Shown}, {R::GSM_GPRS_PIN, Shown}}},
        {"cable + Wi-Fi", [](ParGen& p) { p.Select_Device = 1; }, {{R::Eth_Conn_DHCP_WiFi, Shown}}, Open, Shut},
        {"cable + mobile", [](ParGen& p) { p.Select_Device = 2; }, {{R::Eth_Conn_DHCP_WiFi, Greyed}}, Shut, Open},
        {"no uplink selected counts as mobile", [](ParGen& p) { p.Select_Device = -1; },
            {{R::Eth_Conn_DHCP_WiFi, Shown}}, Shut, Open},
        {"Will and connection message",
            [](ParGen& p) {
                p.MQTT_WillFlag = true;
                p.MQTT_PublishTopicConnection = true;
                p.MQTT_Enable_Reprogram = true;
            },
            {{R::MQTT_Will_Topic_Name, Shown}, {R::MQTT_Will_Message, Shown}, {R::MQTT_Will_Retained, Shown},
                {R::MQTT_Will_QoS, Shown}, {R::MQTT_Connection_Topic_Name, Shown},
                {R::MQTT_Connection_Message, Shown}, {R::MQTT_Connection_Retained, Shown},
                {R::MQTT_Reprogram_Topic, Hidden}}},
        {"DHCP for the cable greys its addresses, not its ports", [](ParGen& p) { p.Eth_Conn_DHCP_Cable = true; },
            {{R::Ethernet_IP, Greyed}, {R::Ethernet_SM, Greyed}, {R::Ethernet_GAT, Greyed},
                {R::Ethernet_TCP_Port, Shown}, {R::Eth_Conn_Primary_DNS, Shown}}},
        {"TLS on, both authentications off", [](ParGen& p) { p.TLS_Enable = true; },
            {{R::TLS_En_Server_Auth, Shown}, {R::TLS_En_Client_Auth, Shown},
                {R::TLS_Server_Auth_Certificate, Hidden}, {R::TLS_Client_Auth_Certificate, Hidden}}},
        {"TLS on with client authentication",
            [](ParGen& p) {
                p.TLS_Enable = true;
                p.TLS_En_Client_Auth = true;
            },
            {{R::TLS_Server_Auth_Certificate, Hidden}, {R::TLS_Client_Auth_Certificate, Shown},
                {R::TLS_Client_Auth_Key, Shown}, {R::TLS_Client_Auth_Key_Password, Shown}}},
        {"authentications kept on while TLS is off show nothing",
            [](ParGen& p) {
                p.TLS_En_Server_Auth = true;
                p.TLS_En_Client_Auth = true;
            },
            {{R::TLS_En_Server_Auth, Hidden}, {R::TLS_Server_Auth_Certificate, Hidden},
                {R::TLS_Client_Auth_Key, Hidden}}},
        {"station: two blocks with headings, no access point rows",
            [](ParGen& p) {
                p.WiFi_Type = 1;
                p.WiFi_EN_DHCP = true;
            },
            {{R::WiFi_Block1_Heading, Shown}, {R::WiFi_IP, Shown}, {R::WiFi_GAT, Shown},
                {R::WiFi_Block2_Heading, Shown}, {R::WiFi_IP2_IP, Shown}, {R::WiFi_IP2_SM, Shown},
                {R::WiFi_IP2_GAT, Shown}, {R::WiFi_SSID, Shown}, {R::WiFi_PWD, Shown},
                {R::WiFi_Secure_Type, Hidden}, {R::WiFi_EN_DHCP, Hidden}, {R::WiFi_DHCP_First_IP, Hidden},
                {R::WiFi_Lease_Time, Hidden}, {R::WiFi_Max_Client, Hidden}, {R::WiFi_Channel, Hidden}}},
        {"an unknown Wi-Fi type is a station", [](ParGen& p) { p.WiFi_Type = -1; },
            {{R::WiFi_Block2_Heading, Shown}, {R::WiFi_Secure_Type, Hidden}}},
        {"station with DHCP for Wi-Fi greys both blocks",
            [](ParGen& p) {
                p.WiFi_Type = 1;
                p.Eth_Conn_DHCP_WiFi = true;
            },
            {{R::WiFi_Block1_Heading, Shown}, {R::WiFi_IP, Greyed}, {R::WiFi_SM, Greyed}, {R::WiFi_GAT, Greyed},
                {R::WiFi_IP2_IP, Greyed}, {R::WiFi_IP2_SM, Greyed}, {R::WiFi_IP2_GAT, Greyed},
                {R::WiFi_SSID, Shown}}},
        {"access point keeps its addresses editable under DHCP for Wi-Fi",
            [](ParGen& p) { p.Eth_Conn_DHCP_WiFi = true; },
            {{R::WiFi_IP, Shown}, {R::WiFi_SM, Shown}, {R::WiFi_GAT, Shown}}},
        {"access point with WPA and a DHCP server",
            [](ParGen& p) {
                p.WiFi_Secure_Type = 1;
                p.WiFi_EN_DHCP = true;
            },
            {{R::WiFi_PWD, Shown}, {R::WiFi_DHCP_First_IP, Shown}, {R::WiFi_DHCP_SM, Shown},
                {R::WiFi_Lease_Time, Shown}}},
        {"access point with no security selected", [](ParGen& p) { p.WiFi_Secure_Type = -1; },
            {{R::WiFi_PWD, Hidden}}},
    };
    for (const Case& c : cases) {
        // Attaches the case description to every failure inside the loop, and Row_Name adds the
        // row.
        SCOPED_TRACE(c.what);
        ParGen p;
        c.set(p);
        // The layout is derived from the record's values alone; no widget is involved.
        const ParGen_Layout l = Layout_ParGen(p);
        for (const auto& [row, expected] : c.rows) {
            EXPECT_EQ(l[row].Shown, expected.Shown) << Row_Name(row);
            EXPECT_EQ(l[row].Enabled, expected.Enabled) << Row_Name(row);
        }
        // Panels are compared as whole values, both flags at once.
        EXPECT_EQ(l.WiFi, c.wifi);
        EXPECT_EQ(l.GSM, c.gsm);
    }
}

TEST(Layout_ParGen, PointKeyChains)
{
    // Each byte field leads to the next one in its chain: an address's fourth byte leads to the
    // mask's first, and a mask's fourth to the gateway's first. Primary DNS 4 continues into
    // secondary DNS 1. A chain's last byte, and a field outside any chain such as
    // MQTT_Server_Port, yields an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"Ethernet_IP1", "Ethernet_IP2"},
        {"Ethernet_IP4", "Ethernet_SM1"},
        {"Ethernet_SM4", "Ethernet_GAT1"},
        {"Ethernet_GAT4", ""},
        {"Eth_Conn_Primary_DNS4", "Eth_Conn_Secondary_DNS1"},
        {"Eth_Conn_Secondary_DNS4", ""},
        {"WiFi_IP2", "WiFi_IP3"}, // block 1's second byte, not block 2
        {"WiFi_IP4", "WiFi_SM1"},
        {"WiFi_GAT4", ""},
        {"WiFi_IP2_IP4", "WiFi_IP2_SM1"},
        {"WiFi_IP2_GAT4", ""},
        {"WiFi_DHCP_First_IP4", "WiFi_DHCP_SM1"},
        {"WiFi_DHCP_SM4", ""},
        {"MQTT_Server_Port", ""},
    };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(Address_Successor(QString::fromLatin1(from)), QLatin1String(to)) << from;

    // Every byte of a chain is an element of the file, and none repeats.
    const QByteArray document = ParGen_Document(ParGen {});
    // Collects names across all chains, so a byte listed in two chains is caught.
    QStringList seen;
    for (const char* name : Address_Byte_Fields()) {
        EXPECT_TRUE(document.contains(QByteArray("<") + name + ">")) << name;
        EXPECT_FALSE(seen.contains(QLatin1String(name))) << name;
        seen << QLatin1String(name);
    }
}

} // namespace
} // namespace velota
