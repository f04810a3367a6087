/*
 * Helpers for the device update: they turn and keep address fields, check the firmware file, the
 * updater program and the project's parameters and topics before the update, and build the texts
 * telling how an external program ended, together with the last lines of a log it wrote during
 * this run. Each check returns an empty string when it has nothing to report or ask, and otherwise
 * the path or question to show.
 */
#include "update/boot_rules.h"

#include "lang/message_ids.h"

#include "state/run_state.h"
#include "common/ip_address.h"
#include "common/paths.h"
#include "common/read_file.h"
#include "lang/message_table.h"
#include "params/pargen_check.h"
#include "project/topic_schema.h"
#include "project/topic_verdict.h"
#include "update/update_job.h"
#include "update/update_messages.h"

#include <QFileInfo>

#include <algorithm>

namespace velota {

QString Join_Address_Fields(const Address_Fields& fields)
{
    // Joins the fields as they are, with no check that they form an address.
    return fields[0] + QLatin1Char('.') + fields[1] + QLatin1Char('.') + fields[2] + QLatin1Char('.') + fields[3];
}

Address_Fields Fields_For_Opening(const QString& device_ip, const Address_Fields& current)
{
    // An empty or unsplittable address keeps the fields already shown.
    if (device_ip.isEmpty())
        return current;
    std::array<QString, 4> parts;
    if (!Split_IP_Address(device_ip, parts))
        return current;
    return {parts[0], parts[1], parts[2], parts[3]};
}

void Remember_Update_Choices(Run_State& state, const QString& address_text, int option, bool read_back)
{
    // Kept in the run state, so the dialog's next opening starts from these choices.
    state.Device_IP = address_text;
    state.Update_Option_Index = option;
    state.Read_Back_Enabled = read_back;
}

int Failed_Check_Message(int ping_res)
{
    // Only a ping result of 2 picks the first of the two message numbers; any other value picks
    // the second.
    return ping_res == 2 ? 1036 : 1037;
}

QString Missing_Firmware(const Session& state, int option)
{
    // Only the options that write firmware need the file; the path is returned only when it is
    // missing.
    if (option != Firmware_And_Configuration && option != Firmware_Only)
        return QString();
    const QString firmware = Join_Path(state.Master_Dir, Firmware_File_Name);
    return QFileInfo(firmware).isFile() ? QString() : firmware;
}

bool Is_Runnable_Program(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString Updater_Missing_Text(const QString& updater_folder)
{
    return Msg(Msg_Updater_Missing).arg(Join_Path(updater_folder, Updater_Name), updater_folder, Updater_Name);
}

QString Project_Device_Address(const Project_Files& files)
{
    if (files.ParGen_File.isEmpty() || !QFileInfo(files.ParGen_File).isFile())
        return QString();
    QString error;
    const ParGen p = Read_ParGen(files.ParGen_File, &error);
    // A parameter file that cannot be read, or that asks for DHCP, gives no address to offer.
    if (!error.isEmpty() || p.Eth_Conn_DHCP_Cable)
        return QString();
    const QString address = Join_Address_Fields({p.Ethernet_IP1, p.Ethernet_IP2, p.Ethernet_IP3, p.Ethernet_IP4});
    std::array<QString, 4> parts;
    if (!Split_IP_Address(address, parts))
        return QString();
    // The address is rebuilt from the split parts, so text comes back only when all four fields
    // split.
    return parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('.') + parts[2] + QLatin1Char('.') + parts[3];
}

QString Project_Check_Question(const Project_Files& files)
{
    if (files.ParGen_File.isEmpty())
        return QString();
    // A project that was never confirmed compiles the defaults: the user is
    // told so before they reach the device.
    if (!QFileInfo::exists(files.ParGen_File))
        return Msg(Msg_Ask_Parameters_Never_Confirmed).arg(files.ParGen_File);
    QString error;
    const ParGen p = Read_ParGen(files.ParGen_File, &error);
    // A file that cannot be read never gets this far: the compile refused it.
    if (error.isEmpty()) {
        // A nonzero result is a message number, whose text fills the question.
        if (const int message = Controllo_Dati(p))
            return Msg(Msg_Ask_Parameters_Fail).arg(Msg(message));
    }
    if (!files.Topic_File.isEmpty() && QFileInfo::exists(files.Topic_File)) {
        Topic_Tables tables;
        // A topic file that fails to load raises no question here; only rules broken by tables
        // that did load do.
        if (Load_Topic_Tables(files.Topic_File, tables, &error)) {
            if (const Topic_Check failure = First_Topic_Failure(tables); !failure.Ok())
                return Msg(Msg_Ask_Topics_Fail).arg(Topic_Rule_Text(failure.Row, failure.Message));
        }
    }
    return QString();
}

QString Device_Not_Found_Hint(const QString& address_text, const QList<Local_Interface>& interfaces)
{
    QString hint = Msg(Msg_Not_Found_Check_Device).arg(address_text);
    const uint32_t address = Address_Number(QStringView(address_text));
    // Text that does not read as an address gets only the general hint, with nothing about
    // interfaces.
    if (address == 0)
        return hint;
    // The hint names the local interface whose subnet holds the address, or says that none does.
    if (const std::optional<Local_Interface> local = Interface_For(address, interfaces))
        hint += QLatin1Char(' ') + Msg(Msg_Not_Found_Interface).arg(address_text, local->Name, Subnet_Text(*local));
    else
        hint += QLatin1Char(' ') + Msg(Msg_Not_Found_No_Interface).arg(address_text);
    return hint;
}

QStringList Log_Tail(const QString& path, int count)
{
    // A log is text of a few lines; a larger one is not read at all.
    constexpr qint64 Max_Log_Size = 1024 * 1024;
    const File_Read read = Read_Regular_File(path, Max_Log_Size);
    if (!read.Ok())
        return {};
    QStringList lines = QString::fromUtf8(read.Bytes).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.mid(std::max<qsizetype>(0, lines.size() - count));
}

QString Program_End_Text(const QString& program_path, const Start_Result& result, int limit_ms,
    const QString& log_path, const QDateTime& started)
{
    const QString program = QFileInfo(program_path).fileName();
    QString text;
    // A program that never started gets only that message, with no log.
    if (!result.started)
        return Msg(Msg_Program_Not_Started).arg(program);
    // Still running is tested first, then a signal, then the exit status; limit_ms / 1000 rounds
    // down, so 2500 ms shows as 2.
    if (!result.ended)
        text = Msg(Msg_Program_Still_Running).arg(program).arg(limit_ms / 1000);
    else if (result.signal != 0)
        text = Msg(Msg_Program_Signal).arg(program).arg(result.signal);
    else if (result.exit_status == 0)
        text = Msg(Msg_Program_Ended_Normally).arg(program);
    else
        text = Msg(Msg_Program_Exit_Status).arg(program).arg(result.exit_status);
    // Only a log written by this run speaks for it.
    const QFileInfo log(log_path);
    // A one-second margin lets a log stamped just before the recorded start still count as written
    // by this run.
    if (!log_path.isEmpty() && log.isFile() && log.lastModified() >= started.addSecs(-1)) {
        const QStringList tail = Log_Tail(log_path, Log_Tail_Lines);
        if (!tail.isEmpty())
            text += QLatin1Char('\n') + Msg(Msg_Program_Log_Tail).arg(log_path) + QLatin1Char('\n') + tail.join(QLatin1Char('\n'));
    }
    return text;
}

QString Running_Program_Text(const QString& program_path)
{
    return Msg(Msg_Running_Program).arg(QFileInfo(program_path).fileName());
}

QString No_Echo_Permission_Text(const QString& program_path)
{
    return Msg(Msg_No_Echo_Permission).arg(program_path);
}

QString Missing_Firmware_Text(const QString& firmware_path)
{
    return Msg(Msg_Firmware_Missing).arg(firmware_path, Msg(Msg_Boot_Configuration));
}

QString Checking_Address_Text(const QString& address_text)
{
    return Msg(Msg_Checking_Address).arg(address_text);
}

} // namespace velota
