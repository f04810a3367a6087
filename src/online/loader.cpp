// The window program loads the module on first use and calls through its
// table. When it cannot be loaded, each function answers in plain words
// instead of failing the whole program.
#include "online/online.h"

#include "lang/message_table.h"
#include "online/broker_words.h"
#include "online/online_texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <utility>

namespace velota {
namespace online {
namespace {

// A function-local static, so the setting exists before any use whatever the order of static
// initialisation; empty means the executable's folder.
QString& Folder()
{
    static QString folder;
    return folder;
}

struct Loaded {
    const Functions* Table = nullptr;
    QString Error; // why there is no table
};

// Without a QCoreApplication, applicationDirPath cannot be asked, so the target of the
// /proc/self/exe link gives the folder.
QString Executable_Folder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// The steps run in order: open the file, find the entry, call it, compare Interface. Each failure
// returns early with Table null and Error saying why. RTLD_NOW makes unresolved symbols fail here
// instead of at a later call, and RTLD_LOCAL keeps the module's symbols out of the global scope.
Loaded Load()
{
    Loaded loaded;
    const QString folder = Folder().isEmpty() ? Executable_Folder() : Folder();
    const QString path = folder + QLatin1Char('/') + QLatin1String(Module_File_Name);
    // Never unloaded: its functions may run on other threads until exit.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.Error = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
    using Entry = const Functions* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, Entry_Name));
    const Functions* table = entry ? entry() : nullptr;
    // A missing entry, a null table and a table from another Interface all get the same sentence,
    // since a table of another layout cannot be read safely.
    if (!table || table->Interface != Interface) {
        loaded.Error = QStringLiteral("%1 belongs to another build of this program").arg(path);
        return loaded;
    }
    // The module words its sentences in the program's language.
    table->Set_Text_Source(&Program_Text);
    loaded.Table = table;
    return loaded;
}

// The static is built once, and concurrent first calls wait for that one Load. A failure is kept
// too, so every later call answers with the same Error and the load is never tried again.
const Loaded& Module()
{
    // The first use may come from the broker test's own thread.
    static const Loaded loaded = Load();
    return loaded;
}

} // namespace

// This only counts if it is called before the first Module call, because Load reads Folder once
// and its result is kept.
void Set_Module_Folder(const QString& folder)
{
    Folder() = folder;
}

} // namespace online

Tls_Report Check_Tls_Texts(const QString& server_cert, const QString& client_cert, const QString& client_key,
    const QString& key_password, const QDateTime& now)
{
    const online::Loaded& m = online::Module();
    if (m.Table)
        return m.Table->Check_Tls_Texts(server_cert, client_cert, client_key, key_password, now);
    // The fallback sentence goes only to fields whose text is not blank, which keeps the rule that
    // an empty text gives an empty report; key_password plays no part here.
    const QString sentence = Msg(online::Msg_Tls_Reader_Missing).arg(m.Error);
    Tls_Report r;
    for (auto [text, field] : {std::pair {&server_cert, &r.Server_Cert}, std::pair {&client_cert, &r.Client_Cert},
             std::pair {&client_key, &r.Client_Key}})
        if (!text->trimmed().isEmpty())
            field->Warnings << sentence;
    return r;
}

Broker_Answer Test_Broker_Connection(const Broker_Settings& settings, const std::atomic<bool>& cancel, int limit_ms)
{
    const online::Loaded& m = online::Module();
    if (m.Table)
        return online::Worded(m.Table->Test_Broker_Connection(settings, cancel, limit_ms));
    // The answer is not passed through Worded, since its outcome is Failed and not Not_Mqtt.
    return Broker_Answer {Broker_Outcome::Failed,
        Msg(online::Msg_Broker_Library_Missing).arg(m.Error)};
}

Broker_Answer Watch_Broker_Topics(const Broker_Settings& settings, const QList<QByteArray>& filters,
    const std::atomic<bool>& cancel, int listen_ms, const Broker_Message_Sink& sink, int limit_ms)
{
    const online::Loaded& m = online::Module();
    if (m.Table)
        return online::Worded(m.Table->Watch_Broker_Topics(settings, filters, cancel, listen_ms, sink, limit_ms));
    // The watch has its own sentence, Msg_Watch_Not_Loaded, rather than the broker test's.
    return Broker_Answer {Broker_Outcome::Failed, Msg(Msg_Watch_Not_Loaded).arg(m.Error)};
}

Version_Reply Fetch_Version(const QString& url, int timeout_ms)
{
    const online::Loaded& m = online::Module();
    if (m.Table)
        return m.Table->Fetch_Version(url, timeout_ms);
    // No_Module, with the load error as Detail; Body stays at its default.
    Version_Reply none;
    none.Failed = Version_Reply::Failure::No_Module;
    none.Detail = m.Error;
    return none;
}

QString Fetch_Version_Reply(const QString& url, int timeout_ms)
{
    return Fetch_Version(url, timeout_ms).Body;
}

} // namespace velota
