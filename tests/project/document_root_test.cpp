// Readers take the document element as the root, whatever comes before it.
#include "app/settings.h"
#include "common/xml_file.h"
#include "image/compile_image.h"
#include "project/pargen_file.h"
#include "project/topic_file.h"
#include "state/run_state.h"

#include <gtest/gtest.h>

namespace velota {
namespace {

const QByteArray Preambles[] = {
    "",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
    "<!-- a comment -->",
    "<?xml version=\"1.0\"?><?editor mode=\"x\"?>\n<!-- a --><!-- b -->\n",
};

TEST(Document_Root, ProjectFileReadersPassOverWhatPrecedesTheRoot)
{
    const QByteArray body = "<Par_Gen><MQTT_Server_URL>broker</MQTT_Server_URL>"
                            "<MQTT_Server_Port>8883</MQTT_Server_Port></Par_Gen><!--SW_VERSION = 1.002-->";
    for (const QByteArray& preamble : Preambles) {
        const ParGen p = Read_ParGen_Bytes(preamble + body, QStringLiteral("ParGen.xml"));
        EXPECT_EQ(p.MQTT_Server_URL, QStringLiteral("broker")) << preamble.constData();
        EXPECT_EQ(p.MQTT_Server_Port, QStringLiteral("8883")) << preamble.constData();

        Project_Sources sources;
        sources.ParGen = preamble + body;
        sources.Topics = preamble
            + "<MQTT_Set_Topic><MQTT_Publish><row Topic='t' Retained='N' QoS='1' Mnemonic='d'/></MQTT_Publish>"
              "<MQTT_Subscribe/></MQTT_Set_Topic>";
        // The topic editor reads the rows the compile takes.
        Topic_Tables tables;
        QString error;
        ASSERT_TRUE(Load_Topic_Tables_Bytes(*sources.Topics, QStringLiteral("MQTT_Set_Topic.xml"), tables, &error))
            << preamble.constData() << error.toStdString();
        ASSERT_EQ(tables.Publish.size(), 1) << preamble.constData();
        EXPECT_EQ(tables.Publish[0].Topic, QStringLiteral("t"));

        TBank1_Record bank1;
        TMQTT mqtt;
        ASSERT_TRUE(Compile_Records(sources, bank1, mqtt, &error)) << error.toStdString();
        EXPECT_EQ(mqtt.Server_Address, "broker") << preamble.constData();
        EXPECT_EQ(mqtt.Server_Port, 8883) << preamble.constData();
        EXPECT_EQ(mqtt.Publish_Data.size(), 1) << preamble.constData();
    }
    // What the tool writes starts with the root, as before.
    EXPECT_TRUE(ParGen_Document(ParGen{}).startsWith("<Par_Gen>"));
}

TEST(Document_Root, SettingsReaderPassesOverWhatPrecedesTheRoot)
{
    for (const QByteArray& preamble : Preambles) {
        Run_State state;
        Read_Settings_Bytes(preamble + "<Velota><lastproj><projectname>Plant</projectname></lastproj></Velota>", state);
        EXPECT_EQ(state.Project_Name, QStringLiteral("Plant")) << preamble.constData();
    }
}

} // namespace
} // namespace velota
