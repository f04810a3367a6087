#pragma once
// The work that needs the heavy libraries: reading certificates and keys
// (OpenSSL), a broker session (libmosquitto) and an HTTP request (Qt
// Network). The window program loads them from a module of their own the
// first time one is needed, so that its start-up neither maps nor relocates
// them; the command-line tool links them in directly. Either way callers use
// Check_Tls_Texts, Test_Broker_Connection and Fetch_Version as declared
// in the three headers below.
//
// The seam: the work itself is velota::online::* (tls_read.cpp,
// broker_session.cpp, version_fetch.cpp, in velota_online_impl). The names
// callers use, velota::*, are defined once per program, by exactly one of
// direct.cpp (velota_online_direct: calls straight through) and loader.cpp
// (velota_online_loader: calls through the module's table). A program links
// one of the two, never both.

#include "online/broker_session.h"
#include "online/tls_read.h"
#include "online/version_fetch.h"
#include "online/online_texts.h"

#include <QDateTime>
#include <QString>

#include <atomic>

namespace velota::online {

Tls_Report Check_Tls_Texts(const QString& server_cert, const QString& client_cert, const QString& client_key,
    const QString& key_password, const QDateTime& now);
Broker_Answer Test_Broker_Connection(const Broker_Settings& settings, const std::atomic<bool>& cancel, int limit_ms);
Version_Reply Fetch_Version(const QString& url, int timeout_ms);
Broker_Answer Watch_Broker_Topics(const Broker_Settings& settings, const QList<QByteArray>& filters,
    const std::atomic<bool>& cancel, int listen_ms, const Broker_Message_Sink& sink, int limit_ms);

// What the module hands out. Interface is raised whenever the table changes,
// so that a module from another build is refused instead of misread.
inline constexpr int Interface = 5;
struct Functions {
    int Interface;
    Tls_Report (*Check_Tls_Texts)(const QString&, const QString&, const QString&, const QString&, const QDateTime&);
    Broker_Answer (*Test_Broker_Connection)(const Broker_Settings&, const std::atomic<bool>&, int);
    Version_Reply (*Fetch_Version)(const QString&, int);
    Broker_Answer (*Watch_Broker_Topics)(const Broker_Settings&, const QList<QByteArray>&, const std::atomic<bool>&, int,
        const Broker_Message_Sink&, int);
    void (*Set_Text_Source)(Text_Source);
};

// The module's file name and the name of the function that gives its table.
inline constexpr char Module_File_Name[] = "libvelota_online.so";
inline constexpr char Entry_Name[] = "velota_online_functions";

// Where the window program looks for the module; by default the folder of
// the executable. Must be set before the first use.
void Set_Module_Folder(const QString& folder);

} // namespace velota::online
