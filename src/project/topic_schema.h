#pragma once
// The topic file MQTT_Set_Topic.xml described once: its elements and, for
// each table, one row per attribute saying how the file, the editor's grid,
// the spreadsheet files, the checks and the compile treat it. This is the
// only place where an attribute's name is spelled; every other reader and
// writer of the topic tables takes it from here.

#include "lang/message_ids.h"

#include <QList>
#include <QString>

#include <string_view>

namespace velota {

inline constexpr int Topic_Table_Rows = 50;

// Element names of the file.
inline constexpr const char* Topic_Root_Element = "MQTT_Set_Topic";
inline constexpr const char* Topic_Row_Element = "row";

enum class Topic_Table { Publish, Subscribe };

// The element that holds a table's rows.
const char* Topic_Table_Element(Topic_Table table);

enum class Cell_Editor {
    Row_Number, // read-only
    Text,
    Check,      // "Y" / "N"
    List,       // drop-down without free text
    Text_List,  // drop-down with free text
};

// The check a value must pass at OK, in CSV import, in check and in the
// compile.
enum class Topic_Rule {
    None,
    Publish_Topic,   // no wildcard, no U+0000
    Topic_Filter,    // MQTT filter rules, no U+0000
    QoS,             // 0, 1 or 2
    Address,         // dotted IPv4
    Port,            // 0 to 65535
    Template,        // an even number of "$"
};

// How the compile reads an attribute.
enum class Compile_Use {
    Not_Read, // carried for the device's other tools only
    Needed,   // a row without it stops the compile
    Optional, // a missing one reads as Compile_Missing
};

struct Topic_Attribute {
    const char* Name;           // in the file and in the spreadsheet header
    bool Mandatory;             // a row without it fails the load
    const char* Missing;        // what the editor holds when it is missing
    Compile_Use Compile;
    const char* Compile_Missing; // what the compile reads when it is missing
    const char* New_Row;        // what a new grid row holds
    int Header;                 // message of the grid's column caption
    int Hint;                   // message of its hint; 0 for none
    Cell_Editor Editor;
    bool Shown;
    bool Template_Cell;         // F2 and a double click open the template editor
    const char* Items;          // drop-down items, "|" between them
    Topic_Rule Rule;
    int Message;                // the rule's message when it fails
};

// Messages of the rules added to the editor's own.
inline constexpr int Msg_Publish_QoS = 5350;
inline constexpr int Msg_Subscribe_QoS = 5351;
inline constexpr int Msg_Publish_Wildcard = 5352;
inline constexpr int Msg_Subscribe_Filter = 5353;
inline constexpr int Msg_Publish_Null = 5354;
inline constexpr int Msg_Subscribe_Null = 5355;

// The schema rows: S(name, mandatory, missing, compile use, compile missing,
// new row, header, hint, editor, shown, template cell, items, rule, message).
// The file order is the order of the rows.
#define VELOTA_PUBLISH_SCHEMA(S) \
    S(Topic, true, "", Needed, "", "", Msg_Pub_Topic, Msg_Pub_Topic_Hint, Text, true, false, "", Publish_Topic, 0) \
    S(Retained, true, "", Needed, "", "", Msg_Pub_Retained, Msg_Pub_Retained_Hint, Check, true, false, "", None, 0) \
    S(QoS, true, "", Needed, "", "0", Msg_Pub_QoS, Msg_Pub_QoS_Hint, List, true, false, "0|1|2", QoS, Msg_Publish_QoS) \
    S(DataType, false, "", Not_Read, "", "", Msg_Pub_DataType, Msg_Pub_DataType_Hint, Text, false, false, "", None, 0) \
    S(Dimension, false, "", Not_Read, "", "", Msg_Pub_Dimension, Msg_Pub_Dimension_Hint, Text, false, false, "", None, 0) \
    S(Position, false, "", Not_Read, "", "", Msg_Pub_Position, Msg_Pub_Position_Hint, Text, false, false, "", None, 0) \
    S(IPAddress, false, "", Optional, "", "", Msg_Pub_IPAddress, Msg_Pub_IPAddress_Hint, Text, true, false, "", Address, Msg_Pub_IPAddress_Invalid) \
    S(FormatHex, false, "N", Not_Read, "N", "", Msg_Pub_FormatHex, Msg_Pub_FormatHex_Hint, Check, false, false, "", None, 0) \
    S(InputTemplate, false, "", Optional, "$VALUE$", "", Msg_Pub_InputTemplate, Msg_Pub_InputTemplate_Hint, Text, true, true, "", Template, Msg_Pub_InputTemplate_Invalid) \
    S(Template, false, "", Optional, "$VALUE$", "", Msg_Pub_Template, Msg_Pub_Template_Hint, Text_List, true, true, "$VALUE$", Template, Msg_Pub_Template_Invalid) \
    S(OnChange, false, "N", Optional, "N", "", Msg_Pub_OnChange, Msg_Pub_OnChange_Hint, Check, false, false, "", None, 0) \
    S(OnCMD, false, "N", Optional, "N", "", Msg_Pub_OnCMD, Msg_Pub_OnCMD_Hint, Check, false, false, "", None, 0) \
    S(OnTimer, false, "N", Optional, "N", "", Msg_Pub_OnTimer, Msg_Pub_OnTimer_Hint, Check, false, false, "", None, 0) \
    S(Time, false, "", Optional, "", "", Msg_Pub_Time, Msg_Pub_Time_Hint, Text, false, false, "", None, 0) \
    S(Mnemonic, true, "", Needed, "", "", Msg_Pub_Mnemonic, Msg_Pub_Mnemonic_Hint, Text, true, false, "", None, 0)

#define VELOTA_SUBSCRIBE_SCHEMA(S) \
    S(Topic, true, "", Needed, "", "", Msg_Sub_Topic, Msg_Sub_Topic_Hint, Text, true, false, "", Topic_Filter, 0) \
    S(Retained, true, "", Not_Read, "", "", Msg_Sub_Retained, Msg_Sub_Retained_Hint, Check, false, false, "", None, 0) \
    S(QoS, true, "", Needed, "", "0", Msg_Sub_QoS, Msg_Sub_QoS_Hint, List, true, false, "0|1|2", QoS, Msg_Subscribe_QoS) \
    S(DataType, false, "", Not_Read, "", "", Msg_Sub_DataType, Msg_Sub_DataType_Hint, Text, false, false, "", None, 0) \
    S(Dimension, false, "", Not_Read, "", "", Msg_Sub_Dimension, Msg_Sub_Dimension_Hint, Text, false, false, "", None, 0) \
    S(Position, false, "", Not_Read, "", "", Msg_Sub_Position, Msg_Sub_Position_Hint, Text, false, false, "", None, 0) \
    S(IPAddress, false, "", Optional, "", "", Msg_Sub_IPAddress, Msg_Sub_IPAddress_Hint, Text, true, false, "", Address, Msg_Sub_IPAddress_Invalid) \
    S(Port, false, "", Optional, "", "", Msg_Sub_Port, Msg_Sub_Port_Hint, Text, true, false, "", Port, Msg_Sub_Port_Invalid) \
    S(EthType, false, "", Optional, "", "", Msg_Sub_EthType, Msg_Sub_EthType_Hint, List, true, false, "TCP|UDP", None, 0) \
    S(InputTemplate, false, "", Optional, "$VALUE$", "", Msg_Sub_InputTemplate, Msg_Sub_InputTemplate_Hint, Text, true, true, "", Template, Msg_Sub_InputTemplate_Invalid) \
    S(FormatHex, false, "N", Not_Read, "N", "", Msg_Sub_FormatHex, Msg_Sub_FormatHex_Hint, Check, false, false, "", None, 0) \
    S(Template, false, "", Optional, "$VALUE$", "", Msg_Sub_Template, Msg_Sub_Template_Hint, Text_List, true, true, "$VALUE$", Template, Msg_Sub_Template_Invalid) \
    S(Mnemonic, true, "", Not_Read, "", "", Msg_Sub_Mnemonic, Msg_Sub_Mnemonic_Hint, Text, true, false, "", None, 0)

#define VELOTA_SCHEMA_ENUM(name, ...) name,
// Typed access to an attribute: its index in its table's schema.
enum class Publish_Attribute { VELOTA_PUBLISH_SCHEMA(VELOTA_SCHEMA_ENUM) };
enum class Subscribe_Attribute { VELOTA_SUBSCRIBE_SCHEMA(VELOTA_SCHEMA_ENUM) };
#undef VELOTA_SCHEMA_ENUM

// A table's attributes in file order.
const QList<Topic_Attribute>& Topic_Schema(Topic_Table table);

const Topic_Attribute& Attribute_Of(Publish_Attribute a);
const Topic_Attribute& Attribute_Of(Subscribe_Attribute a);

// Topic of either table is its first attribute; its QoS the third.
inline constexpr int Topic_Attribute_Index = int(Publish_Attribute::Topic);
static_assert(int(Publish_Attribute::Topic) == int(Subscribe_Attribute::Topic));

// Whether the compile refuses a row that breaks the rule. The topic and QoS
// rules guard what the broker would refuse; for the others the compile keeps
// its own readings (an address that does not read is 0), which check and
// the editor refuse before a file gets there.
bool Compile_Enforces(Topic_Rule rule);

// The message of the rule the UTF-8 text fails, 0 when it passes (or when
// the attribute has no rule).
int Rule_Failure(const Topic_Attribute& attribute, std::string_view utf8);
int Rule_Failure(const Topic_Attribute& attribute, const QString& text);

// A topic counts while it is not empty after trimming characters up to 32;
// the first row without one ends its table.
bool Topic_Present(const QString& topic);
bool Topic_Present(std::string_view utf8);

// "Error row " with the row number and the rule's message, without a
// separator: the text the editor, the import, check and the compile give.
QString Topic_Rule_Text(int row, int message);

} // namespace velota
