/*
 * Checks an update job file without sending anything and reports what an updater would do with it.
 * Check_Update_Job loads the XML and compares the root and each Operation element by element
 * against fixed tables. It works out each operation's image kind from its start address and bank
 * type, checks the named file for that kind, and files every problem under the whole job or under
 * the operation it concerns. All_Valid turns the result into one verdict, and Job_Report turns it
 * into text lines.
 */
#include "update/stand_in/job_check.h"

#include "common/ip_address.h"
#include "common/read_file.h"
#include "common/shown_text.h"
#include "common/xml_file.h"
#include "image/bank_dump.h"
#include "image/mqtt_record.h"

#include <cstring>

namespace velota {
namespace {

// Every operation's elements in order; nullptr marks a value that depends
// on the operation and is checked on its own.
struct Expected_Element {
    const char* name;
    const char* value;
};
// Entries with a value must match the element text exactly as strings, so "0x07A00" and "0x7A00"
// count as different.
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
// An operation's start address and bank type together name its kind, and Ope_Write_CSS must then
// equal that kind's value; Firmware is the only kind whose value is "1".
constexpr Image_Kind Image_Kinds[] = {
    {"Firmware", "0x8000", "1", "1"},
    {"Bank 1", "0x07000", "2", "0"},
    {"Bank 2", "0x80000", "2", "0"},
};

// The text of the node's first text child, read as UTF-8; a missing node gives empty text.
QString Text_Of(pugi::xml_node node) { return QString::fromUtf8(node.child_value()); }

// Checks that the children are exactly the expected elements in order.
void Check_Elements(pugi::xml_node parent, const Expected_Element* begin, const Expected_Element* end,
    const QString& where, QStringList& problems)
{
    // Walks children of any node type, so a comment or text node where an element is expected
    // counts as missing or out of order.
    pugi::xml_node child = parent.first_child();
    for (const Expected_Element* e = begin; e != end; ++e, child = child.next_sibling()) {
        // Stops at the first missing element, since every later pairing would then be shifted; a
        // mismatched value does not stop the walk.
        if (!child || child.type() != pugi::node_element || std::strcmp(child.name(), e->name) != 0) {
            problems << QStringLiteral("%1: element %2 missing or out of order").arg(where, QLatin1String(e->name));
            return;
        }
        if (e->value && Text_Of(child) != QLatin1String(e->value))
            problems << QStringLiteral("%1: %2 is \"%3\", expected \"%4\"")
                            .arg(where, QLatin1String(e->name), Text_Of(child), QLatin1String(e->value));
    }
    // Only the first extra child is named.
    if (child)
        problems << QStringLiteral("%1: unexpected element %2").arg(where, QString::fromUtf8(child.name()));
}

// The firmware is only checked to be there and not empty; the cap keeps a
// device or a runaway file out of memory, far above any firmware image.
constexpr qint64 Max_Firmware_Size = 16 * 1024 * 1024;

// A bank is judged by the decoder behind velota-cli dump: what it calls
// corrupt, no update may write.
QString File_Problem(const QString& kind, const QString& path)
{
    // The kind decides the size cap: firmware may reach Max_Firmware_Size, a bank Bank2_Max_Size.
    const bool firmware = kind == QLatin1String("Firmware");
    const File_Read read = Read_Regular_File(path, firmware ? Max_Firmware_Size : qint64(Bank2_Max_Size));
    // A missing file gets its own short text; any other read failure passes on the reader's own
    // error.
    if (read.Status == Read_Status::Missing)
        return QStringLiteral("file %1 not found").arg(path);
    if (!read.Ok())
        return read.Error;
    if (firmware)
        return read.Bytes.isEmpty() ? QStringLiteral("firmware file %1 is empty").arg(path) : QString();
    // Decoding also finds the bank's kind, so a Bank 2 image named where Bank 1 is expected is
    // reported as the wrong kind before any corruption.
    const Bank_Dump dump = Dump_Bank(read.Bytes);
    const Bank_Kind expected = kind == QLatin1String("Bank 1") ? Bank_Kind::Bank1 : Bank_Kind::Bank2;
    if (dump.Kind != expected)
        return QStringLiteral("%1 (%2 bytes) is not a %3 image").arg(path).arg(read.Bytes.size()).arg(kind.toLower());
    if (dump.Ok())
        return {};
    QString problem = QStringLiteral("%1 is corrupt: %2").arg(path, dump.Problems.first());
    // Only the first decoder problem is quoted: with three problems, the text adds "and 2 more".
    if (dump.Problems.size() > 1)
        problem += QStringLiteral(" (and %1 more; velota-cli dump lists them)").arg(dump.Problems.size() - 1);
    return problem;
}

// The update dialog checks an address with Split_IP_Address, whose whole-number
// rule also reads "0xC0", "$A8", "+2" and "-0"; the dialog then reaches the
// device by the number it read, but hands the updater the text as typed, and
// the updater reads each part of a dotted address as decimal digits. A job
// counts as valid only when both read the same address: the dialog's rule,
// and nothing but digits in each part.
bool Device_Address_Usable(const QString& address)
{
    std::array<QString, 4> parts;
    if (!Split_IP_Address(address, parts))
        return false;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return false;
        for (const QChar ch : part) {
            if (ch < u'0' || ch > u'9')
                return false;
        }
    }
    return true;
}

} // namespace

bool Job_Check::All_Valid() const
{
    // A job with no operations is never valid, even with no problems recorded.
    if (!job_problems.isEmpty() || operations.isEmpty())
        return false;
    for (const Operation_Check& op : operations)
        if (!op.Valid())
            return false;
    return true;
}

