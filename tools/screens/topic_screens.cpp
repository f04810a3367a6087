// Saves pictures of the topic editor's two pages and of the template editor:
//   topic_screens OUTPUT_DIR     (QT_QPA_PLATFORM=offscreen works)

#include "save_picture.h"
#include "state/run_state.h"
#include "topics/tfmqtt_set_topic.h"
#include "topics/tftopictemplate.h"
#include "topics/topic_grid_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace velota;

namespace {

// Writes a topic file with five publish rows and three subscribe rows into a temporary project. It
// then opens the topic editor on that project and saves three pictures: the publish page with a
// cell selected, the subscribe page, and the template editor holding a sample template. The steps
// run in a set order. Project_Path is set first, then Set_Files fills state.Files, the XML is
// written at state.Files.Topic_File, and only after that is TFMQTT_Set_Topic built from the state.
// Any failed save stops the run with exit code 1.
const char* const Topics = R"(<MQTT_Set_Topic><MQTT_Publish>
<row Topic="plant/line7/temperature" Retained="N" QoS="0" IPAddress="192.168.2.20" InputTemplate="#0;$VALUE$" Template="{&quot;v&quot;: $VALUE$, &quot;t&quot;: &quot;$TIME$&quot;}" Mnemonic="Sensor temperature"/>
<row Topic="plant/line7/pressure" Retained="Y" QoS="1" IPAddress="192.168.2.21" InputTemplate="#1;$VALUE$" Template="{&quot;v&quot;: $VALUE$, &quot;t&quot;: &quot;$TIME$&quot;}" Mnemonic="Sensor pressure"/>
<row Topic="plant/line7/flow" Retained="N" QoS="2" IPAddress="192.168.2.22" InputTemplate="#2;$VALUE$" Template="{&quot;v&quot;: $VALUE$, &quot;t&quot;: &quot;$TIME$&quot;}" Mnemonic="Sensor flow"/>
<row Topic="plant/line7/level" Retained="Y" QoS="0" IPAddress="192.168.2.23" InputTemplate="#3;$VALUE$" Template="{&quot;v&quot;: $VALUE$, &quot;t&quot;: &quot;$TIME$&quot;}" Mnemonic="Sensor level"/>
<row Topic="plant/line7/valve/state" Retained="N" QoS="1" IPAddress="192.168.2.24" InputTemplate="#4;$VALUE$" Template="{&quot;v&quot;: $VALUE$, &quot;t&quot;: &quot;$TIME$&quot;, &quot;desc&quot;: &quot;$DESC$&quot;, &quot;device&quot;: &quot;line7&quot;, &quot;unit&quot;: &quot;bar&quot;}" Mnemonic="Sensor valve/state"/>
</MQTT_Publish><MQTT_Subscribe>
<row Topic="plant/line7/cmd/1" Retained="N" QoS="1" IPAddress="192.168.2.40" Port="5000" EthType="TCP" InputTemplate="$VALUE$" Template="SET 0 $VALUE$" Mnemonic="Command 1"/>
<row Topic="plant/line7/cmd/2" Retained="N" QoS="1" IPAddress="192.168.2.41" Port="5001" EthType="UDP" InputTemplate="$VALUE$" Template="SET 1 $VALUE$" Mnemonic="Command 2"/>
<row Topic="plant/line7/cmd/3" Retained="N" QoS="1" IPAddress="192.168.2.42" Port="5002" EthType="TCP" InputTemplate="$VALUE$" Template="SET 2 $VALUE$" Mnemonic="Command 3"/>
</MQTT_Subscribe></MQTT_Set_Topic>
)";

// This is the text shown in the template editor. It uses the same three placeholders, $VALUE$,
// $TIME$ and $DESC$, as the longest publish template above.
const char* const Template_Text = "{\n  \"device\": \"line7\",\n  \"value\": $VALUE$,\n  \"time\": \"$TIME$\",\n"
                                  "  \"desc\": \"$DESC$\"\n}";

// Joins the file name to the output folder and saves the window there. It returns false when the
// PNG cannot be written, and main turns that into exit code 1.
bool Save(QWidget* window, const QDir& out, const char* file)
{
    return Save_Picture(window, out.filePath(QLatin1String(file)));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: topic_screens OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // QTemporaryDir removes the project folder and the topic file inside it when main returns.
    QTemporaryDir project;
    Run_State state;
    state.Project_Path = project.path();
    Set_Files(state);
    QFile file(state.Files.Topic_File);
    // The run ends with 1 if opening, writing or flushing fails, so no editor is ever built on a
    // missing or partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(Topics) < 0 || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(state.Files.Topic_File));
        return 1;
    }
    // The file is closed before the editor is built on the same path.
    file.close();

    TFMQTT_Set_Topic editor(state);
    editor.show();
    Topic_Grid_View* pub = editor.ACG_Pub;
    // Selects row 1, column 10 of the publish grid, so the first picture shows a current cell on
    // the pressure row.
    pub->setCurrentIndex(pub->model()->index(1, 10));
    if (!Save(&editor, out, "topic_editor_publish.png"))
        return 1;
    // Finds the tab widget by its object name PC_Topics and switches it to the page holding
    // ACG_Sub before the second save.
    editor.findChild<QTabWidget*>(QStringLiteral("PC_Topics"))->setCurrentWidget(editor.ACG_Sub);
    if (!Save(&editor, out, "topic_editor_subscribe.png"))
        return 1;

    // The template editor is a member of the topic editor. It is filled and shown only after both
    // pages have been saved.
    TFTopicTemplate* templates = editor.Template_Editor;
    templates->TopicTemplate = true;
    templates->RE_TopicTemplate->setPlainText(QString::fromLatin1(Template_Text));
    templates->show();
    return Save(templates, out, "template_editor.png") ? 0 : 1;
}
