#pragma once
// Where the maker's pages and version service live. Every address the tool
// opens or asks is formed here, so a move of the site is one change.

#include "state/run_state.h"

#include <QString>

namespace velota {

inline const QString Maker_Site = QStringLiteral("http://www.norvex.example");
// What the main window and About show as the maker's web address.
inline const QString Maker_Web_Text = QStringLiteral("www.norvex.example");

inline QString Maker_Home_Url()
{
    return Maker_Site + QStringLiteral("/HOME/default.asp?frompg=") + Software_Code;
}

inline QString Download_Url()
{
    return Maker_Site + QStringLiteral("/Home/download/download.asp#GW4821");
}

// The version service's address without the query; tests point the check at
// a server of their own instead.
inline const QString Version_Service_Base = Maker_Site + QStringLiteral("/home/download/GetversionSW.asp");

// The full request for this tool, given the service's base address.
inline QString Version_Request_Url(const QString& base)
{
    return base + QStringLiteral("?nomesw=") + Software_Code;
}

} // namespace velota
