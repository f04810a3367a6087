#pragma once
// The parameter editor's rows: what each row shows and how it is captioned,
// the panels' names and captions, and the switches and lists that change
// the layout.

#include "project/pargen_file.h"
#include "params/pargen_layout.h"

#include <QStringList>
#include <QValidator>

namespace velota {

enum class Kind {
    Edit,    // one line
    Memo,    // several lines
    Switch,  // a check box with the row's caption
    List,    // a drop-down list
    Address, // four bytes
    Gateway, // a switch, then four bytes
    Heading, // a caption alone
};

struct Row_Shape {
    PG_Row row;
    Kind kind;
    int caption = 0;        // message; 0 for a fixed caption
    int hint = 0;           // an address row's first byte hint; a gateway's switch hint
    const char* fixed = ""; // fixed caption, or a heading's suffix
    const char* switch_field = nullptr; // a gateway's switch
    int max_length = 0;     // typing limit
    bool digits = false;    // only digits can be typed
    QStringList entries {}; // a list that is the same in every language
    int first_entry = 0;    // a translated list: its first message
    int entry_count = 0;
};

// One shape per row, in the order of PG_Row.
const Row_Shape* Row_Shapes();

extern const int PG_Panel_Caption_Messages[PG_Panel_Count];
extern const char* const PG_Panel_Names[PG_Panel_Count];

// Switches and lists whose change changes the layout.
inline constexpr int Layout_Switch_Count = 9;
inline constexpr int Layout_List_Count = 3;
extern const char* const Layout_Switches[Layout_Switch_Count];
extern const char* const Layout_Lists[Layout_List_Count];

// Limits what can be typed, not what a file brings: QLineEdit's own length
// limit would cut a longer stored value on display and so change it on OK.
// A text loaded beyond the limit can be edited until it fits again.
class Typing_Limit : public QValidator {
public:
    Typing_Limit(int max_length, bool digits, QObject* parent);
    State validate(QString& input, int&) const override;

private:
    int max_length_;
    bool digits_;
};

// The element name of one byte (1 to 4) of an address row.
QString Byte_Field(const Row_Shape& shape, int byte);

} // namespace velota
