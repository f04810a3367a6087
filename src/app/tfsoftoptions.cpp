/*
 * Modal options dialog with three tab pages. The first is a paged picker of up to six languages
 * with flags. The second holds the internet and update-check switches plus an on-demand version
 * check. The third holds two switches for the grids. showEvent reloads everything from Run_State
 * at each opening, and only Btn_OKClick writes the boxes and the chosen language back. Paging
 * keeps Show_Page over SL_Languages, and the slots react to clicks and keys through eventFilter.
 */
#include "app/tfsoftoptions.h"

#include "lang/message_ids.h"

#include "app/maker_addresses.h"
#include "app/soft_options_rules.h"
#include "common/keyboard_access.h"
#include "state/title_panel.h"
#include "common/prompts.h"
#include "common/read_file.h"
#include "lang/access_messages.h"
#include "lang/message_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velota {
namespace {

// A flag is a small picture; a larger file is not read.
constexpr qint64 Max_Flag_File_Size = 4 * 1024 * 1024;
// Used both as the fixed size of each flag label and as the box that flag pictures are scaled
// into.
const QSize Flag_Size(48, 32);

// Gives an empty pixmap for an empty path, a file that cannot be read or is too large, or data
// that is no picture, so the slot then shows no flag. A 96x48 picture, kept in proportion, becomes
// 48x24.
QPixmap Load_Flag(const QString& path)
{
    QPixmap pixmap;
    if (path.isEmpty())
        return pixmap;
    const File_Read read = Read_Regular_File(path, Max_Flag_File_Size);
    if (!read.Ok() || !pixmap.loadFromData(read.Bytes))
        return QPixmap();
    return pixmap.scaled(Flag_Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// The three page widgets have no parent here. addTab reparents them into PC_Pages, which then owns
// them.
TFSoftOptions::TFSoftOptions(Run_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , state_(state)
    , title_(new Title_Panel(this))
    , PC_Pages(new QTabWidget(this))
    , TS_Language(new QWidget)
    , TS_Connection(new QWidget)
    , TS_Software(new QWidget)
{
    setObjectName(QStringLiteral("TFSoftOptions"));
    setModal(true);
    PC_Pages->setObjectName(QStringLiteral("PC_Pages"));
    // Its tab bar takes the focus; the pages around it are no control.
    PC_Pages->setFocusPolicy(Qt::NoFocus);
    PC_Pages->addTab(TS_Language, QString());
    PC_Pages->addTab(TS_Connection, QString());
    PC_Pages->addTab(TS_Software, QString());

    // The lambda returns a plain QWidget*, which is why each result is cast back to its own type.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    // Language page: six slot_grid, three down each column.
    L_Selected_Language = static_cast<QLabel*>(named(new QLabel(TS_Language), "L_Selected_Language"));
    QFont bold = L_Selected_Language->font();
    bold.setBold(true);
    L_Selected_Language->setFont(bold);
    auto* slot_grid = new QGridLayout;
    slot_grid->setHorizontalSpacing(12);
    slot_grid->setVerticalSpacing(10);
    // Slots fill the grid column by column: slot index i goes to row i % 3, with its flag in
    // column (i / 3) * 2 and its name just right of it. Index 4 gives row 1, flag in column 2,
    // name in column 3.
    for (int i = 0; i < 6; ++i) {
        I_Flag[i] = new QLabel(TS_Language);
        I_Flag[i]->setObjectName(QStringLiteral("I_Flag%1").arg(i + 1));
        I_Flag[i]->setFixedSize(Flag_Size);
        I_Flag[i]->setAlignment(Qt::AlignCenter);
        L_Lang_Name[i] = new QLabel(TS_Language);
        L_Lang_Name[i]->setObjectName(QStringLiteral("L_Lang_Name%1").arg(i + 1));
        L_Lang_Name[i]->setTextFormat(Qt::PlainText);
        // Both the flag and the name carry the filter, so clicking either one chooses the same
        // language.
        for (QLabel* l : {I_Flag[i], L_Lang_Name[i]}) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
        }
        // Tab reaches each language; Space or Return chooses it.
        L_Lang_Name[i]->setFocusPolicy(Qt::StrongFocus);
        // A label draws no focus frame of its own, so the underline shows which language Tab has
        // reached.
        L_Lang_Name[i]->setStyleSheet(QStringLiteral("QLabel:focus { text-decoration: underline; }"));
        const int row = i % 3;
        const int column = (i / 3) * 2;
        slot_grid->addWidget(I_Flag[i], row, column);
        slot_grid->addWidget(L_Lang_Name[i], row, column + 1);
    }
    // Columns 1 and 3 hold the names and take the spare width, while the flag columns keep their
    // fixed size.
    slot_grid->setColumnStretch(1, 1);
    slot_grid->setColumnStretch(3, 1);
    L_Selected_Language->setTextFormat(Qt::PlainText);
    L_Page = static_cast<QLabel*>(named(new QLabel(TS_Language), "L_Page"));
    Btn_Previous = static_cast<QPushButton*>(named(new QPushButton(TS_Language), "Btn_Previous"));
    Btn_Next = static_cast<QPushButton*>(named(new QPushButton(TS_Language), "Btn_Next"));
    // Not auto-default, so focusing a paging button does not take the default from OK.
    for (QPushButton* b : {Btn_Previous, Btn_Next})
        b->setAutoDefault(false);
    auto* paging = new QHBoxLayout;
    paging->addWidget(Btn_Previous);
    paging->addStretch();
    paging->addWidget(L_Page);
    paging->addStretch();
    paging->addWidget(Btn_Next);
    auto* language = new QVBoxLayout(TS_Language);
    language->addWidget(L_Selected_Language);
    language->addLayout(slot_grid);
    language->addStretch();
    language->addLayout(paging);

    // Connection page.
    CB_Internet = static_cast<QCheckBox*>(named(new QCheckBox(TS_Connection), "CB_Internet"));
    CB_Update = static_cast<QCheckBox*>(named(new QCheckBox(TS_Connection), "CB_Update"));
    Btn_Check_Update = static_cast<QPushButton*>(named(new QPushButton(TS_Connection), "Btn_Check_Update"));
    Btn_Check_Update->setAutoDefault(false);
    // On these Return presses the button itself, not the dialog's OK.
    for (QPushButton* b : {Btn_Previous, Btn_Next, Btn_Check_Update})
        Enter_Presses_When_Focused(b);
    L_Result = static_cast<QLabel*>(named(new QLabel(TS_Connection), "L_Result"));
    // Links in the check result go to the Open_Link supplied by the main window. By default that
    // does nothing.
    connect(L_Result, &QLabel::linkActivated, this, [this](const QString& link) { Open_Link(link); });
    auto* check_row = new QHBoxLayout;
    check_row->addWidget(Btn_Check_Update);
    check_row->addStretch();
    auto* connection = new QVBoxLayout(TS_Connection);
    connection->addWidget(CB_Internet);
    connection->addWidget(CB_Update);
    connection->addSpacing(8);
    connection->addLayout(check_row);
    connection->addWidget(L_Result);
    connection->addStretch();

    // Software settings page.
    CB_Enter_Jumps = static_cast<QCheckBox*>(named(new QCheckBox(TS_Software), "CB_Enter_Jumps"));
    CB_Auto_Size = static_cast<QCheckBox*>(named(new QCheckBox(TS_Software), "CB_Auto_Size"));
    auto* software = new QVBoxLayout(TS_Software);
    software->addWidget(CB_Enter_Jumps);
    software->addWidget(CB_Auto_Size);
    software->addStretch();

    Btn_OK = new QPushButton(this);
    Btn_Cancel = new QPushButton(this);
    // Made only here, once both buttons exist, which is why frame_ is a pointer and not a plain
    // member.
    frame_ = std::make_unique<Dialog_Frame>(this, title_, Btn_OK, Btn_Cancel);
    Btn_OK->setDefault(true);
    // Stretch 1 gives the tab widget any extra height the dialog gets.
    frame_->Column()->addWidget(PC_Pages, 1);
    frame_->Finish();
    setMinimumSize(560, 400);

    // Every toggle recomputes which of the update box and the check button are usable.
    for (QCheckBox* box : {CB_Internet, CB_Update, CB_Enter_Jumps, CB_Auto_Size})
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(Btn_Previous, &QPushButton::clicked, this, &TFSoftOptions::Previous_Page);
    connect(Btn_Next, &QPushButton::clicked, this, &TFSoftOptions::Next_Page);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Check_Update);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    Enter_Presses_Focused_Buttons(this);
    Set_Lang();
}

void TFSoftOptions::Set_Lang()
{
    // Both hint ids are 0 here, where the other dialogs pass hint messages for OK and Cancel.
    frame_->Set_Captions({Msg_Options_Title, Msg_Options_Description, Msg_Options_OK, 0, Msg_Options_Cancel, 0});
    PC_Pages->setTabText(0, Msg(Msg_Options_Language));
    PC_Pages->setTabText(1, Msg(Msg_Options_Connection));
    PC_Pages->setTabText(2, Msg(Msg_Options_Software));
    PC_Pages->tabBar()->setAccessibleName(Msg(Msg_Page_Tabs));
    Btn_Previous->setText(Msg(Msg_Options_Previous));
    Btn_Next->setText(Msg(Msg_Options_Next));
    CB_Internet->setText(Msg(Msg_Options_Internet));
    CB_Update->setText(Msg(Msg_Options_Update_At_Start));
    Btn_Check_Update->setText(Msg(Msg_Options_Check_Update));
    CB_Enter_Jumps->setText(Msg(Msg_Options_Enter_Jumps));
    CB_Auto_Size->setText(Msg(Msg_Options_Auto_Size));
    // The labels of the language page show the page in force, so a language
    // chosen on page 2 does not leave "Page 1 / 1" behind.
    Update_Lang_Page();
    Name_Controls(this);
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages = velota::Create_Lang_List(state_.Language_Dir);
    Show_Page = 1;
    Update_Lang_Page();
}

void TFSoftOptions::Update_Lang_Page()
{
    // page holds the page count, the visibility of both paging buttons, the list index of the
    // page's first language (First) and how many slots are filled (Shown), all worked out from the
    // list size and Show_Page.
    const Lang_Page page = velota::Update_Lang_Page(int(SL_Languages.size()), Show_Page);
    L_Selected_Language->setText(Msg(Msg_Options_Selected_Language) + Language_In_Use);
    L_Page->setText(Msg(Msg_Options_Page) + QString::number(Show_Page) + Msg(Msg_Options_Page_Of) + QString::number(page.Page_Count));
    Btn_Previous->setVisible(page.Previous_Visible);
    Btn_Next->setVisible(page.Next_Visible);
    for (int i = 0; i < 6; ++i) {
        // Slots past page.Shown are hidden, so a short last page leaves no name or flag from the
        // previous page.
        const bool shown = i < page.Shown;
        I_Flag[i]->setVisible(shown);
        L_Lang_Name[i]->setVisible(shown);
        if (!shown)
            continue;
        const QString& name = SL_Languages[page.First + i];
        L_Lang_Name[i]->setText(name);
        // Each flag is read from disk again whenever the page is redrawn.
        I_Flag[i]->setPixmap(Load_Flag(Flag_Picture(state_.Language_Dir, name)));
    }
}

void TFSoftOptions::Update_CheckBox()
{
    // The enabling rules live in the free Update_CheckBox. This method only applies the result to
    // the two controls.
    const Check_Box_Enable e = velota::Update_CheckBox(CB_Internet->isChecked(), CB_Update->isChecked());
    CB_Update->setEnabled(e.Update_Box);
    Btn_Check_Update->setEnabled(e.Check_Button);
}

void TFSoftOptions::Next_Page()
{
    // The page count is worked out again here, so Next stops at the last page and Show_Page never
    // passes it.
    if (Show_Page < velota::Update_Lang_Page(int(SL_Languages.size()), Show_Page).Page_Count)
        ++Show_Page;
    Update_Lang_Page();
}

void TFSoftOptions::Previous_Page()
{
    // Show_Page never drops below 1, so Previous on the first page only redraws it.
    if (Show_Page > 1)
        --Show_Page;
    Update_Lang_Page();
}

void TFSoftOptions::Choose_Language(int slot)
{
    // Slots count from 1. If Languages_Per_Page were 6, slot 3 on page 2 would give entry 6 * 1 +
    // 3 - 1 = 8. A slot out of range, or past the end of the list, is ignored.
    const int entry = Languages_Per_Page * (Show_Page - 1) + slot - 1;
    if (slot < 1 || slot > Languages_Per_Page || entry >= SL_Languages.size())
        return;
    const QString chosen = SL_Languages[entry];
    // Declining the question leaves the language and all texts as they were.
    if (!Confirm(Language_Question(Language_In_Use, chosen)))
        return;
    // The stored language stays as it is until OK; only the texts switch.
    // A file that went away meanwhile leaves English in force, and that is
    // what OK would then keep.
    Language_In_Use = Load_Language(Messages(), state_.Language_Dir, chosen);
    // In the main window, this re-captions every dialog already made, including this one.
    Change_Language();
    // Set here as well, so the label shows the new name even while Change_Language is still its
    // empty default.
    L_Selected_Language->setText(Msg(Msg_Options_Selected_Language) + Language_In_Use);
}

void TFSoftOptions::Check_Update()
{
    // The check waits for the service with events running: the button stays
    // off so the same check cannot be asked twice.
    Btn_Check_Update->setEnabled(false);
    // The check blocks until the service answers. The busy cursor is restored before any result is
    // shown.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const Version_Check_Result answer = Check_Version();
    QApplication::restoreOverrideCursor();
    // Re-enables the check button only as far as the two boxes allow, rather than simply turning
    // it back on.
    Update_CheckBox();
    // An unreached service wins over everything else, then a newer version, and otherwise the
    // no-update message is shown.
    if (!answer.Unreached.isEmpty()) {
        // Plain text, so the unreached text is shown as it is and not read as markup.
        L_Result->setTextFormat(Qt::PlainText);
        L_Result->setText(answer.Unreached);
    } else if (answer.Newer) {
        L_Result->setTextFormat(Qt::RichText);
        // The message is HTML-escaped, so its characters cannot break the link markup.
        L_Result->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(Download_Url(), Msg(Msg_Options_New_Version).toHtmlEscaped()));
    } else {
        L_Result->setTextFormat(Qt::PlainText);
        L_Result->setText(Msg(Msg_Options_No_Update));
    }
    L_Result->show();
}

void TFSoftOptions::Btn_OKClick()
{
    // Only OK writes back to the run state. Cancel leaves every stored setting as it was.
    state_.Language_Name = Language_In_Use;
    state_.Internet_Enabled = CB_Internet->isChecked();
    state_.Update_Check_Enabled = CB_Update->isChecked();
    state_.Enter_Jumps_Field = CB_Enter_Jumps->isChecked();
    state_.Auto_Size_On_Double_Click = CB_Auto_Size->isChecked();
    accept();
}

void TFSoftOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each opening starts from the stored language, not from one tried during an earlier,
    // cancelled visit.
    Language_In_Use = state_.Language_Name;
    Create_Lang_List();
    Update_CheckBox();
    // A result from an earlier check is hidden until a new check is made.
    L_Result->hide();
    PC_Pages->setCurrentWidget(TS_Language);
    CB_Internet->setChecked(state_.Internet_Enabled);
    CB_Update->setChecked(state_.Update_Check_Enabled);
    CB_Enter_Jumps->setChecked(state_.Enter_Jumps_Field);
    CB_Auto_Size->setChecked(state_.Auto_Size_On_Double_Click);
    // setChecked emits toggled only on a change, so this call keeps the enabled states right even
    // when no box changed.
    Update_CheckBox();
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Called only after the type test has found a key press, so the cast is never applied to a
    // mouse event.
    const auto key = [event] { return static_cast<QKeyEvent*>(event)->key(); };
    // A left-button release, or Space, Return or Enter pressed on a slot, chooses that slot's
    // language. Any other event, or any other widget, goes to the base filter.
    if ((event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        || (event->type() == QEvent::KeyPress
            && (key() == Qt::Key_Space || key() == Qt::Key_Return || key() == Qt::Key_Enter))) {
        for (int i = 0; i < 6; ++i) {
            if (watched == I_Flag[i] || watched == L_Lang_Name[i]) {
                Choose_Language(i + 1);
                // Consuming the key keeps Return on a focused language from also reaching the
                // dialog and pressing OK.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velota
