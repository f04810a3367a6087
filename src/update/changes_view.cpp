/*
 * Shows how the images this update would send differ from a pair the project sent before. The kept
 * pairs are read from the project's history newest first and listed after a leading entry that
 * means the last pair sent to the current device address. Refresh turns the chosen entry into
 * compared_, reads its bank files and lists what Compare_Images finds against current_.
 * Set_Project, Set_Lang and Set_Device_Address all reach Refresh, through Reload and Fill_List or
 * directly (Set_Device_Address only when the address changed), so the label, the list and the Send
 * again button follow the latest input.
 */
#include "update/changes_view.h"

#include "lang/message_table.h"
#include "update/update_messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velota {
namespace {

QString Time_Text(const QDateTime& time)
{
    // Converted to local time and written in the current locale's short format, the form both the
    // list items and the labels use.
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

QString Kept_Item_Text(const Sent_Update& update)
{
    return Msg(Msg_Kept_Update_Item).arg(Time_Text(update.Time), update.Device_Address);
}

} // namespace

Changes_View::Changes_View(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Changes_View"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CB_Kept_Updates = new QComboBox(this);
    CB_Kept_Updates->setObjectName(QStringLiteral("CB_Kept_Updates"));
    L_Changes = new QLabel(this);
    L_Changes->setObjectName(QStringLiteral("L_Changes"));
    L_Changes->setTextFormat(Qt::PlainText);
    L_Changes->setWordWrap(true);
    M_Changes = new QPlainTextEdit(this);
    M_Changes->setObjectName(QStringLiteral("M_Changes"));
    M_Changes->setReadOnly(true);
    M_Changes->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_Changes->setMinimumHeight(120);
    Btn_Send_Again = new QPushButton(this);
    Btn_Send_Again->setObjectName(QStringLiteral("Btn_Send_Again"));
    Btn_Send_Again->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(CB_Kept_Updates, 1);
    top->addWidget(Btn_Send_Again);
    layout->addLayout(top);
    layout->addWidget(L_Changes);
    layout->addWidget(M_Changes);
    M_Changes->setTabChangesFocus(true);
    setTabOrder(CB_Kept_Updates, Btn_Send_Again);
    setTabOrder(Btn_Send_Again, M_Changes);
    // Picking an entry reruns the comparison directly; Fill_List blocks this signal while it
    // rebuilds, so one rebuild costs one Refresh.
    connect(CB_Kept_Updates, &QComboBox::currentIndexChanged, this, &Changes_View::Refresh);
    connect(Btn_Send_Again, &QPushButton::clicked, this, [this] {
        // Emits the pair the view currently compares with; a click with no such pair emits
        // nothing.
        if (compared_)
            emit Send_Again_Requested(*compared_);
    });
    // Called last because it fills the list and runs Refresh, which needs every widget above to
    // exist.
    Set_Lang();
}

void Changes_View::Set_Lang()
{
    Btn_Send_Again->setText(Msg(Msg_Send_Again));
    Btn_Send_Again->setToolTip(Msg(Msg_Send_Again_Hint));
    Fill_List();
}

void Changes_View::Set_Project(const QString& project_path, const std::optional<Image_Content>& current)
{
    project_ = project_path;
    current_ = current;
    Reload();
}

void Changes_View::Set_Device_Address(const QString& address)
{
    // Returns early on an unchanged address, so retyping it does not read the kept bank files
    // again.
    if (address == address_)
        return;
    address_ = address;
    Refresh();
}

void Changes_View::Reload()
{
    // Without a project the list is emptied; otherwise the history is read and reversed, since
    // kept_ is held newest first.
    kept_ = project_.isEmpty() ? QList<Sent_Update>() : Sent_Updates(project_);
    std::reverse(kept_.begin(), kept_.end());
    Fill_List();
}

void Changes_View::Fill_List()
{
    // The chosen index survives a rebuild when it still names an entry, else entry 0 is chosen:
    // with entry 4 chosen and a Reload leaving 2 kept pairs, the count is 3 and the view falls
    // back to 0.
    const int chosen = CB_Kept_Updates->currentIndex();
    {
        const QSignalBlocker quiet(CB_Kept_Updates);
        CB_Kept_Updates->clear();
        CB_Kept_Updates->addItem(Msg(Msg_Last_Update_Item));
        for (const Sent_Update& update : kept_)
            CB_Kept_Updates->addItem(Kept_Item_Text(update));
        CB_Kept_Updates->setCurrentIndex(chosen > 0 && chosen < CB_Kept_Updates->count() ? chosen : 0);
    }
    Refresh();
}

void Changes_View::Refresh()
{
    const int chosen = CB_Kept_Updates->currentIndex();
    compared_.reset();
    // Entries from 1 on map to kept_ shifted by one: with three kept pairs, entry 2 compares with
    // kept_[1], the second newest.
    if (chosen > 0 && chosen <= kept_.size()) {
        compared_ = kept_[chosen - 1];
        L_Changes->setText(Msg(Msg_Changes_From_Kept).arg(Time_Text(compared_->Time), compared_->Device_Address));
    } else {
        // Entry 0 means the newest kept pair sent to the current address; kept_ runs newest first,
        // so the first match wins.
        for (const Sent_Update& update : kept_) {
            if (update.Device_Address == address_) {
                compared_ = update;
                break;
            }
        }
        if (!compared_) {
            L_Changes->setText(Msg(Msg_First_Update_Of_Device).arg(address_));
            M_Changes->clear();
            Btn_Send_Again->setEnabled(false);
            return;
        }
        L_Changes->setText(QStringLiteral("%1 (%2):").arg(Msg(Msg_Changes_Since_Last), Kept_Item_Text(*compared_)));
    }

    Bank_Images kept_images;
    Image_Content kept_content;
    QString error;
    // Each Refresh reads the chosen pair from disk; an unreadable pair shows its folder and the
    // error and cannot be sent again.
    if (!Read_Bank_Pair(compared_->Bank1_File(), compared_->Bank2_File(), kept_images, &error)
        || !Read_Image_Content(kept_images, kept_content, &error)) {
        M_Changes->setPlainText(Msg(Msg_Kept_Update_Unreadable).arg(compared_->Folder, error));
        Btn_Send_Again->setEnabled(false);
        return;
    }
    // The pair can be sent again even when current_ is nullopt; only the difference list is then
    // left empty.
    Btn_Send_Again->setEnabled(true);
    if (!current_) {
        M_Changes->clear();
        return;
    }
    QStringList lines;
    for (const Image_Change& change : Compare_Images(kept_content, *current_))
        lines << Change_Line(change);
    M_Changes->setPlainText(lines.isEmpty() ? Msg(Msg_No_Differences) : lines.join(QLatin1Char('\n')));
}

} // namespace velota
