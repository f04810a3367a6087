#pragma once
// Step 1 of the compile: the general parameters of ParGen.xml into bank 1
// and the general fields of bank 2.

#include "image/bank1_record.h"
#include "image/mqtt_record.h"
#include "project/pargen_file.h"

#include <QList>
#include <QString>

namespace velota {

// What the compile changed on a value's way into the image without refusing
// it: a text it does not read, a number cut to its field, a switch it reads
// as off. Message is the sentence's index (project/pargen_messages.h); it
// takes the file, the key, the key's text and Value.
struct General_Note {
    PG_Key Key;
    int Message = 0;
    QString Value;
};

// Reads every key through the schema (its default, its field); a key that is
// missing takes the compile's default. Both records must hold their defaults
// on entry. A number typed into a text field that the image cannot hold, or
// one that does not read where the editor's default is not empty, is refused
// with the editor's message for that field (in error) and false; the records
// then hold no image. notes, when given, receive what was changed.
bool Compile_General_Parameters(const ParGen_Texts& texts, TBank1_Record& bank1, TMQTT& mqtt, QString* error,
    QList<General_Note>* notes = nullptr);

// The mobile-network start-up text before it is cut to its field: five
// CR LF lines and a closing NUL.
QString Mobile_Init_Text(const ParGen_Texts& texts);

} // namespace velota
