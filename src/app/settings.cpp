/*
 * Reads and writes the settings XML and runs start-up without a window. Both readers first reset
 * every remembered value to its default. They then overwrite the values from the parsed document
 * only when it loads, and each value falls back on its own. Settings_Document writes the same
 * element layout back, with flags as "1" or "0", and Save_Setting writes those bytes to the
 * state's settings file. Start_Up settles the workspace, makes missing folders, reads the settings
 * and loads the language. Only after that does it decide whether the remembered project may be
 * opened.
 */
#include "app/settings.h"

#include "app/projects.h"
#include "app/workspace.h"
#include "common/paths.h"
#include "common/xml_file.h"
#include "project/project_layout.h"
#include "lang/message_table.h"

#include <QDir>
#include <QFileInfo>

namespace velota {
namespace {

// Gives the text of the name element under the parent element, or fallback whenever Child_Text
// returns false.
QString Value_Or(pugi::xml_node root, const char* parent, const char* name, const QString& fallback)
{
    QString text;
    return Child_Text(root.child(parent), name, text) ? text : fallback;
}

// All flags live under "lastinternet". Only the exact text "1" reads as on; "0", "true", a blank
// or a missing element all read as off.
bool Flag(pugi::xml_node root, const char* name)
{
    QString text;
    return Child_Text(root.child("lastinternet"), name, text) && text == QLatin1String("1");
}

// A value that XML cannot carry (a folder name with a control character, say)
// is left out rather than written into a file no reader accepts; the next
// start then takes its default.
void Add_Value(pugi::xml_node parent, const char* name, const QString& text)
{
    if (Xml_Can_Carry(text))
        parent.append_child(name).text().set(text.toUtf8().constData());
}

} // namespace

namespace {

// Runs before any parse, so a value the file lacks never carries over from an earlier read into
// this one.
void Set_Default_Settings(Run_State& state)
{
    state.Project_Name.clear();
    state.Device_IP = Default_Device_IP;
    state.Language_Name = Default_Language;
    state.Internet_Enabled = state.Update_Check_Enabled = false;
    state.Enter_Jumps_Field = state.Auto_Size_On_Double_Click = false;
}

void Take_Settings(const pugi::xml_document& doc, Run_State& state)
{
    // The document element is the settings root, whatever its name.
    const pugi::xml_node root = Document_Root(doc);
    // The project name falls back to empty, not to a named default.
    state.Project_Name = Value_Or(root, "lastproj", "projectname", QString());
    state.Device_IP = Value_Or(root, "lastipadd", "ipaddress", Default_Device_IP);
    state.Language_Name = Value_Or(root, "lastlang", "language", Default_Language);
    state.Internet_Enabled = Flag(root, "enable_internet");
    state.Update_Check_Enabled = Flag(root, "enable_update");
    state.Enter_Jumps_Field = Flag(root, "enable_jump_field_tables");
    state.Auto_Size_On_Double_Click = Flag(root, "Double_Click_Auto_Size");
}

} // namespace

void Read_Settings(const QString& path, Run_State& state)
{
    Set_Default_Settings(state);
    pugi::xml_document doc;
    // A load that fails for any reason, including a file over Max_Small_Xml_File_Size, leaves
    // every value at its default.
    if (Load_Xml_File(path, doc, Max_Small_Xml_File_Size, Blank_Texts::Keep).status == Xml_Status::Loaded)
        Take_Settings(doc, state);
}

void Read_Settings_Bytes(const QByteArray& bytes, Run_State& state)
{
    Set_Default_Settings(state);
    pugi::xml_document doc;
    if (Load_Xml_Bytes(bytes, Settings_File_Name, doc, Blank_Texts::Keep).status == Xml_Status::Loaded)
        Take_Settings(doc, state);
}

QByteArray Settings_Document(const Run_State& state)
{
    pugi::xml_document doc;
    // The root name is written here but is not checked on reading, since Take_Settings takes any
    // document element.
    pugi::xml_node root = doc.append_child("Conf_Settings");
    Add_Value(root.append_child("lastproj"), "projectname", state.Project_Name);
    Add_Value(root.append_child("lastipadd"), "ipaddress", state.Device_IP);
    Add_Value(root.append_child("lastlang"), "language", state.Language_Name);
    pugi::xml_node flags = root.append_child("lastinternet");
    // Writes "1" or "0", the forms Flag reads back as on and off.
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    Add_Value(flags, "enable_internet", flag(state.Internet_Enabled));
    Add_Value(flags, "enable_update", flag(state.Update_Check_Enabled));
    Add_Value(flags, "enable_jump_field_tables", flag(state.Enter_Jumps_Field));
    Add_Value(flags, "Double_Click_Auto_Size", flag(state.Auto_Size_On_Double_Click));
    return Xml_To_Bytes(doc);
}

bool Save_Setting(const Run_State& state, QString* error)
{
    return Save_Xml_File(state.Settings_File(), Settings_Document(state), error);
}

void Start_Up(Run_State& state, const QString& exe_dir, Message_Table& table)
{
    const QString root = Workspace_Root(exe_dir, User_Data_Dir());
    Set_Workspace(state, exe_dir, root);
    // Failures show later, in the operation that needs the folder.
    if (root != exe_dir) {
        QDir().mkpath(root);
        Seed_Language_Files(Join_Path(exe_dir, QStringLiteral("LANGUAGE")), state.Language_Dir);
    }
    // Uses mkdir, not mkpath: these folders sit in the workspace root made above.
    for (const QString& folder : {state.Master_Dir, state.Projects_Dir, state.Language_Dir}) {
        if (!QFileInfo(folder).isDir())
            QDir().mkdir(folder);
    }
    state.Project_Name.clear();
    // Read_Back_Enabled is not in the settings file, so it is true after every start-up.
    state.Read_Back_Enabled = true;
    Read_Settings(state.Settings_File(), state);
    // The name that Load_Language returns replaces the remembered one.
    state.Language_Name = Load_Language(table, state.Language_Dir, state.Language_Name);
    // A remembered name that is not a plain folder name would lead outside
    // the projects folder; it stays shown but is not opened.
    const QString folder = Join_Path(state.Projects_Dir, state.Project_Name);
    // Example: a remembered "Plant" whose folder was deleted keeps Project_Name "Plant" but gets
    // an empty Project_Path.
    state.Project_Path = Is_Plain_Folder_Name(state.Project_Name) && QFileInfo(folder).isDir() ? folder : QString();
    state.Row_Clipboard.clear();
    // Runs last, once Project_Path is settled.
    Set_Files(state);
}

Run_State Start_Up(const QString& exe_dir, Message_Table& table)
{
    Run_State state;
    Start_Up(state, exe_dir, table);
    return state;
}

} // namespace velota
