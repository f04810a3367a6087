#pragma once
// Deciding from the version service's reply whether a newer release exists.

#include "online/version_fetch.h"

#include <QString>

namespace velota {

// "VER. 1.003" gives 1003: the part after the first blank, trimmed, with its
// second character (the point) skipped; -1 when that does not read.
int Conv_Version(const QString& text);

// True when the reply offers a version newer than this tool's.
bool Reply_Offers_Newer_Version(const QString& reply);

// The sentence that says the service was not reached and why; empty when it
// answered.
QString Unreached_Text(const Version_Reply& reply, int timeout_ms);

} // namespace velota
