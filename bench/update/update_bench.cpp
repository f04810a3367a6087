// From the press of Execute to the start of the updater, against the loopback
// address: with the reachability check, and the same path without it as the
// baseline. Each is run 20 times; compare the medians. The launch is timed to
// the moment the updater process exists (a wait limit of 0), so the updater's
// own run and the 10 ms exit polls are not part of the figure.

#include "state/run_state.h"
#include "common/paths.h"
#include "update/icmp_echo_client.h"
#include "update/reachability.h"
#include "update/start_program.h"
#include "update/update_job.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velota;

namespace {

struct Workspace {
    QTemporaryDir dir;
    Run_State state;
    Workspace()
    {
        Set_Workspace(state, dir.path());
        state.Project_Path = state.Projects_Dir + QStringLiteral("/Bench");
        const QString updater = Join_Path(dir.path(), Updater_Name);
        QFile::copy(QStringLiteral("/bin/true"), updater);
        QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    }
};

bool Job_And_Launch(const Run_State& state)
{
    QString error;
    if (!Compile_XML_Parameter_New_Boot(state, QStringLiteral("127.0.0.1"), 0, true, &error))
        return false;
    return Start_Program(Join_Path(state.Exe_Dir, Updater_Name), QString(), false, 0).started;
}

void BM_Execute_With_Check(benchmark::State& bench)
{
    Workspace ws;
    for (auto _ : bench) {
        Icmp_Echo_Client client;
        Ping_Check check;
        if (!check.Send_Ping(client, QStringLiteral("127.0.0.1"), Real_Ping_Environment())) {
            bench.SkipWithError("no answer from 127.0.0.1 (no ICMP socket?)");
            return;
        }
        if (!Job_And_Launch(ws.state)) {
            bench.SkipWithError("job or launch failed");
            return;
        }
    }
}

void BM_Execute_Without_Check(benchmark::State& bench)
{
    Workspace ws;
    for (auto _ : bench) {
        if (!Job_And_Launch(ws.state)) {
            bench.SkipWithError("job or launch failed");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_Execute_Without_Check)->Iterations(1)->Repetitions(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Execute_With_Check)->Iterations(1)->Repetitions(20)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the check handles events while it waits
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
