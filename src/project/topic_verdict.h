#pragma once
// What the topic editor's OK and check say about the topic tables: the
// first rule a kept row breaks, and the warnings about what the editor's
// next save or the compile would drop or change.

#include "project/topic_file.h"

namespace velota {

inline constexpr int Msg_Warn_Rows_Past_Grid = 5360;
inline constexpr int Msg_Warn_Rows_After_Empty_Topic = 5361;
inline constexpr int Msg_Warn_Missing_Differs = 5362;
inline constexpr int Msg_Warn_Topic_Line_Breaks = 5363;
inline constexpr int Msg_Warn_Lower_Case_Flag = 5364;
inline constexpr int Msg_Warn_Timer_Read_As = 5365;
inline constexpr int Msg_Warn_Transport_Read_As = 5366;

struct Topic_Check {
    int Row = 0;     // 1-based row of the failing table; 0 when all pass
    int Message = 0; // the failing rule's message
    Topic_Table Table = Topic_Table::Publish;
    int Column = 0;  // grid column of the failing field (its attribute index + 1)
    bool Ok() const { return Message == 0; }
};

// The first failing rule of a row's fields (in schema order); 0 when they
// pass. column receives the failing attribute's index + 1.
int Fields_Failure(Topic_Table table, const QStringList& fields, int* column = nullptr);

// Publish rows, then subscribe rows, each table up to its first row without
// a topic; the first failing rule.
Topic_Check First_Topic_Failure(const Topic_Tables& tables);

// One line per thing the file holds that the editor's next save or the
// compile would drop or change, each naming the file, the table and the row.
QStringList Topic_Warnings(const Topic_Tables& tables, const QString& file_name);

} // namespace velota
