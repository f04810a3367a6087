/*
 * Thin wrappers that hand the topic editor's checks to the topic schema: rows are judged as fields
 * by Fields_Failure, templates by the Template attribute's rule, and whole tables by
 * First_Topic_Failure.
 */
#include "topics/topic_check.h"

namespace velota {

int Publish_Row_Failure(const Publish_Row& r, int* column)
{
    return Fields_Failure(Topic_Table::Publish, Row_Fields(r), column);
}

int Subscribe_Row_Failure(const Subscribe_Row& r, int* column)
{
    return Fields_Failure(Topic_Table::Subscribe, Row_Fields(r), column);
}

bool Error_In_Topic_Template(const QString& text)
{
    // Any nonzero rule message counts as an error; the message itself is dropped.
    return Rule_Failure(Attribute_Of(Publish_Attribute::Template), text) != 0;
}

Topic_Check Controllo_dati(const Topic_Tables& tables) { return First_Topic_Failure(tables); }

QString Topic_Check_Text(const Topic_Check& failure) { return Topic_Rule_Text(failure.Row, failure.Message); }

} // namespace velota
