/*
 * A modal dialog that lists a project's rows and, on Start, listens on the project's broker for a
 * chosen number of seconds on a worker thread. Load and Start both call Prepare_Verify on the
 * folder. Start copies the setup into running_, and the thread runs Run_Verify on that copy with
 * the shared cancel flag. Its Run_Finished signal is queued back to Finished, which joins the
 * thread and shows the result. A one-second timer advances the progress bar meanwhile. While
 * worker_ is set, Running() is true, and Enable keeps Start and the seconds box off.
 */
#include "app/tfverify.h"
#include "state/dialog_frame.h"

#include "app/fleet_window_rules.h"
#include "common/keyboard_access.h"
#include "fleet/fleet_messages.h"
#include "lang/message_table.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace velota {

TFVerify::TFVerify(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , SE_Seconds(new QSpinBox(this))
    , Grid_Rows(new QTableWidget(this))
    , Progress(new QProgressBar(this))
    , L_Status(new QLabel(this))
    , Btn_Start(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
    , tick_(new QTimer(this))
{
    setObjectName(QStringLiteral("TFVerify"));
    setModal(true);
    SE_Seconds->setObjectName(QStringLiteral("SE_Seconds"));
    Grid_Rows->setObjectName(QStringLiteral("Grid_Rows"));
    Progress->setObjectName(QStringLiteral("Progress"));
    L_Status->setObjectName(QStringLiteral("L_Status"));
    Btn_Start->setObjectName(QStringLiteral("Btn_Start"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    SE_Seconds->setRange(Verify_Min_Seconds, Verify_Max_Seconds);
    SE_Seconds->setValue(Verify_Window_Default_Seconds);
    Grid_Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Rows->verticalHeader()->hide();
    Grid_Rows->horizontalHeader()->setStretchLastSection(true);
    // Without this, Tab would move between cells and never leave the grid, which would break the
    // tab order set below.
    Grid_Rows->setTabKeyNavigation(false);
    L_Status->setWordWrap(true);
    L_Status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* seconds_caption = new QLabel(Msg(Msg_Verify_Seconds_Caption), this);
    seconds_caption->setObjectName(QStringLiteral("L_Seconds"));
    // The caption's mnemonic then moves focus to the seconds box.
    seconds_caption->setBuddy(SE_Seconds);
    auto* top = new QHBoxLayout;
    top->addWidget(seconds_caption);
    top->addWidget(SE_Seconds);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Progress, 1);
    buttons->addWidget(Btn_Start);
    buttons->addWidget(Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Grid_Rows, 1);
    layout->addWidget(L_Status);
    layout->addLayout(buttons);
    setTabOrder(SE_Seconds, Grid_Rows);
    setTabOrder(Grid_Rows, Btn_Start);
    setTabOrder(Btn_Start, Btn_Cancel);
    Btn_Start->setDefault(true);
    Enter_Presses_When_Focused(Btn_Start);
    Enter_Presses_When_Focused(Btn_Cancel);

    tick_->setInterval(1000);
    // Start sets the bar's range to the chosen seconds, so one step per tick fills it over the
    // listening time.
    connect(tick_, &QTimer::timeout, this, [this] { Progress->setValue(Progress->value() + 1); });
    connect(Btn_Start, &QPushButton::clicked, this, &TFVerify::Start);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFVerify::Cancel);
    // Run_Finished is emitted on the worker thread. Queuing it makes Finished run on this object's
    // thread, where the widgets may be touched.
    connect(this, &TFVerify::Run_Finished, this, &TFVerify::Finished, Qt::QueuedConnection);

    setWindowTitle(Msg(Msg_Verify_On_Broker));
    Btn_Start->setText(Msg(Msg_Fleet_Start));
    Btn_Cancel->setText(Msg(Msg_Window_Cancel));
    // Five columns, one for each header label from Verify_Header.
    Grid_Rows->setColumnCount(5);
    Grid_Rows->setHorizontalHeaderLabels(Verify_Header());
    Name_Controls(this);
    resize(860, 440);
    Keep_On_Screen(this);
}

TFVerify::~TFVerify()
{
    // The worker's lambda reads running_ and cancel_ and writes answer_ of this object. It must be
    // told to stop and joined before the object goes.
    if (worker_) {
        cancel_ = true;
        worker_->wait();
        delete worker_;
    }
}

void TFVerify::Load(const QString& project_folder)
{
    // While a run is going, the worker writes answer_, so Load leaves all state alone.
    if (Running())
        return;
    folder_ = project_folder;
    setup_ = Prepare_Verify(folder_);
    answer_ = {};
    Show_Rows();
    Progress->setValue(0);
    // An error from Prepare_Verify wins. Otherwise an empty row list gets its own sentence, and
    // usable rows clear the status.
    L_Status->setText(!setup_.Error.isEmpty() ? setup_.Error
            : setup_.Rows.isEmpty()          ? Msg(Msg_Verify_No_Rows)
                                              : QString());
    Enable();
}

void TFVerify::Show_Rows()
{
    // setRowCount drops rows beyond the new count. Each setItem hands the new item to the table.
    Grid_Rows->setRowCount(int(setup_.Rows.size()));
    for (int r = 0; r < setup_.Rows.size(); ++r) {
        const QStringList cells = Verify_Cells(setup_.Rows[r]);
        for (int c = 0; c < cells.size(); ++c)
            Grid_Rows->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    Grid_Rows->resizeColumnToContents(0);
    Grid_Rows->resizeColumnToContents(1);
    Grid_Rows->resizeColumnToContents(2);
}

void TFVerify::Enable()
{
    Btn_Start->setEnabled(Verify_Start_Enabled(setup_, Running()));
    SE_Seconds->setEnabled(!Running());
}

void TFVerify::Start()
{
    // Start is refused on the same rule that greys out the button.
    if (!Verify_Start_Enabled(setup_, Running()))
        return;
    // Every run starts from rows not seen: a row counts only if seen in this one.
    setup_ = Prepare_Verify(folder_);
    // The fresh setup may now have an error or no rows. Load then shows the message that goes with
    // it.
    if (!Verify_Start_Enabled(setup_, false)) {
        Load(folder_);
        return;
    }
    // The worker gets its own copy, so the grid can keep showing setup_ while the thread runs.
    running_ = setup_;
    answer_ = {};
    cancel_ = false;
    Show_Rows();
    // Read here on the GUI thread and captured by value. The box is disabled until the run ends.
    const int seconds = SE_Seconds->value();
    Progress->setRange(0, seconds);
    Progress->setValue(0);
    L_Status->setText(Msg(Msg_Verify_Watching)
                          .arg(setup_.Rows.size())
                          .arg(seconds)
                          .arg(QStringLiteral("%1:%2").arg(QString::fromUtf8(setup_.Settings.Host)).arg(setup_.Settings.Port)));
    // QThread::create only builds the thread. worker_ is set before Enable, so Enable already sees
    // Running() as true.
    worker_ = QThread::create([this, seconds] {
        answer_ = Run_Verify(running_, seconds, cancel_);
        emit Run_Finished();
    });
    Enable();
    tick_->start();
    worker_->start();
}

void TFVerify::Finished()
{
    // The thread has emitted its signal and is ending. wait() joins it before it is deleted, and
    // the null pointer makes Running() false.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    tick_->stop();
    // The timer's ticks may stop short of the maximum, so the bar is filled outright.
    Progress->setValue(Progress->maximum());
    // On any outcome other than Connected, the rows shown stay as prepared, all unseen, and the
    // answer's sentence explains why. On Connected, the worker's copy becomes the shown setup, and
    // the last of Verify_Lines, if any, is shown.
    if (answer_.Outcome != Broker_Outcome::Connected) {
        L_Status->setText(answer_.Sentence);
    } else {
        setup_ = running_;
        const QStringList lines = Verify_Lines(setup_.Rows);
        L_Status->setText(lines.isEmpty() ? QString() : lines.last());
    }
    Show_Rows();
    Enable();
}

void TFVerify::Cancel()
{
    // During a run, Cancel only asks the worker to stop. The window stays open until Finished, and
    // a later press closes it.
    if (Running()) {
        cancel_ = true;
        return;
    }
    QDialog::reject();
}

// Escape and the title-bar close go through Cancel, so a running listen is stopped instead of the
// dialog closing over a live thread.
void TFVerify::reject()
{
    Cancel();
}

} // namespace velota