Job_Check Check_Update_Job(const QString& job_path)
{
    Job_Check check;
    check.job_path = job_path;
    pugi::xml_document doc;
    // Loading is capped at Max_Small_Xml_File_Size; a missing file gets its own text, any other
    // failure passes on the loader's error, and the check ends with no operations.
    const Xml_Load_Result loaded = Load_Xml_File(job_path, doc, Max_Small_Xml_File_Size);
    if (loaded.status != Xml_Status::Loaded) {
        check.job_problems << (loaded.status == Xml_Status::Missing
                ? QStringLiteral("job file %1 not found").arg(job_path)
                : loaded.error);
        return check;
    }
    const pugi::xml_node root = Document_Root(doc);
    // A wrong root ends the check at once, since none of the element tables would apply.
    if (root.type() != pugi::node_element || std::strcmp(root.name(), "Ethernet_Update") != 0) {
        check.job_problems << QStringLiteral("the job's root element is not Ethernet_Update");
        return check;
    }
    Check_Elements(root, std::begin(Root_Elements), std::end(Root_Elements), QStringLiteral("job"), check.job_problems);
    // Title has no fixed value in the table, so its only rule is that it is not empty.
    if (Text_Of(root.child("Title")).isEmpty())
        check.job_problems << QStringLiteral("job: Title is empty");
    const pugi::xml_node protections = root.child("Protections");
    // Protections must hold exactly one Protection element with the fixed value.
    const Expected_Element protection[] = {{"Protection", "0x3E7"}};
    Check_Elements(protections, std::begin(protection), std::end(protection), QStringLiteral("Protections"),
        check.job_problems);
    check.device_address = Text_Of(root.child("IP_Address_Dev"));
    // A bad address is a job problem, but the operations are still checked and each target shows
    // the address text as found.
    if (!Device_Address_Usable(check.device_address))
        check.job_problems << QStringLiteral("device address %1 is not a valid IPv4 address").arg(Shown_Excerpt(check.device_address));

    const pugi::xml_node operations = root.child("Operations");
    QStringList kinds;
    QString read_back;
    for (pugi::xml_node op = operations.first_child(); op; op = op.next_sibling()) {
        Operation_Check result;
        // Numbered by the operations recorded so far, so a skipped non-Operation child takes no
        // number: the Operation after it gets the next free one.
        const int number = int(check.operations.size()) + 1;
        const QString where = QStringLiteral("operation %1").arg(number);
        // A child that is not an Operation is a job problem and gets no operation entry of its
        // own.
        if (op.type() != pugi::node_element || std::strcmp(op.name(), "Operation") != 0) {
            check.job_problems << QStringLiteral("Operations holds something that is not an Operation");
            continue;
        }
        Check_Elements(op, std::begin(Operation_Elements), std::end(Operation_Elements), where, result.problems);
        result.file = Text_Of(op.child("Ope_FileName"));
        result.target = check.device_address + QLatin1Char(':') + Text_Of(op.child("Ope_Port"));
        result.kind = QStringLiteral("Unknown");
        // Both texts must match one kind exactly, so start address "0x8000" with bank type "2"
        // stays Unknown.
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
        // Each read-back must be 0 or 1 and equal the text of the operation before it; read_back
        // takes every operation's text, valid or not.
        const QString rb = Text_Of(op.child("Ope_Read_Back"));
        if (rb != QLatin1String("0") && rb != QLatin1String("1"))
            result.problems << QStringLiteral("%1: Ope_Read_Back must be 0 or 1").arg(where);
        else if (!read_back.isEmpty() && rb != read_back)
            result.problems << QStringLiteral("%1: read back differs from the first operation").arg(where);
        read_back = rb;
        // The last Operation must go to the application afterwards and every earlier one must not:
        // in a firmware, bank 1, bank 2 job only the third carries 1.
        const bool last = !op.next_sibling();
        if (Text_Of(op.child("Ope_GoToApp_After")) != QLatin1String(last ? "1" : "0"))
            result.problems << QStringLiteral("%1: Ope_GoToApp_After must be %2").arg(where, last ? "1" : "0");
        // An Unknown kind has no file rule, so its file is not read.
        if (result.kind != QLatin1String("Unknown")) {
            const QString problem = File_Problem(result.kind, result.file);
            if (!problem.isEmpty())
                result.problems << problem;
        }
        kinds << result.kind;
        check.operations.push_back(result);
    }
    // Kinds join in document order, so only three sequences pass: "Bank 2+Bank 1" or
    // "Firmware+Firmware" is refused, and a job with no operations reports "none".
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
    // The first line states that nothing is transferred, ahead of the job's own details.
    lines << QStringLiteral("Stand-in updater: it checks the job and its files and transfers nothing; "
                            "no data is sent to any device.");
    lines << QStringLiteral("Job file: %1").arg(check.job_path);
    lines << QStringLiteral("Device address: %1").arg(check.device_address);
    for (const QString& problem : check.job_problems)
        lines << QStringLiteral("Job error: %1").arg(problem);
    int number = 0;
    for (const Operation_Check& op : check.operations) {
        ++number;
        // One line per operation, numbered from 1 in the order checked, with all its problems
        // joined by semicolons when it is invalid.
        lines << QStringLiteral("Operation %1: %2 %3 -> %4: %5")
                     .arg(number)
                     .arg(op.kind, op.file, op.target,
                         op.Valid() ? QStringLiteral("valid, would be written (not transferred)")
                                    : QStringLiteral("INVALID: ") + op.problems.join(QStringLiteral("; ")));
    }
    // The verdict follows All_Valid, so job-level problems alone make it NOT valid even when every
    // operation line says valid.
    lines << (check.All_Valid() ? QStringLiteral("Result: every operation would be valid.")
                                : QStringLiteral("Result: the job is NOT valid."));
    return lines;
}

} // namespace velota
