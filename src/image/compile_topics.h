#pragma once
// Step 2 of the compile: the publish and subscribe rows of
// MQTT_Set_Topic.xml into the lists of bank 2.

#include "image/mqtt_record.h"

#include <QString>
#include <pugixml.hpp>

namespace velota {

// Fills the topic lists and counts of mqtt from the document's root (its
// first top-level node): the rows the editor keeps, at most 50 per table and
// none from the first row without a topic on. Fails, with error naming
// file_name and for a row the table and row number, when a table element is
// missing, a mandatory attribute is missing or a value breaks its rule (with
// the editor's message).
bool Compile_Topic_Tables(pugi::xml_node root, const QString& file_name, TMQTT& mqtt, QString* error);

} // namespace velota
