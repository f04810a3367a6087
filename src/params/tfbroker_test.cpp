/*
 * Shows a broker connection test in a small dialog. Start builds a Broker_Test_Job from the
 * settings and the time limit, then starts a timer. Every 50 ms, Poll checks the job and, once it
 * has finished, shows its answer and turns Cancel back into Close. reject stops the polling and
 * cancels an unfinished job. It then hands the job to a detached thread, so the window closes
 * without waiting for it. finished_ goes back to false at each Start, and Finished and Answer_Text
 * let a caller read the outcome.
 */
#include "params/tfbroker_test.h"
#include "lang/message_ids.h"
#include "lang/message_table.h"
#include "params/params_messages.h"

#include "common/keyboard_access.h"
#include "state/dialog_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

namespace velota {

// The Close button is wired to reject, so Close, Cancel, Escape and the close box all take the
// same path. The network note is shown in italics under the answer.
TFBroker_Test::TFBroker_Test(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , L_Answer(new QLabel(this))
    , L_Note(new QLabel(this))
    , Btn_Close(new QPushButton(this))
    , poll_(new QTimer(this))
{
    setObjectName(QStringLiteral("TFBroker_Test"));
    setWindowTitle(Msg(Msg_PG_Broker_Test_Title));
    L_Answer->setObjectName(QStringLiteral("L_Answer"));
    L_Answer->setWordWrap(true);
    L_Answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_Note->setObjectName(QStringLiteral("L_Note"));
    L_Note->setWordWrap(true);
    L_Note->setText(Network_Note());
    QFont small = L_Note->font();
    small.setItalic(true);
    L_Note->setFont(small);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setText(Msg(Msg_PG_Broker_Test_Close));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Answer);
    layout->addWidget(L_Note);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    connect(Btn_Close, &QPushButton::clicked, this, &TFBroker_Test::reject);
    connect(poll_, &QTimer::timeout, this, &TFBroker_Test::Poll);
    Enter_Presses_Focused_Buttons(this);
    Keep_On_Screen(this);
}

// A test still running is cancelled and its thread waited for.
TFBroker_Test::~TFBroker_Test() = default;

// The text arguments are host, port and the limit in whole seconds, so a limit of 1500 ms shows as
// 1. While the job runs, the button reads Cancel. A new job replaces any earlier one held in job_.
void TFBroker_Test::Start(const Broker_Settings& settings, int limit_ms)
{
    finished_ = false;
    L_Answer->setText(Msg(Msg_PG_Broker_Test_Connecting)
                          .arg(QString::fromUtf8(settings.Host))
                          .arg(settings.Port)
                          .arg(limit_ms / 1000));
    Btn_Close->setText(Msg(Msg_PG_Cancel));
    job_ = std::make_unique<Broker_Test_Job>(settings, limit_ms);
    poll_->start(50);
}

// Start comes before exec, so the timer is already running when the modal loop begins. Polling
// then happens inside that loop.
int TFBroker_Test::Run(const Broker_Settings& settings, int limit_ms)
{
    Start(settings, limit_ms);
    return exec();
}

bool TFBroker_Test::Finished() const
{
    return finished_;
}

QString TFBroker_Test::Answer_Text() const
{
    return L_Answer->text();
}

// Nothing happens while there is no job or the job is still working. Stopping the timer on the
// first finished poll means the answer is written only once.
void TFBroker_Test::Poll()
{
    if (!job_ || !job_->Finished())
        return;
    poll_->stop();
    finished_ = true;
    L_Answer->setText(job_->Answer().Sentence);
    Btn_Close->setText(Msg(Msg_PG_Broker_Test_Close));
}

void TFBroker_Test::reject()
{
    poll_->stop();
    if (job_ && !job_->Finished()) {
        // The thread stops at its next turn, but a name lookup in progress
        // cannot be interrupted: it is waited for away from the window.
        job_->Cancel();
        // The lambda owns the job after the move. The job is destroyed when the detached thread
        // finishes, not on the GUI thread. job_ is empty from here on.
        std::thread([job = std::move(job_)] {}).detach();
    }
    // This covers a job that has already finished and was not moved away. It is released here.
    job_.reset();
    QDialog::reject();
}

} // namespace velota
