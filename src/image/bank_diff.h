#pragma once
// What two images would set differently on a device, by parameter key and by
// topic table, row and column. Both sides are read through the bank decoder,
// so only what reaches the device can differ, and a project compares equal
// to the banks its compile wrote.

#include "image/compile_image.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velota {

// One value of a decoded image: its name, the value as `dump` shows it
// (texts quoted and escaped) and whether it may only be said to have changed.
struct Image_Field {
    QString Name;
    QString Value;
    bool Secret = false;
};

// A decoded image by name: the parameters in the editor's order, the topic
// rows in table order, each row's cells in the table's column order.
struct Image_Content {
    QList<Image_Field> Parameters;
    QList<QList<Image_Field>> Publish;
    QList<QList<Image_Field>> Subscribe;
};

// Decodes both banks; false with the decoder's first problem when either is
// not an image the compile could have written.
bool Read_Image_Content(const Bank_Images& images, Image_Content& content, QString* error);

struct Image_Change {
    enum class Kind { Changed, Secret_Changed, Row_Added, Row_Removed };
    Kind What = Kind::Changed;
    QString Where; // "parameter MQTT_Server_URL", "publish row 3 QoS", "subscribe row 2"
    QString Old;   // empty for a secret and for an added row
    QString New;   // empty for a secret and for a removed row
};

// Every difference from old_content to new_content, parameters first, then
// the publish table and the subscribe table; rows are matched by position.
QList<Image_Change> Compare_Images(const Image_Content& old_content, const Image_Content& new_content);

// "parameter MQTT_Server_URL: "a" -> "b"", "parameter MQTT_Password: changed",
// "publish row 4 added: "topic"" and so on, one line per change.
QString Change_Line(const Image_Change& change);

// What one side of a diff stands for: the images, and the record bank 2
// was serialised from when the side is a project compiled here.
struct Diff_Side {
    Bank_Images Images;
    std::optional<TMQTT> Records;
};

// The side a folder stands for: the bank pair it holds (bank1.bin and
// bank2.bin directly inside), or else the compile of the project it is, in
// memory. False with the reason as for Images_Of_Folder.
bool Side_Of_Folder(const QString& folder, Diff_Side& side, QString* error);

// `velota-cli diff`: the changes from the first folder to the second, as
// Compare_Images of both sides' Read_Image_Content gives them. Two compiled
// projects are compared without decoding the topic rows their records say
// are equal. False with the reason and the index of the side that could not
// be read.
bool Diff_Folders(const QString (&folders)[2], QList<Image_Change>& changes, int& failed, QString* error);

// The images a folder stands for: the bank pair it holds (bank1.bin and
// bank2.bin directly inside), or else the compile of the project it is. False
// with the reason when it is no folder, a bank cannot be read or the project
// does not compile.
bool Images_Of_Folder(const QString& folder, Bank_Images& images, QString* error);

// Reads a bank pair from two files, each size-checked and regular only.
bool Read_Bank_Pair(const QString& bank1_path, const QString& bank2_path, Bank_Images& images, QString* error);

} // namespace velota
