// Stand-in for the device maker's updater. It reads the job beside itself,
// checks the job and every file it names, shows and logs what a real update
// would do, and sends nothing over the network. Given a job file as its one
// argument (the update dialog's dry run), it checks that job instead and logs
// beside it under a name of its own, so it is never taken for an updater.

#include "common/paths.h"
#include "common/safe_save.h"
#include "project/project_layout.h"
#include "update/stand_in/job_check.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace velota;

namespace {

int Close_Delay_Ms()
{
    // Tests shorten the pause before the window closes itself.
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VELOTA_STAND_IN_CLOSE_MS", &ok);
    return ok && ms >= 0 ? ms : 4000;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool given_job = args.size() > 1;
    const QString job = given_job ? QFileInfo(args.at(1)).absoluteFilePath()
                                  : Join_Path(QCoreApplication::applicationDirPath(), Job_File_Name);
    const QString log = Join_Path(QFileInfo(job).absolutePath(), given_job ? Job_Checker_Log_File_Name : Updater_Log_File_Name);
    const Job_Check check = Check_Update_Job(job);
    const QStringList report = Job_Report(check);
    QString log_error;
    Save_File_Atomically(log, (report.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &log_error);

    QWidget window;
    window.setWindowTitle(given_job ? QStringLiteral("velota-job-check (dry run: checks the job, transfers nothing)")
                                    : QStringLiteral("Ethernet_Update (stand-in: checks the job, transfers nothing)"));
    auto* layout = new QVBoxLayout(&window);
    auto* notice = new QLabel(QStringLiteral("This stand-in updater only checks the job file and the files it "
                                             "names.\nNothing is transferred and nothing is sent to the device."));
    layout->addWidget(notice);
    layout->addWidget(new QLabel(QStringLiteral("Device address: ") + check.device_address));
    for (const QString& problem : check.job_problems)
        layout->addWidget(new QLabel(QStringLiteral("Job error: ") + problem));

    auto* table = new QTableWidget(int(check.operations.size()), 4);
    table->setHorizontalHeaderLabels({QStringLiteral("Operation"), QStringLiteral("Target"),
        QStringLiteral("Check progress"), QStringLiteral("Result")});
    table->horizontalHeader()->setStretchLastSection(true);
    QVector<QProgressBar*> bars;
    for (int row = 0; row < check.operations.size(); ++row) {
        const Operation_Check& op = check.operations[row];
        table->setItem(row, 0, new QTableWidgetItem(op.kind + QStringLiteral(" (") + op.file + QLatin1Char(')')));
        table->setItem(row, 1, new QTableWidgetItem(op.target));
        auto* bar = new QProgressBar;
        bar->setRange(0, 100);
        bar->setValue(0);
        table->setCellWidget(row, 2, bar);
        bars << bar;
        table->setItem(row, 3, new QTableWidgetItem(QString()));
    }
    layout->addWidget(table);
    auto* status = new QLabel(log_error.isEmpty() ? QString() : log_error);
    layout->addWidget(status);
    window.resize(820, 320);
    window.show();

    // The progress only paces the listing; the checks are already done.
    int row = 0;
    int percent = 0;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (row < bars.size()) {
            percent += 20;
            bars[row]->setValue(percent);
            if (percent < 100)
                return;
            const Operation_Check& op = check.operations[row];
            table->item(row, 3)->setText(op.Valid() ? QStringLiteral("valid (not transferred)")
                                                    : QStringLiteral("INVALID: ") + op.problems.join(QStringLiteral("; ")));
            ++row;
            percent = 0;
            return;
        }
        step.stop();
        const int delay = Close_Delay_Ms();
        status->setText(report.last() + QStringLiteral(" Closing in %1 s.").arg((delay + 999) / 1000));
        QTimer::singleShot(delay, &app, &QCoreApplication::quit);
    });
    step.start(60);
    app.exec();
    return check.All_Valid() ? 0 : 1;
}
