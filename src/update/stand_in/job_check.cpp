#include "update/stand_in/job_check.h"

#include "common/xml_file.h"
#include "common/ip_address.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace velota {
namespace {

// Every operation's elements in order; nullptr marks a value that depends
// on the operation and is checked on its own.
struct Expected_Element {
    const char* name;
    const char* value;
};
constexpr Expected_Element Operation_Elements[] = {
    {"Ope_Protection_Enabled", ""},
    {"Ope_GoToBoot_Before", "0"},
    {"Ope_GoToApp_Before", "0"},
    {"Ope_IP_Address", ""},
    {"Ope_Port", "2008"},
    {"Ope_Port_Sec", "2007"},
    {"Ope_Erase_Memory", "0"},
    {"Ope_FileName", nullptr},
    {"Ope_Start_Address", nullptr},
    {"Ope_Memory_Type", "0"},
    {"Ope_Bank_Type", nullptr},
    {"Ope_Read_Back", nullptr},
    {"Ope_Write_CSS", nullptr},
    {"Ope_Address_CSS", "0x07A00"},
    {"Ope_Command_CSS", "0x02"},
    {"Ope_Write_Internal_Data", "0"},
    {"Ope_WID_Address", "0x07810"},
    {"Ope_WID_Command", "0x02"},
    {"Ope_WID_Data", "0x00, 0x00, 0x00, 0x01"},
    {"Ope_GoToApp_After", nullptr},
};

constexpr Expected_Element Root_Elements[] = {
    {"Version", "1000"},
    {"Title", nullptr},
    {"IP_Address_Dev", nullptr},
    {"Application_Port", "10000"},
    {"Boot_Port", "2008"},
    {"Boot_Port_Sec", "2007"},
    {"Address_Protection", "0x07800"},
    {"Protections", nullptr},
    {"Operations", nullptr},
};

struct Image_Kind {
    const char* kind;
    const char* start_address;
    const char* bank_type;
    const char* write_css;
};
constexpr Image_Kind Image_Kinds[] = {
    {"Firmware", "0x8000", "1", "1"},
    {"Bank 1", "0x07000", "2", "0"},
    {"Bank 2", "0x80000", "2", "0"},
};

QString Text_Of(pugi::xml_node node) { return QString::fromUtf8(node.child_value()); }

// Checks that the children are exactly the expected elements in order.
void Check_Elements(pugi::xml_node parent, const Expected_Element* begin, const Expected_Element* end,
    const QString& where, QStringList& problems)
{
    pugi::xml_node child = parent.first_child();
    for (const Expected_Element* e = begin; e != end; ++e, child = child.next_sibling()) {
        if (!child || child.type() != pugi::node_element || std::strcmp(child.name(), e->name) != 0) {
            problems << QStringLiteral("%1: element %2 missing or out of order").arg(where, QLatin1String(e->name));
            return;
        }
        if (e->value && Text_Of(child) != QLatin1String(e->value))
            problems << QStringLiteral("%1: %2 is \"%3\", expected \"%4\"")
                            .arg(where, QLatin1String(e->name), Text_Of(child), QLatin1String(e->value));
    }
    if (child)
        problems << QStringLiteral("%1: unexpected element %2").arg(where, QString::fromUtf8(child.name()));
}

QString File_Problem(const QString& kind, const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("file %1 not found or not readable").arg(path);
    if (kind == QLatin1String("Firmware"))
        return file.size() > 0 ? QString() : QStringLiteral("firmware file %1 is empty").arg(path);
    if (kind == QLatin1String("Bank 1")) {
        if (file.size() != Bank1_Size)
            return QStringLiteral("bank 1 holds %1 bytes, it must hold exactly %2").arg(file.size()).arg(Bank1_Size);
        return Bank1_Problem(file.readAll());
    }
    if (file.size() > Bank2_Max_Size)
        return QStringLiteral("bank 2 holds %1 bytes, more than %2").arg(file.size()).arg(Bank2_Max_Size);
    return Bank2_Problem(file.readAll());
}

} // namespace

bool Job_Check::All_Valid() const
{
    if (!job_problems.isEmpty() || operations.isEmpty())
        return false;
    for (const Operation_Check& op : operations)
        if (!op.Valid())
            return false;
    return true;
}

QString Bank1_Problem(const QByteArray& bytes)
{
    if (bytes.size() != Bank1_Size)
        return QStringLiteral("bank 1 must hold exactly %1 bytes").arg(Bank1_Size);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    uint32_t sum = 0;
    for (int i = 0; i < Bank1_Checksum_Offset; ++i)
        sum += p[i];
    const uint32_t stored = uint32_t(p[Bank1_Checksum_Offset]) | uint32_t(p[Bank1_Checksum_Offset + 1]) << 8
        | uint32_t(p[Bank1_Checksum_Offset + 2]) << 16 | uint32_t(p[Bank1_Checksum_Offset + 3]) << 24;
    if (stored != sum)
        return QStringLiteral("bank 1 checksum is %1, the bytes add up to %2").arg(stored).arg(sum);
    return {};
}

QString Bank2_Problem(const QByteArray& bytes)
{
    if (bytes.size() > Bank2_Max_Size)
        return QStringLiteral("bank 2 holds %1 bytes, more than %2").arg(bytes.size()).arg(Bank2_Max_Size);
    if (bytes.size() < 213)
        return QStringLiteral("bank 2 is too short for its header (%1 bytes)").arg(bytes.size());
    if (bytes.mid(14, 4) != "MQTC" || bytes.mid(39, 4) != "MQTW")
        return QStringLiteral("bank 2 header lacks its MQTC/MQTW marks");
    if (bytes[22] != 4)
        return QStringLiteral("bank 2 header: protocol level is %1, expected 4").arg(int(uchar(bytes[22])));
    if (bytes[212] != 0)
        return QStringLiteral("bank 2 header: byte 212 must be 0");
    return {};
}

