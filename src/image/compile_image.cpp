#include "image/compile_image.h"

#include "common/read_file.h"
#include "common/xml_file.h"
#include "image/bank2_layout.h"
#include "image/byte_writer.h"
#include "image/compile_general.h"
#include "image/compile_topics.h"

namespace velota {
namespace {

bool Read_Optional_File(const QString& path, std::optional<QByteArray>& bytes, QString* error)
{
    bytes.reset();
    File_Read read = Read_Regular_File(path, Max_Project_File_Size);
    switch (read.Status) {
    case Read_Status::Missing:
        return true;
    case Read_Status::Failed:
        if (error)
            *error = read.Error;
        return false;
    case Read_Status::Read:
        break;
    }
    bytes = std::move(read.Bytes);
    return true;
}

bool Parse(QByteArray& bytes, const QString& name, pugi::xml_document& doc, Blank_Texts blanks, QString* error)
{
    const Xml_Load_Result loaded = Load_Xml_In_Place(bytes, name, doc, blanks);
    if (loaded.status == Xml_Status::Loaded)
        return true;
    if (error)
        *error = loaded.error;
    return false;
}

} // namespace

bool Read_Project_Sources(const Project_Files& files, Project_Sources& sources, QString* error)
{
    sources.ParGen_Name = files.ParGen_File;
    sources.Topic_Name = files.Topic_File;
    return Read_Optional_File(files.ParGen_File, sources.ParGen, error)
        && Read_Optional_File(files.Topic_File, sources.Topics, error);
}

bool Fill_Records(Project_Sources sources, TBank1_Record& bank1, TMQTT& mqtt, QString* error)
{
    bank1 = TBank1_Record{};
    mqtt = TMQTT{};
    if (sources.ParGen) {
        pugi::xml_document doc;
        if (!Parse(*sources.ParGen, sources.ParGen_Name, doc, Blank_Texts::Keep, error))
            return false;
        QString refused;
        if (!Compile_General_Parameters(Element_Texts(Document_Root(doc)), bank1, mqtt, &refused)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(sources.ParGen_Name, refused);
            return false;
        }
    }
    if (sources.Topics) {
        pugi::xml_document doc;
        if (!Parse(*sources.Topics, sources.Topic_Name, doc, Blank_Texts::Drop, error))
            return false;
        if (!Compile_Topic_Tables(Document_Root(doc), sources.Topic_Name, mqtt, error))
            return false;
    }
    return true;
}

bool Compile_Records(Project_Sources sources, TBank1_Record& bank1, TMQTT& mqtt, QString* error,
    uint64_t* bank2_length)
{
    if (!Fill_Records(std::move(sources), bank1, mqtt, error))
        return false;
    const uint64_t length = Assign_Places(mqtt);
    if (length > uint64_t(Bank2_Max_Size)) {
        if (error)
            *error = QStringLiteral("The MQTT configuration needs %1 bytes, more than the %2 bytes of bank 2. "
                                    "Shorten the certificates, templates or topics.")
                         .arg(length)
                         .arg(Bank2_Max_Size);
        return false;
    }
    bank1.Bank2_Base = Bank2_Device_Address;
    if (bank2_length)
        *bank2_length = length;
    return true;
}

Compile_Result Compile_Image(Project_Sources sources, TMQTT* records)
{
    Compile_Result result;
    TBank1_Record bank1;
    TMQTT mqtt;
    uint64_t length = 0;
    if (!Compile_Records(std::move(sources), bank1, mqtt, &result.Error, &length)) {
        if (result.Error.isEmpty())
            result.Error = QStringLiteral("The compile failed.");
        return result;
    }
    result.Images.Bank2 = Serialise_Bank2(mqtt, qsizetype(length));
    if (uint64_t(result.Images.Bank2.size()) != length) {
        result.Error = QStringLiteral("Bank 2 came out %1 bytes long instead of %2; no bank file was written.")
                           .arg(result.Images.Bank2.size())
                           .arg(length);
        result.Images = {};
        return result;
    }
    result.Images.Bank1 = Serialise_Bank1(bank1);
    Set_U32(result.Images.Bank1, Bank1_Checksum_Offset, Bank1_Checksum(result.Images.Bank1));
    if (records)
        *records = std::move(mqtt);
    return result;
}

Compile_Result Compile_Image(const Project_Files& files)
{
    Project_Sources sources;
    Compile_Result result;
    if (!Read_Project_Sources(files, sources, &result.Error))
        return result;
    return Compile_Image(std::move(sources));
}

} // namespace velota
