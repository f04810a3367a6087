/*
 * Checks Controllo_dati against a table of cases. Each case edits a fresh copy of three good
 * publish rows and three good subscribe rows, then names the first failure it expects as a row
 * number and a message code. A final test checks that Topic_Check_Text turns such a pair into the
 * editor's text. Together the cases fix the order of the checks: publish rows before subscribe
 * rows, a row's address before its templates, and no row after the first blank topic of its table.
 */
#include "topics/topic_check.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velota;

namespace {

// Every field set here passes the check, so a case that edits one field knows that field alone
// decides the result; the default topic is not blank, since a blank topic would end the table.
Publish_Row Good_Publish(const QString& topic = QStringLiteral("p"))
{
    Publish_Row r;
    r.Topic = topic;
    r.IPAddress = QStringLiteral("192.168.2.10");
    r.Template = QStringLiteral("$VALUE$");
    return r;
}

Subscribe_Row Good_Subscribe(const QString& topic = QStringLiteral("s"))
{
    Subscribe_Row r;
    r.Topic = topic;
    r.IPAddress = QStringLiteral("10.0.0.1");
    r.Port = QStringLiteral("502");
    return r;
}

// Three good rows in each table.
Topic_Tables Good_Tables()
{
    Topic_Tables t;
    // Three rows per table let a case put its fault in index 2 and expect row 3, which shows that
    // rows are counted from 1.
    for (int i = 0; i < 3; ++i) {
        t.Publish << Good_Publish();
        t.Subscribe << Good_Subscribe();
    }
    return t;
}

} // namespace

TEST(Topic_Check, FirstFailingRuleWithItsRow)
{
    struct Case {
        const char* what;
        std::function<void(Topic_Tables&)> change;
        Topic_Check expected;
    };
    // A default-constructed Topic_Check means no failure; otherwise the pair is {row from 1,
    // message code}, for example an address of three parts in Publish[1] gives {2, 774}.
    const Case cases[] = {
        {"all good", [](Topic_Tables&) {}, {}},
        {"both tables empty", [](Topic_Tables& t) { t = {}; }, {}},
        {"publish address empty", [](Topic_Tables& t) { t.Publish[0].IPAddress.clear(); }, {1, 774}},
        {"publish address with blanks", [](Topic_Tables& t) { t.Publish[0].IPAddress = " 1 . 2 .3 . 4 "; }, {}},
        {"publish address of three parts", [](Topic_Tables& t) { t.Publish[1].IPAddress = "1.2.3"; }, {2, 774}},
        {"address before templates", [](Topic_Tables& t) {
             t.Publish[2].IPAddress = "1.2.3.256";
             t.Publish[2].InputTemplate = "$";
         }, {3, 774}},
        {"publish input template", [](Topic_Tables& t) { t.Publish[2].InputTemplate = "$VALUE"; }, {3, 777}},
        {"publish template", [](Topic_Tables& t) { t.Publish[2].Template = "$TIME$ $DESC"; }, {3, 778}},
        {"two dollars pass", [](Topic_Tables& t) { t.Publish[2].Template = "$$"; }, {}},
        {"keywords with line breaks pass", [](Topic_Tables& t) { t.Publish[2].Template = "$TIME$\r\n$DESC$"; }, {}},
        {"publish before subscribe", [](Topic_Tables& t) {
             t.Subscribe[0].Port.clear();
             t.Publish[2].Template = "$";
         }, {3, 778}},
        {"rows after an empty topic are not checked", [](Topic_Tables& t) {
             t.Publish[1].Topic = " \t";
             t.Publish[2].IPAddress.clear();
         }, {}},
        {"subscribe address", [](Topic_Tables& t) { t.Subscribe[1].IPAddress = "a.b.c.d"; }, {2, 775}},
        {"port 65535", [](Topic_Tables& t) { t.Subscribe[0].Port = "65535"; }, {}},
        {"port 0x1F in hex", [](Topic_Tables& t) { t.Subscribe[0].Port = "0x1F"; }, {}},
        {"port 65536", [](Topic_Tables& t) { t.Subscribe[0].Port = "65536"; }, {1, 776}},
        {"port -1", [](Topic_Tables& t) { t.Subscribe[0].Port = "-1"; }, {1, 776}},
        {"port empty", [](Topic_Tables& t) { t.Subscribe[0].Port = ""; }, {1, 776}},
        {"port with a trailing blank", [](Topic_Tables& t) { t.Subscribe[0].Port = "502 "; }, {1, 776}},
        {"subscribe input template", [](Topic_Tables& t) { t.Subscribe[2].InputTemplate = "$"; }, {3, 779}},
        {"subscribe template", [](Topic_Tables& t) { t.Subscribe[2].Template = "a$b$c$"; }, {3, 780}},
        {"subscribe rows after an empty topic", [](Topic_Tables& t) {
             t.Subscribe[0].Topic.clear();
             t.Subscribe[1].Port = "x";
         }, {}},
    };
    for (const Case& c : cases) {
        // Fresh tables for each case, so one case's edit never reaches the next.
        Topic_Tables t = Good_Tables();
        c.change(t);
        const Topic_Check got = Controllo_dati(t);
        EXPECT_EQ(got.Row, c.expected.Row) << c.what;
        EXPECT_EQ(got.Message, c.expected.Message) << c.what;
    }
}

TEST(Topic_Check, TextJoinsMessageRowAndRuleWithoutSeparators)
{
    // The code alone decides both the table named in brackets and the rule's wording: 778 reads as
    // a publish template fault and 776 as a subscribe port range fault.
    EXPECT_EQ(Topic_Check_Text({3, 778}), "Error row 3!! [MQTT Publish] Template not Correct, Check the Keywords");
    EXPECT_EQ(Topic_Check_Text({12, 776}), "Error row 12!! [MQTT Subscribe] Port must be between 0 and 65535");
}
