/*
 * Turns the two project files into the two bank images. Raw bytes, or documents already read and
 * parsed, fill a bank-1 record and an MQTT record through the general and topic compiles, starting
 * from defaults. Assign_Places then lays out bank 2, which must fit before both banks are
 * serialised and bank 1 gets its checksum. A missing file is not an error and leaves its part at
 * the defaults. Every failure hands back a single text through an error pointer that may be null.
 */
#include "image/compile_image.h"

#include "common/read_file.h"
#include "common/xml_file.h"
#include "image/bank2_layout.h"
#include "image/byte_writer.h"
#include "image/compile_general.h"
#include "image/compile_topics.h"

namespace velota {
namespace {

// Reset first so an earlier content never survives; Missing returns true with bytes left empty.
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

// Parses inside the caller's buffer, so bytes must stay alive while doc is in use.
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

// Names are set before reading so error texts have them; the && reads the topic file only after
// ParGen read cleanly.
bool Read_Project_Sources(const Project_Files& files, Project_Sources& sources, QString* error)
{
    sources.ParGen_Name = files.ParGen_File;
    sources.Topic_Name = files.Topic_File;
    return Read_Optional_File(files.ParGen_File, sources.ParGen, error)
        && Read_Optional_File(files.Topic_File, sources.Topics, error);
}

namespace {

// The general compile's refusal names no file, so this prefixes it as "name: text"; no notes are
// collected.
bool Fill_General(const pugi::xml_document& doc, const QString& name, TBank1_Record& bank1, TMQTT& mqtt, QString* error)
{
    QString refused;
    if (Compile_General_Parameters(Element_Texts(Document_Root(doc)), bank1, mqtt, &refused))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(name, refused);
    return false;
}

// A length equal to Bank2_Max_Size still fits.
bool Fits_Bank2(uint64_t length, QString* error)
{
    if (length <= uint64_t(Bank2_Max_Size))
        return true;
    if (error)
        *error = QStringLiteral("The MQTT configuration needs %1 bytes, more than the %2 bytes of bank 2. "
                                "Shorten the certificates, templates or topics.")
                     .arg(length)
                     .arg(Bank2_Max_Size);
    return false;
}

bool Failed_With(const QString& reason, QString* error)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

// ParGen is compiled in full before the topic file is parsed, so a ParGen error wins over a
// malformed topic file.
bool Fill_Records(Project_Sources sources, TBank1_Record& bank1, TMQTT& mqtt, QString* error)
{
    bank1 = TBank1_Record{};
    mqtt = TMQTT{};
    if (sources.ParGen) {
        pugi::xml_document doc;
        if (!Parse(*sources.ParGen, sources.ParGen_Name, doc, Blank_Texts::Keep, error))
            return false;
        if (!Fill_General(doc, sources.ParGen_Name, bank1, mqtt, error))
            return false;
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

void Read_Project_Documents(const Project_Files& files, Project_Documents& documents)
{
    // Every field is cleared first so a reused Project_Documents keeps nothing from an earlier
    // read; a read error or missing file leaves Exists false.
    const auto read = [](const QString& path, Blank_Texts blanks, Project_Document& document) {
        document.Name = path;
        document.Exists = false;
        document.Read_Error.clear();
        document.Parse_Error.clear();
        document.Doc.reset();
        std::optional<QByteArray> bytes;
        if (!Read_Optional_File(path, bytes, &document.Read_Error) || !bytes)
            return;
        document.Exists = true;
        // Parsed from a copy, as the editors' readers parse, so an error
        // names the line of the file as it is.
        const Xml_Load_Result loaded = Load_Xml_Bytes(*bytes, path, document.Doc, blanks);
        // A parse error leaves Exists true, so Fill_Records reports it instead of treating the
        // file as absent.
        if (loaded.status != Xml_Status::Loaded)
            document.Parse_Error = loaded.error;
    };
    read(files.ParGen_File, Blank_Texts::Keep, documents.ParGen);
    read(files.Topic_File, Blank_Texts::Drop, documents.Topics);
}

bool Fill_Records(const Project_Documents& documents, TBank1_Record& bank1, TMQTT& mqtt, QString* error)
{
    bank1 = TBank1_Record{};
    mqtt = TMQTT{};
    const Project_Document& pargen = documents.ParGen;
    const Project_Document& topics = documents.Topics;
    // Both read errors come before either parse error, as in the byte path, where both files are
    // read before parsing.
    if (!pargen.Read_Error.isEmpty())
        return Failed_With(pargen.Read_Error, error);
    if (!topics.Read_Error.isEmpty())
        return Failed_With(topics.Read_Error, error);
    if (pargen.Exists) {
        if (!pargen.Parse_Error.isEmpty())
            return Failed_With(pargen.Parse_Error, error);
        if (!Fill_General(pargen.Doc, pargen.Name, bank1, mqtt, error))
            return false;
    }
    if (topics.Exists) {
        if (!topics.Parse_Error.isEmpty())
            return Failed_With(topics.Parse_Error, error);
        if (!Compile_Topic_Tables(Document_Root(topics.Doc), topics.Name, mqtt, error))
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
    if (!Fits_Bank2(length, error))
        return false;
    // Set only after the fit check; on failure bank1 keeps the value Fill_Records left.
    bank1.Bank2_Base = Bank2_Device_Address;
    if (bank2_length)
        *bank2_length = length;
    return true;
}

// bank1 is a copy, so setting Bank2_Base here leaves the caller's record unchanged.
Compile_Result Compile_Laid_Out(TBank1_Record bank1, const TMQTT& mqtt, uint64_t length)
{
    Compile_Result result;
    if (!Fits_Bank2(length, &result.Error))
        return result;
    bank1.Bank2_Base = Bank2_Device_Address;
    result.Images.Bank2 = Serialise_Bank2(mqtt, qsizetype(length));
    // The serialised size must equal what Assign_Places gave; on mismatch both images are cleared
    // so no partial bank leaves.
    if (uint64_t(result.Images.Bank2.size()) != length) {
        result.Error = QStringLiteral("Bank 2 came out %1 bytes long instead of %2; no bank file was written.")
                           .arg(result.Images.Bank2.size())
                           .arg(length);
        result.Images = {};
        return result;
    }
    // Bank 1 is serialised only once bank 2 has passed, and its checksum is written into the
    // finished bytes.
    result.Images.Bank1 = Serialise_Bank1(bank1);
    Set_U32(result.Images.Bank1, Bank1_Checksum_Offset, Bank1_Checksum(result.Images.Bank1));
    return result;
}

Compile_Result Compile_Image(Project_Sources sources, TMQTT* records)
{
    Compile_Result result;
    TBank1_Record bank1;
    TMQTT mqtt;
    if (!Fill_Records(std::move(sources), bank1, mqtt, &result.Error)) {
        // Ok() only tests for an empty Error, so a failure without text would pass as success; the
        // fallback text prevents that.
        if (result.Error.isEmpty())
            result.Error = QStringLiteral("The compile failed.");
        return result;
    }
    const uint64_t length = Assign_Places(mqtt);
    result = Compile_Laid_Out(std::move(bank1), mqtt, length);
    // The record is moved out only on success; otherwise records is left untouched.
    if (records && result.Ok())
        *records = std::move(mqtt);
    return result;
}

Compile_Result Compile_Image(const Project_Files& files)
{
    Project_Sources sources;
    Compile_Result result;
    // A read failure returns an empty result holding only the error.
    if (!Read_Project_Sources(files, sources, &result.Error))
        return result;
    return Compile_Image(std::move(sources));
}

} // namespace velota
