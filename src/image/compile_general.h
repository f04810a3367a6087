#pragma once
// Step 1 of the compile: the general parameters of ParGen.xml into bank 1
// and the general fields of bank 2.

#include "image/bank1_record.h"
#include "image/mqtt_record.h"

#include <pugixml.hpp>

namespace velota {

// Reads every key from root (the document's first top-level node); a key
// that is missing or does not read takes its fixed default. Both records
// must hold their defaults on entry. Never fails: a file that does not exist
// is simply not passed in, and a malformed one stops the compile earlier.
void Compile_General_Parameters(pugi::xml_node root, TBank1_Record& bank1, TMQTT& mqtt);

// The mobile-network start-up text before it is cut to its field: five
// CR LF lines and a closing NUL.
QString Mobile_Init_Text(pugi::xml_node root);

} // namespace velota