Job_Check Check_Update_Job(const QString& job_path)
{
    Job_Check check;
    check.job_path = job_path;
    pugi::xml_document doc;
    const Xml_Load_Result loaded = Load_Xml_File(job_path, doc, Max_Small_Xml_File_Size);
    if (loaded.status != Xml_Status::Loaded) {
        check.job_problems << (loaded.status == Xml_Status::Missing
                ? QStringLiteral("job file %1 not found").arg(job_path)
                : loaded.error);
        return check;
    }
    const pugi::xml_node root = doc.first_child();
    if (root.type() != pugi::node_element || std::strcmp(root.name(), "Ethernet_Update") != 0) {
        check.job_problems << QStringLiteral("the job's root element is not Ethernet_Update");
        return check;
    }
    Check_Elements(root, std::begin(Root_Elements), std::end(Root_Elements), QStringLiteral("job"), check.job_problems);
    if (Text_Of(root.child("Title")).isEmpty())
        check.job_problems << QStringLiteral("job: Title is empty");
    const pugi::xml_node protections = root.child("Protections");
    const Expected_Element protection[] = {{"Protection", "0x3E7"}};
    Check_Elements(protections, std::begin(protection), std::end(protection), QStringLiteral("Protections"),
        check.job_problems);
    check.device_address = Text_Of(root.child("IP_Address_Dev"));
    if (std::array<QString, 4> parts; !Split_IP_Address(check.device_address, parts))
        check.job_problems << QStringLiteral("device address \"%1\" is not a valid IPv4 address").arg(check.device_address);

    const pugi::xml_node operations = root.child("Operations");
    QStringList kinds;
    QString read_back;
    for (pugi::xml_node op = operations.first_child(); op; op = op.next_sibling()) {
        Operation_Check result;
        const int number = int(check.operations.size()) + 1;
        const QString where = QStringLiteral("operation %1").arg(number);
        if (op.type() != pugi::node_element || std::strcmp(op.name(), "Operation") != 0) {
            check.job_problems << QStringLiteral("Operations holds something that is not an Operation");
            continue;
        }
        Check_Elements(op, std::begin(Operation_Elements), std::end(Operation_Elements), where, result.problems);
        result.file = Text_Of(op.child("Ope_FileName"));
        result.target = check.device_address + QLatin1Char(':') + Text_Of(op.child("Ope_Port"));
        result.kind = QStringLiteral("Unknown");
        for (const Image_Kind& k : Image_Kinds) {
            if (Text_Of(op.child("Ope_Start_Address")) == QLatin1String(k.start_address)
                && Text_Of(op.child("Ope_Bank_Type")) == QLatin1String(k.bank_type)) {
                result.kind = QLatin1String(k.kind);
                if (Text_Of(op.child("Ope_Write_CSS")) != QLatin1String(k.write_css))
                    result.problems << QStringLiteral("%1: Ope_Write_CSS must be %2").arg(where, QLatin1String(k.write_css));
            }
        }
        if (result.kind == QLatin1String("Unknown"))
            result.problems << QStringLiteral("%1: start address and bank type name no known image").arg(where);
        const QString rb = Text_Of(op.child("Ope_Read_Back"));
        if (rb != QLatin1String("0") && rb != QLatin1String("1"))
            result.problems << QStringLiteral("%1: Ope_Read_Back must be 0 or 1").arg(where);
        else if (!read_back.isEmpty() && rb != read_back)
            result.problems << QStringLiteral("%1: read back differs from the first operation").arg(where);
        read_back = rb;
        const bool last = !op.next_sibling();
        if (Text_Of(op.child("Ope_GoToApp_After")) != QLatin1String(last ? "1" : "0"))
            result.problems << QStringLiteral("%1: Ope_GoToApp_After must be %2").arg(where, last ? "1" : "0");
        if (result.kind != QLatin1String("Unknown")) {
            const QString problem = File_Problem(result.kind, result.file);
            if (!problem.isEmpty())
                result.problems << problem;
        }
        kinds << result.kind;
        check.operations.push_back(result);
    }
    const QString sequence = kinds.join(QLatin1Char('+'));
    if (sequence != QLatin1String("Firmware") && sequence != QLatin1String("Bank 1+Bank 2")
        && sequence != QLatin1String("Firmware+Bank 1+Bank 2"))
        check.job_problems << QStringLiteral("the operations (%1) are not firmware, configuration or both")
                                  .arg(sequence.isEmpty() ? QStringLiteral("none") : sequence);
    return check;
}

QStringList Job_Report(const Job_Check& check)
{
    QStringList lines;
    lines << QStringLiteral("Stand-in updater: it checks the job and its files and transfers nothing; "
                            "no data is sent to any device.");
    lines << QStringLiteral("Job file: %1").arg(check.job_path);
    lines << QStringLiteral("Device address: %1").arg(check.device_address);
    for (const QString& problem : check.job_problems)
        lines << QStringLiteral("Job error: %1").arg(problem);
    int number = 0;
    for (const Operation_Check& op : check.operations) {
        ++number;
        lines << QStringLiteral("Operation %1: %2 %3 -> %4: %5")
                     .arg(number)
                     .arg(op.kind, op.file, op.target,
                         op.Valid() ? QStringLiteral("valid, would be written (not transferred)")
                                    : QStringLiteral("INVALID: ") + op.problems.join(QStringLiteral("; ")));
    }
    lines << (check.All_Valid() ? QStringLiteral("Result: every operation would be valid.")
                                : QStringLiteral("Result: the job is NOT valid."));
    return lines;
}

} // namespace velota
