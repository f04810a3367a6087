/*
 * Builds and fills the modal window that previews a topic table import: a read-only table of row
 * number, topic and change text, a line naming the file and page, a summary, and Import and Cancel
 * buttons. Show_Plan fills every part from an Import_Plan and decides whether Import is enabled.
 * Preview calls it, runs the window with exec and reports whether the user accepted a plan with
 * changes. Set_Lang, called at the end of the constructor, sets the title, headers, captions and
 * tooltips from the message table.
 */
#include "topics/tftopicimport.h"

#include "common/keyboard_access.h"
#include "state/dialog_frame.h"
#include "project/topic_schema.h"

#include "lang/message_table.h"

#include "topics/topic_csv.h"
#include "lang/message_ids.h"
#include "topics/topic_messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velota {

TFTopicImport::TFTopicImport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ASG_Import(new QTableWidget(this))
    , L_File(new QLabel(this))
    , L_Summary(new QLabel(this))
    , Btn_Import(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("TFTopicImport"));
    setModal(true);
    ASG_Import->setObjectName(QStringLiteral("ASG_Import"));
    // The three columns are the table row, its topic and what the import does to it; Set_Lang
    // names them.
    ASG_Import->setColumnCount(3);
    ASG_Import->verticalHeader()->hide();
    ASG_Import->horizontalHeader()->setStretchLastSection(true);
    ASG_Import->setColumnWidth(0, 50);
    ASG_Import->setColumnWidth(1, 220);
    ASG_Import->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASG_Import->setSelectionMode(QAbstractItemView::NoSelection);
    // A refusal is read whole: long texts wrap and each row is as tall as
    // its text, never cut off with an ellipsis.
    ASG_Import->setWordWrap(true);
    ASG_Import->setTextElideMode(Qt::ElideNone);
    ASG_Import->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A scroll bar that came and went with the rows' height would narrow the
    // column after the rows were measured for it.
    ASG_Import->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The rows follow the columns: a narrower column wraps into more lines.
    // The header settles its last section on a zero timer, so the rows are
    // measured again once that has run too.
    connect(ASG_Import->horizontalHeader(), &QHeaderView::sectionResized, ASG_Import, [this] {
        // The first pass measures the rows for the new width at once; the one on the zero timer
        // repeats it after the header has settled its stretched last section.
        ASG_Import->verticalHeader()->resizeSections(QHeaderView::ResizeToContents);
        QTimer::singleShot(0, ASG_Import, [this] { ASG_Import->verticalHeader()->resizeSections(QHeaderView::ResizeToContents); });
    });
    L_File->setObjectName(QStringLiteral("L_File"));
    L_File->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    L_Summary->setWordWrap(true);
    Btn_Import->setObjectName(QStringLiteral("Btn_Import"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // Neither button becomes the default when it takes the focus.
    Btn_Import->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_Import);
    buttons->addWidget(Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_File);
    layout->addWidget(ASG_Import, 1);
    layout->addWidget(L_Summary);
    layout->addLayout(buttons);
    resize(760, 480);
    Enter_Presses_Focused_Buttons(this);
    Keep_On_Screen(this);

    connect(Btn_Import, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFTopicImport::Set_Lang()
{
    setWindowTitle(Msg(Msg_Import_Title));
    ASG_Import->setHorizontalHeaderLabels({Msg(Msg_Import_Row), Msg(Attribute_Of(Publish_Attribute::Topic).Header), Msg(Msg_Import_Change)});
    Btn_Import->setText(Msg(Msg_Import_Import));
    Btn_Import->setToolTip(Msg(Msg_Import_Import_Hint));
    Btn_Cancel->setText(Msg(Msg_Topics_Cancel));
    Btn_Cancel->setToolTip(Msg(Msg_Import_Cancel_Hint));
}

bool TFTopicImport::Preview(const Import_Plan& plan, const QString& file)
{
    Show_Plan(plan, file);
    // A Cancel or a closed window gives Rejected. An accepted plan still yields false when
    // changes_ is false, for example a plan whose rows are all Unchanged.
    return exec() == QDialog::Accepted && changes_;
}

void TFTopicImport::Show_Plan(const Import_Plan& plan, const QString& file)
{
    const bool publish = plan.Kind == Topic_Grid_Kind::Publish;
    L_File->setText(Msg(Msg_Import_File).arg(file, Msg(publish ? Msg_Topics_Publish_Page : Msg_Topics_Subscribe_Page)));
    L_Summary->setText(Import_Summary(plan));
    // Emptying first discards every row of the previous plan, items and measured heights included,
    // before the new rows are made.
    ASG_Import->setRowCount(0);
    ASG_Import->setRowCount(int(plan.Changes.size()));
    for (int i = 0; i < plan.Changes.size(); ++i) {
        const Import_Row& r = plan.Changes[i];
        const QString texts[] = {QString::number(r.Row), r.Topic, Import_Change_Text(r)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // The topic and change columns repeat their text as a tooltip; the row number needs
            // none.
            if (c > 0)
                item->setToolTip(texts[c]);
            // Refused rows show in red and unchanged ones in the palette's disabled text colour;
            // added, replaced and removed rows keep the normal colour.
            if (r.Change == Import_Change::Refused)
                item->setForeground(Qt::red);
            else if (r.Change == Import_Change::Unchanged)
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            ASG_Import->setItem(i, c, item);
        }
    }
    // Example: three rows, all Unchanged, give Count 3 == size 3, so false. An empty plan with no
    // error gives 0 == 0, also false. An Error or any Refused row makes Applicable false.
    changes_ = plan.Applicable() && plan.Count(Import_Change::Unchanged) != plan.Changes.size();
    Btn_Import->setEnabled(changes_);
    // No cell is current, so none shows a focus frame, and the view opens on the first row.
    ASG_Import->setCurrentCell(-1, -1);
    ASG_Import->scrollToTop();
}

} // namespace velota
