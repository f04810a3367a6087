// Saves a picture of the topic import preview for the README:
//   topic_screens OUTPUT_DIR     (QT_QPA_PLATFORM=offscreen works)

#include "save_picture.h"
#include "topics/tftopicimport.h"
#include "topics/topic_csv.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdio>

using namespace velota;

// Builds a six-row publish table in memory and a semicolon-separated sheet that differs from it,
// asks Plan_Topic_Import for the plan that would bring the table in line with the sheet, shows
// that plan in the TFTopicImport preview and saves the window as topic_import_preview.png in the
// folder named on the command line. It exits with 2 on a wrong argument count and with 1 if the
// picture cannot be written.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication is built before argc is checked, so Qt's own options, such as -platform, are
    // already taken out of argv and argc when the count is tested.
    if (argc != 2) {
        std::fprintf(stderr, "usage: topic_screens OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    // The table as the editor holds it, and the sheet the installer saved:
    // one address changed, one row added, one typed wrong, one left out.
    Text_Grid current = Empty_Topic_Grid(Topic_Grid_Kind::Publish);
    const char* const rows[][3] = {{"plant/line7/temperature", "192.168.2.40", "Oven temperature"},
        {"plant/line7/pressure", "192.168.2.41", "Press pressure"}, {"plant/line7/speed", "192.168.2.42", "Belt speed"},
        {"plant/line7/alarm", "192.168.2.43", "Alarm word"}, {"plant/line7/counter", "192.168.2.44", "Piece counter"},
        {"plant/line7/old", "192.168.2.45", "No longer used"}};
    // This relies on Empty_Topic_Grid giving at least six rows of at least 16 columns, because the
    // fifteen fields go into columns 1 to 15 and column 0 is left as the empty grid made it.
    for (int r = 0; r < 6; ++r) {
        // Topic goes to column 1, the address to column 7, $VALUE$ to column 10 and the mnemonic
        // to column 15.
        const QStringList fields = {rows[r][0], "N", "1", "", "", "", rows[r][1], "N", "", "$VALUE$", "N", "N", "N", "", rows[r][2]};
        for (int c = 0; c < fields.size(); ++c)
            current.Rows[r][c + 1] = fields[c];
    }
    // Against the table, pressure moves from .41 to .51, energy and humidity are new, old is
    // absent, and temperature, speed, alarm and counter match.
    const QByteArray sheet = "Topic;Retained;QoS;IPAddress;Template;Mnemonic\r\n"
                             "plant/line7/temperature;N;1;192.168.2.40;$VALUE$;Oven temperature\r\n"
                             "plant/line7/pressure;N;1;192.168.2.51;$VALUE$;Press pressure\r\n"
                             "plant/line7/speed;N;1;192.168.2.42;$VALUE$;Belt speed\r\n"
                             "plant/line7/alarm;N;1;192.168.2.43;$VALUE$;Alarm word\r\n"
                             "plant/line7/counter;N;1;192.168.2.44;$VALUE$;Piece counter\r\n"
                             "plant/line7/energy;N;1;192.168.2.46;$VALUE$;Energy meter\r\n"
                             "plant/line7/humidity;N;1;192.168.2.47;\"{\"\"rh\"\": $VALUE}\";Humidity\r\n";
    const QString file = QStringLiteral("C:/Line7/MQTT_Publish.csv");
    const Import_Plan plan = Plan_Topic_Import(Topic_Grid_Kind::Publish, sheet, file, current);

    TFTopicImport preview;
    preview.Show_Plan(plan, file);
    // A fixed size gives the picture the same dimensions on every run.
    preview.resize(820, 340);
    preview.show();
    return Save_Picture(&preview, out.filePath(QStringLiteral("topic_import_preview.png"))) ? 0 : 1;
}
