#pragma once
// The checks the topic editor runs on OK, before MQTT_Set_Topic.xml is
// written. The rules themselves are the topic schema's.

#include "project/topic_verdict.h"
#include "topics/topic_tables.h"

namespace velota {

// A template is refused when it holds an odd number of "$": a keyword is
// left open. Nothing else about the keywords is checked.
bool Error_In_Topic_Template(const QString& text);

// The first failing rule of one row, in schema order; 0 when it passes.
int Publish_Row_Failure(const Publish_Row& row, int* column = nullptr);
int Subscribe_Row_Failure(const Subscribe_Row& row, int* column = nullptr);

// Publish rows, then subscribe rows, each table up to its first row without
// a topic; stops at the first failing rule.
Topic_Check Controllo_dati(const Topic_Tables& tables);

// The text the editor shows for a failure: message 751, the row number and
// the rule's message, with nothing between them.
QString Topic_Check_Text(const Topic_Check& failure);

} // namespace velota
