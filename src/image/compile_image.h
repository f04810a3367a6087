#pragma once
// The compile as a whole: project files in, the two bank images out.
//
//   read ParGen.xml      -> Compile_General_Parameters  (compile_general.h)
//   read the topic file  -> Compile_Topic_Tables        (compile_topics.h)
//   assign places        -> Assign_Places               (bank2_layout.h)
//   serialise            -> Serialise_Bank2, Serialise_Bank1 + checksum
//   write both files     -> Write_Bank_Files            (bank_files.h)

#include "project/project_layout.h"
#include "state/run_state.h"
#include "image/bank1_record.h"
#include "image/mqtt_record.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <pugixml.hpp>

namespace velota {

struct Bank_Images {
    QByteArray Bank1; // always 2048 bytes
    QByteArray Bank2; // 213 to 524,288 bytes
};

struct Compile_Result {
    Bank_Images Images;
    QString Error; // empty on success; names the file and, for a row, table and row
    bool Ok() const { return Error.isEmpty(); }
};

// The two project files as bytes; nullopt stands for a file that does not
// exist. The names are used in error texts.
struct Project_Sources {
    std::optional<QByteArray> ParGen;
    QString ParGen_Name = ParGen_File_Name;
    std::optional<QByteArray> Topics;
    QString Topic_Name = Topic_File_Name;
};

// Reads both files from disk: a missing file is not an error; a folder, FIFO,
// device or a file larger than Max_Project_File_Size (common/xml_file.h) is,
// and is refused before anything is read or allocated.
bool Read_Project_Sources(const Project_Files& files, Project_Sources& sources, QString* error);

// Resets both records to their defaults and fills them from the sources,
// before any place in bank 2 is assigned. Fails on a malformed file or a bad
// topic row.
bool Fill_Records(Project_Sources sources, TBank1_Record& bank1, TMQTT& mqtt, QString* error);

// Fill_Records, then every place in bank 2 assigned. Fails on a malformed file, a bad topic row
// or a bank 2 that would not fit.
// The sources are taken by value: the files are parsed inside their bytes,
// so a caller that moves them in saves a copy.
bool Compile_Records(Project_Sources sources, TBank1_Record& bank1, TMQTT& mqtt, QString* error,
    uint64_t* bank2_length = nullptr);

// With records given, the bank-2 record the image was serialised from is
// handed back too, so a caller can compare content without decoding bytes.
Compile_Result Compile_Image(Project_Sources sources, TMQTT* records = nullptr);
Compile_Result Compile_Image(const Project_Files& files);

// One project file read and parsed once, for a caller that judges and
// compiles the same project: the check's readers and the compile work on the
// same document. The two errors are kept apart because the compile reports
// both files' read errors before either file's parse error.
struct Project_Document {
    QString Name;         // the path, as error texts name it
    bool Exists = false;  // false: nothing at the path, which is no error
    QString Read_Error;   // not a regular file, too large or unreadable
    QString Parse_Error;  // not well-formed XML
    pugi::xml_document Doc; // ParGen.xml keeps blank texts, the topic file drops them, as the compile reads them
    bool Parsed() const { return Exists && Read_Error.isEmpty() && Parse_Error.isEmpty(); }
};

struct Project_Documents {
    Project_Document ParGen;
    Project_Document Topics;
};

// Reads and parses both files; never fails as a whole, each file keeps its own error.
void Read_Project_Documents(const Project_Files& files, Project_Documents& documents);

// Fill_Records on documents already parsed, with the same errors in the same
// order as Read_Project_Sources followed by Fill_Records.
bool Fill_Records(const Project_Documents& documents, TBank1_Record& bank1, TMQTT& mqtt, QString* error);

// The compile's last steps on records that Fill_Records filled and
// Assign_Places laid out (length is what it gave): refuses a bank 2 that does
// not fit, then serialises both banks.
Compile_Result Compile_Laid_Out(TBank1_Record bank1, const TMQTT& mqtt, uint64_t length);

} // namespace velota
