/*
 * Checks Rule_Failure case by case, each case being an attribute, a text and the expected message
 * number, with 0 for a pass. The cases cover QoS values, publish topics, subscribe filters, ports,
 * templates and addresses. The test then checks that attribute names are unique within each table.
 * It also checks that every message used by the schema or by the topic and QoS rules has text in
 * the message table.
 */
#include "lang/message_table.h"
#include "project/topic_schema.h"

#include <gtest/gtest.h>

namespace velota {

TEST(Topic_Rules, TopicsFiltersAndQoSAsTheBrokerTakesThem)
{
    using P = Publish_Attribute;
    using S = Subscribe_Attribute;
    struct Case {
        const Topic_Attribute& attribute;
        QString text;
        int message; // 0: passes
    };
    // Embedded nulls are built with QChar(0), so they stay inside the QString rather than ending a
    // C string literal.
    const Case cases[] = {
        {Attribute_Of(P::QoS), "0", 0},
        {Attribute_Of(P::QoS), "2", 0},
        {Attribute_Of(P::QoS), "", Msg_Publish_QoS},
        {Attribute_Of(P::QoS), "3", Msg_Publish_QoS},
        {Attribute_Of(P::QoS), "-1", Msg_Publish_QoS},
        {Attribute_Of(S::QoS), "9", Msg_Subscribe_QoS},
        {Attribute_Of(P::Topic), "home/room/temp", 0},
        {Attribute_Of(P::Topic), "a/#", Msg_Publish_Wildcard},
        {Attribute_Of(P::Topic), "a/+/b", Msg_Publish_Wildcard},
        {Attribute_Of(P::Topic), QString("a") + QChar(0) + "b", Msg_Publish_Null},
        {Attribute_Of(S::Topic), "#", 0},
        {Attribute_Of(S::Topic), "a/#", 0},
        {Attribute_Of(S::Topic), "+/b/+", 0},
        {Attribute_Of(S::Topic), "+", 0},
        {Attribute_Of(S::Topic), "a/#/b", Msg_Subscribe_Filter},
        {Attribute_Of(S::Topic), "a#", Msg_Subscribe_Filter},
        {Attribute_Of(S::Topic), "a/b+", Msg_Subscribe_Filter},
        {Attribute_Of(S::Topic), "a/++", Msg_Subscribe_Filter},
        {Attribute_Of(S::Topic), QString("a/") + QChar(0), Msg_Subscribe_Null},
        {Attribute_Of(S::Port), "65535", 0},
        {Attribute_Of(S::Port), "65536", 776},
        {Attribute_Of(P::Template), "$VALUE$ $TIME$", 0},
        {Attribute_Of(P::Template), "$VALUE", 778},
        {Attribute_Of(P::IPAddress), "", 774},
    };
    // On a mismatch, the attribute name and the text identify which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(Rule_Failure(c.attribute, c.text), c.message) << c.attribute.Name << " " << c.text.toStdString();

    // Every rule's message is in the table, and the schema names every
    // attribute once per table.
    for (Topic_Table table : {Topic_Table::Publish, Topic_Table::Subscribe}) {
        // Names are collected per table, so one name may appear in both Publish and Subscribe.
        QStringList names;
        for (const Topic_Attribute& a : Topic_Schema(table)) {
            EXPECT_FALSE(names.contains(QLatin1String(a.Name))) << a.Name;
            names << QLatin1String(a.Name);
            if (a.Message)
                EXPECT_FALSE(Msg(a.Message).isEmpty()) << a.Name;
        }
    }
    for (int m : {Msg_Publish_QoS, Msg_Subscribe_QoS, Msg_Publish_Wildcard, Msg_Subscribe_Filter, Msg_Publish_Null, Msg_Subscribe_Null})
        EXPECT_FALSE(Msg(m).isEmpty()) << m;
}

} // namespace velota
