#pragma once
// The checks the topic editor runs on OK, before MQTT_Set_Topic.xml is
// written.

#include "topics/topic_tables.h"

namespace velota {

// A template is refused when it holds an odd number of "$": a keyword is
// left open. Nothing else about the keywords is checked.
bool Error_In_Topic_Template(const QString& text);

struct Topic_Check {
    int Row = 0;     // 1-based row of the failing table; 0 when all pass
    int Message = 0; // the failing rule's message
    bool Ok() const { return Message == 0; }
};

// The first failing rule of one row; 0 when it passes.
int Publish_Row_Failure(const Publish_Row& row);
int Subscribe_Row_Failure(const Subscribe_Row& row);

// Publish rows, then subscribe rows, each table up to its first row without
// a topic; stops at the first failing rule.
Topic_Check Controllo_dati(const Topic_Tables& tables);

// The text the editor shows for a failure: message 751, the row number and
// the rule's message, with nothing between them.
QString Topic_Check_Text(const Topic_Check& failure);

} // namespace velota
