/*
 * Builds the XML job that the Ethernet updater reads and saves it into the updater's folder.
 * Update_Job_Document writes a fixed header (version, title, the device address exactly as typed,
 * ports and protection), then one Operation per image chosen by the update option. Add_Operation
 * fills each Operation with mostly fixed fields plus the per-image file, start address, bank type,
 * CSS flag and go-to-application flag, and Add_Text creates every element. The overloads without
 * Job_Banks take the open session's two bank files, and Compile_XML_Parameter_New_Boot serializes
 * the document and saves it, reporting a failed write through error.
 */
#include "update/update_job.h"

#include "state/run_state.h"
#include "common/paths.h"
#include "common/xml_file.h"

#include <pugixml.hpp>

namespace velota {
namespace {

// The per-image part of an Operation; the char pointers are expected to point at string literals,
// and a null or empty one gives an empty element.
struct Operation_Values {
    QString file_name;
    const char* start_address;
    const char* bank_type;
    const char* write_css;
    const char* go_to_app_after;
};

// Appends the element in every case, so an empty text still leaves an empty element in place; the
// element order is the order of the calls.
void Add_Text(pugi::xml_node parent, const char* name, const char* text)
{
    pugi::xml_node element = parent.append_child(name);
    if (text && *text)
        element.text().set(text);
}

void Add_Operation(pugi::xml_node operations, const Operation_Values& v, bool read_back)
{
    pugi::xml_node op = operations.append_child("Operation");
    Add_Text(op, "Ope_Protection_Enabled", "");
    Add_Text(op, "Ope_GoToBoot_Before", "0");
    Add_Text(op, "Ope_GoToApp_Before", "0");
    Add_Text(op, "Ope_IP_Address", "");
    Add_Text(op, "Ope_Port", "2008");
    Add_Text(op, "Ope_Port_Sec", "2007");
    Add_Text(op, "Ope_Erase_Memory", "0");
    // The temporary UTF-8 array lives until the end of this statement, which covers the whole
    // Add_Text call.
    Add_Text(op, "Ope_FileName", v.file_name.toUtf8().constData());
    Add_Text(op, "Ope_Start_Address", v.start_address);
    Add_Text(op, "Ope_Memory_Type", "0");
    Add_Text(op, "Ope_Bank_Type", v.bank_type);
    Add_Text(op, "Ope_Read_Back", read_back ? "1" : "0");
    Add_Text(op, "Ope_Write_CSS", v.write_css);
    Add_Text(op, "Ope_Address_CSS", "0x07A00");
    Add_Text(op, "Ope_Command_CSS", "0x02");
    Add_Text(op, "Ope_Write_Internal_Data", "0");
    Add_Text(op, "Ope_WID_Address", "0x07810");
    Add_Text(op, "Ope_WID_Command", "0x02");
    Add_Text(op, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    Add_Text(op, "Ope_GoToApp_After", v.go_to_app_after);
}

} // namespace

QByteArray Update_Job_Document(const Session& state, const QString& address_text, int option, bool read_back)
{
    // Delegates with the session's own bank files; Send again passes a kept pair through the other
    // overload instead.
    return Update_Job_Document(state, address_text, option, read_back, {state.Bank1_File(), state.Bank2_File()});
}

QByteArray Update_Job_Document(
    const Session& state, const QString& address_text, int option, bool read_back, const Job_Banks& banks)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    Add_Text(root, "Version", "1000");
    Add_Text(root, "Title", "Norvex - CF4821 Ethernet Update");
    Add_Text(root, "IP_Address_Dev", address_text.toUtf8().constData());
    Add_Text(root, "Application_Port", "10000");
    Add_Text(root, "Boot_Port", "2008");
    Add_Text(root, "Boot_Port_Sec", "2007");
    Add_Text(root, "Address_Protection", "0x07800");
    Add_Text(root.append_child("Protections"), "Protection", "0x3E7");
    pugi::xml_node operations = root.append_child("Operations");

    // Option 0 yields three Operations in the order firmware, bank1, bank2; option 1 yields only
    // the firmware; option 2 yields only the two banks; any other value leaves Operations empty.
    if (option == Firmware_And_Configuration || option == Firmware_Only) {
        // The device goes back to its application only after the last image.
        Add_Operation(operations,
            {Join_Path(state.Master_Dir, Firmware_File_Name), "0x8000", "1", "1",
                option == Firmware_Only ? "1" : "0"},
            read_back);
    }
    if (option == Firmware_And_Configuration || option == Configuration_Only) {
        Add_Operation(operations, {banks.Bank1_File, "0x07000", "2", "0", "0"}, read_back);
        // Bank2 comes last and is the only bank Operation with GoToApp_After set to 1, so the
        // device stays in boot until both banks are written.
        Add_Operation(operations, {banks.Bank2_File, "0x80000", "2", "0", "1"}, read_back);
    }
    return Xml_To_Bytes(doc);
}

bool Compile_XML_Parameter_New_Boot(
    const Session& state, const QString& address_text, int option, bool read_back, QString* error)
{
    return Compile_XML_Parameter_New_Boot(
        state, address_text, option, read_back, {state.Bank1_File(), state.Bank2_File()}, error);
}

bool Compile_XML_Parameter_New_Boot(const Session& state, const QString& address_text, int option, bool read_back,
    const Job_Banks& banks, QString* error)
{
    // Only the job document is saved here; whether the named image files exist is not checked.
    return Save_Xml_File(Join_Path(state.Updater_Folder(), Job_File_Name),
        Update_Job_Document(state, address_text, option, read_back, banks), error);
}

} // namespace velota
