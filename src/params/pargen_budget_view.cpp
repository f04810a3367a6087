/*
 * Shows the bank 2 budget figure in a label. Schedule restarts a 200 ms single-shot timer, so a
 * burst of edits leads to one Update after the last of them. Update stops the timer, so calling it
 * directly cancels a pending run, and measures the current document with the topic bytes last
 * loaded by Read_Topics. Until Read_Topics is called, the figure is measured without topic bytes.
 */
#include "params/pargen_budget_view.h"

#include "commission/bank2_budget.h"
#include "common/read_file.h"
#include "common/xml_file.h"
#include "state/run_state.h"

#include <QLabel>
#include <QTimer>

namespace velota {

Budget_Presenter::Budget_Presenter(
    QLabel* label, const Project_Files& files, std::function<QByteArray()> document, QObject* parent)
    : QObject(parent)
    , label_(label)
    , timer_(new QTimer(this))
    , files_(files)
    , document_(std::move(document))
{
    label_->setObjectName(QStringLiteral("L_Bank2_Budget"));
    label_->setWordWrap(true);
    timer_->setSingleShot(true);
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &Budget_Presenter::Update);
}

void Budget_Presenter::Read_Topics()
{
    File_Read topics = Read_Regular_File(files_.Topic_File, Max_Project_File_Size);
    // Old bytes are dropped first, so a failed read never leaves stale ones; only a failed read
    // records an error.
    topic_bytes_.reset();
    topic_error_ = topics.Status == Read_Status::Failed ? topics.Error : QString();
    if (topics.Ok())
        topic_bytes_ = std::move(topics.Bytes);
}

void Budget_Presenter::Schedule()
{
    timer_->start();
}

void Budget_Presenter::Update()
{
    timer_->stop();
    // The figure is the compile's own: the working copy as it would be
    // written, with the topic file, laid out as the image will be.
    const Budget_Figure figure =
        Working_Copy_Budget(document_(), files_.ParGen_File, topic_bytes_, files_.Topic_File, topic_error_);
    label_->setText(figure.Text);
    // An unmeasured figure leaves the label's previous colour as it was.
    if (figure.Measured)
        label_->setStyleSheet(figure.Near_Full ? QStringLiteral("color: #b00020;") : QString());
}

} // namespace velota
