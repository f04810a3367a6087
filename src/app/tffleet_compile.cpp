/*
 * Compiles every project of the workspace in one run. Start copies the project list and Workers
 * into a QThread, which runs Compile_Fleet with the shared atomic cancel flag. Progress and the
 * end of the run reach the dialog through queued signals. Finished joins and deletes the thread,
 * then shows the rows and the summary. worker_ being non-null is what Running() means, and it
 * gates Reload, Start and Cancel. Cancel, Escape and the close button all stop a run rather than
 * closing during it, and the destructor cancels and waits.
 */
#include "app/tffleet_compile.h"
#include "state/dialog_frame.h"

#include "app/fleet_window_rules.h"
#include "common/keyboard_access.h"
#include "common/paths.h"
#include "lang/message_table.h"
#include "project/project_names.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace velota {

TFFleet_Compile::TFFleet_Compile(const QString& projects_dir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Grid_Result(new QTableWidget(this))
    , Progress(new QProgressBar(this))
    , L_Status(new QLabel(this))
    , Btn_Start(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
    , projects_dir_(projects_dir)
{
    setObjectName(QStringLiteral("TFFleet_Compile"));
    setModal(true);
    Grid_Result->setObjectName(QStringLiteral("Grid_Result"));
    Progress->setObjectName(QStringLiteral("Progress"));
    L_Status->setObjectName(QStringLiteral("L_Status"));
    Btn_Start->setObjectName(QStringLiteral("Btn_Start"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Grid_Result->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Result->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Result->verticalHeader()->hide();
    Grid_Result->horizontalHeader()->setStretchLastSection(true);
    Grid_Result->setTabKeyNavigation(false);
    L_Status->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Progress, 1);
    buttons->addWidget(Btn_Start);
    buttons->addWidget(Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid_Result, 1);
    layout->addWidget(L_Status);
    layout->addLayout(buttons);
    setTabOrder(Grid_Result, Btn_Start);
    setTabOrder(Btn_Start, Btn_Cancel);
    Btn_Start->setDefault(true);
    Enter_Presses_When_Focused(Btn_Start);
    Enter_Presses_When_Focused(Btn_Cancel);

    connect(Btn_Start, &QPushButton::clicked, this, &TFFleet_Compile::Start);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFFleet_Compile::Cancel);
    // Queued explicitly because the worker thread emits; setValue then runs on the dialog's
    // thread.
    connect(this, &TFFleet_Compile::Progressed, Progress, &QProgressBar::setValue, Qt::QueuedConnection);
    // Queued, so Finished runs on the dialog's thread after the thread body has emitted its last
    // signal.
    connect(this, &TFFleet_Compile::Run_Finished, this, &TFFleet_Compile::Finished, Qt::QueuedConnection);

    setWindowTitle(Msg(Msg_Fleet_Compile_All));
    Btn_Start->setText(Msg(Msg_Fleet_Start));
    Btn_Cancel->setText(Msg(Msg_Window_Cancel));
    Grid_Result->setColumnCount(4);
    Grid_Result->setHorizontalHeaderLabels(Fleet_Compile_Header());
    Name_Controls(this);
    resize(760, 460);
    Keep_On_Screen(this);
    Reload();
}

TFFleet_Compile::~TFFleet_Compile()
{
    // The worker writes into this window: it must end first.
    if (worker_) {
        // Sets the flag, then blocks until Compile_Fleet returns, so the worker never writes into
        // a destroyed window.
        cancel_ = true;
        worker_->wait();
        delete worker_;
    }
}

void TFFleet_Compile::Reload()
{
    // rows_ may be written by a running worker, so a reload during a run does nothing.
    if (Running())
        return;
    Projects.clear();
    for (const QString& name : Load_Existing_Configuration(projects_dir_))
        Projects.append({Join_Path(projects_dir_, name), name});
    rows_.clear();
    Show_Projects();
    L_Status->clear();
    Progress->setValue(0);
    Enable();
}

void TFFleet_Compile::Show_Projects()
{
    Grid_Result->setRowCount(int(Projects.size()));
    // Rows are matched to projects by name, and a later matching row wins. A project with no row
    // shows its name and three blank cells.
    for (int r = 0; r < Projects.size(); ++r) {
        QStringList cells {Projects[r].Name, QString(), QString(), QString()};
        for (const Fleet_Compile_Row& row : rows_) {
            if (row.Project == Projects[r].Name)
                cells = Fleet_Compile_Cells(row);
        }
        for (int c = 0; c < cells.size(); ++c)
            Grid_Result->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    Grid_Result->resizeColumnToContents(0);
    Grid_Result->resizeColumnToContents(2);
}

void TFFleet_Compile::Enable()
{
    Btn_Start->setEnabled(Compile_Start_Enabled(int(Projects.size()), Running()));
}

void TFFleet_Compile::Start()
{
    // The same rule as the button, so a direct call during a run or with no projects does nothing.
    if (!Compile_Start_Enabled(int(Projects.size()), Running()))
        return;
    cancel_ = false;
    rows_.clear();
    Show_Projects();
    L_Status->clear();
    Progress->setRange(0, int(Projects.size()));
    Progress->setValue(0);
    // Copies taken here, so changing Projects or Workers mid-run does not affect the run.
    const QList<Fleet_Project> projects = Projects;
    const int workers = Workers;
    worker_ = QThread::create([this, projects, workers] {
        // rows_ is assigned only once Compile_Fleet returns. The progress callback emits from the
        // worker thread.
        rows_ = Compile_Fleet(projects, cancel_, [this](int done) { emit Progressed(done); }, workers);
        emit Run_Finished();
    });
    // worker_ is already set here, so Running() is true and Start is disabled.
    Enable();
    worker_->start();
}

void TFFleet_Compile::Finished()
{
    // Run_Finished is emitted just before the thread body ends. Waiting lets the thread finish
    // before it is deleted and before rows_ is read.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    Show_Projects();
    L_Status->setText(Compile_Summary(rows_, int(Projects.size())));
    Enable();
}

void TFFleet_Compile::Cancel()
{
    if (Running()) {
        // During a run this only raises the flag; the window stays open until Finished.
        cancel_ = true;
        return;
    }
    // Calls QDialog::reject directly; this->reject would call Cancel again without end.
    QDialog::reject();
}

void TFFleet_Compile::reject()
{
    // Escape and the title bar's close act as Cancel: a run is stopped, not left behind.
    Cancel();
}

} // namespace velota
