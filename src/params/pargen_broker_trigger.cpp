/*
 * Owns a "Test connection" button and a TFBroker_Test window, both made on the given window, with
 * itself as that window's child. Place puts the button at the right of a new row at a layout's
 * foot, and a click calls Run. Run compiles the current document into broker settings and hands
 * them to the test window only when the compile succeeds.
 */
#include "params/pargen_broker_trigger.h"

#include "commission/broker_test.h"
#include "common/prompts.h"
#include "params/tfbroker_test.h"
#include "state/run_state.h"
#include "lang/message_table.h"
#include "params/params_messages.h"

#include <QBoxLayout>
#include <QPushButton>

namespace velota {

Broker_Test_Trigger::Broker_Test_Trigger(
    QWidget* window, const Project_Files& files, std::function<QByteArray()> document)
    : QObject(window)
    , files_(files)
    , document_(std::move(document))
    , button_(new QPushButton(window))
    , window_(new TFBroker_Test(window))
{
    button_->setObjectName(QStringLiteral("Btn_Test_Connection"));
    // Keeps the button from becoming the dialog's default and taking Enter pressed in a field.
    button_->setAutoDefault(false);
    button_->setText(Msg(Msg_PG_Test_Connection));
    button_->setToolTip(Msg(Msg_PG_Test_Connection_Hint));
    connect(button_, &QPushButton::clicked, this, &Broker_Test_Trigger::Run);
}

void Broker_Test_Trigger::Place(QBoxLayout* into)
{
    auto* row = new QHBoxLayout;
    // The stretch pushes the button to the right end of its row.
    row->addStretch(1);
    row->addWidget(button_);
    into->addLayout(row);
}

void Broker_Test_Trigger::Run()
{
    // Through the compile, so that what is tried is what the device gets.
    Broker_Settings settings;
    QString error;
    // document_ is called on each click, so the test uses the working copy as it stands then.
    if (!Compiled_Broker_Settings(document_(), files_.ParGen_File, settings, &error)) {
        Show_Error(error);
        return;
    }
    window_->Run(settings);
}

} // namespace velota
