// Opening the topic editor on a full topic file (50 publish and 50 subscribe
// rows, each template 400 characters) against opening it on no file: the
// load, the grids and the first paint.
//   build-bench/bin/topic_editor_bench --benchmark_repetitions=15 --benchmark_report_aggregates_only=true

#include "state/run_state.h"
#include "common/xml_escape.h"
#include "topics/tfmqtt_set_topic.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace velota {
namespace {

// Pads the header with " x" until it has at least 398 characters, cuts it to exactly 398 and adds
// " }", so every template is 400 characters whatever the row number.
QString Template_Of(int row)
{
    QString t = QStringLiteral("{\"row\": %1, \"value\": \"$VALUE$\", \"time\": \"$TIME$\", \"desc\": \"$DESC$\"").arg(row);
    while (t.size() < 398)
        t += QStringLiteral(" x");
    return t.left(398) + QStringLiteral(" }");
}

// 50 publish and 50 subscribe rows; each row has two templates, with row numbers offset by 100,
// 200 and 300 so no two templates in the file are the same.
QByteArray Full_Topic_File()
{
    QByteArray out = "<MQTT_Set_Topic><MQTT_Publish>";
    for (int i = 1; i <= 50; ++i) {
        out += "<row Topic=\"plant/line/sensor/" + QByteArray::number(i) + "\" Retained=\"Y\" QoS=\"1\" IPAddress=\"192.168.0."
            + QByteArray::number(i) + "\" InputTemplate=\"";
        Append_Xml_Escaped(out, Template_Of(i), true);
        out += "\" Template=\"";
        Append_Xml_Escaped(out, Template_Of(i + 100), true);
        out += "\" Mnemonic=\"Sensor " + QByteArray::number(i) + "\"/>";
    }
    out += "</MQTT_Publish><MQTT_Subscribe>";
    for (int i = 1; i <= 50; ++i) {
        out += "<row Topic=\"plant/line/cmd/" + QByteArray::number(i) + "\" Retained=\"N\" QoS=\"2\" IPAddress=\"10.0.0."
            + QByteArray::number(i) + "\" Port=\"502\" EthType=\"UDP\" InputTemplate=\"";
        Append_Xml_Escaped(out, Template_Of(i + 200), true);
        out += "\" Template=\"";
        Append_Xml_Escaped(out, Template_Of(i + 300), true);
        out += "\" Mnemonic=\"Command " + QByteArray::number(i) + "\"/>";
    }
    return out + "</MQTT_Subscribe></MQTT_Set_Topic>";
}

// The file is written and the editor constructed once, before the loop, so neither is timed; each
// iteration shows the editor, renders it and hides it again.
void Open_Editor(benchmark::State& state, bool full)
{
    QTemporaryDir dir;
    Run_State run;
    run.Project_Path = dir.path();
    Set_Files(run);
    if (full) {
        QFile f(run.Files.Topic_File);
        const QByteArray bytes = Full_Topic_File();
        // A failed open or a short write aborts, so the full case never runs on a truncated file.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
    TFMQTT_Set_Topic editor(run);
    for (auto _ : state) {
        editor.show();
        // grab renders the widget into a pixmap, which makes it paint; hiding it afterwards lets
        // the next iteration show it again.
        benchmark::DoNotOptimize(editor.grab());
        editor.hide();
    }
}

void BM_Open_Full_File(benchmark::State& state) { Open_Editor(state, true); }
void BM_Open_No_File(benchmark::State& state) { Open_Editor(state, false); }

// Real time is reported, so time the process spends waiting, outside its own CPU use, counts too.
BENCHMARK(BM_Open_Full_File)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open_No_File)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace velota

int main(int argc, char** argv)
{
    // Offscreen lets the editor be shown and painted without a display; a QT_QPA_PLATFORM already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
