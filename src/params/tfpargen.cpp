/*
 * Builds the communication parameters dialog. Order_TAB_Panels makes PG_Panel_Count collapsible
 * panels inside a scroll area. Build_Rows walks the Row_Shapes table, creates each row's controls
 * in its panel and binds them by name into fields_. Set_Lang fills in their texts and runs the
 * first layout pass. exec reads the file through Fill_From_File and Fill. After that, edits
 * schedule the budget figure and clear the refusal mark, while layout switches and lists go
 * through On_Change to Move_GroupBoxs. filling_ keeps those passes quiet during bulk fills. OK
 * validates the values, leads to the first refused field or writes the file.
 */
#include "params/tfpargen.h"

#include "lang/message_ids.h"

#include "common/keyboard_access.h"
#include "common/prompts.h"
#include "lang/message_table.h"
#include "params/collapsible_panel.h"
#include "params/pargen_broker_trigger.h"
#include "params/pargen_budget_view.h"
#include "params/pargen_check.h"
#include "params/pargen_keys.h"
#include "params/pargen_rows.h"
#include "params/pargen_tls_view.h"
#include "params/secret_field.h"
#include "state/run_state.h"
#include "state/title_panel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace velota {
namespace {

// The dialog's fixed width and starting height. Caption_Width is shared by every caption label and
// the gateway check box, so the fields of all rows line up.
constexpr int Client_Width = 460;
constexpr int Client_Height = 700;
constexpr int Caption_Width = 150;

// The name is converted to Latin-1 for the key lookup. A name that is not a known key counts as
// not secret.
bool Is_Secret(const QString& name)
{
    PG_Key key;
    return Find_Key(name.toLatin1().constData(), key) && Is_Secret_Field(key);
}

// The controls under w in the order its layouts place them: down a column,
// along a row. A control's own insides (a text box's viewport) are its own.
void Controls_In_Layout_Order(QWidget* w, QList<QWidget*>& out)
{
    // A widget that takes Tab focus is one stop: it is added once and its children are not walked.
    // For example, a text box's viewport never enters the list.
    if (w->focusPolicy() & Qt::TabFocus) {
        if (!out.contains(w))
            out << w;
        return;
    }
    // A container with no layout adds nothing here. Order_Tab_Down_The_Panels picks up its
    // focusable children in its second loop.
    QLayout* layout = w->layout();
    if (!layout)
        return;
    // std::function lets the lambda call itself for nested layouts. Spacer items have neither a
    // widget nor a layout and are skipped.
    const std::function<void(QLayout*)> walk = [&](QLayout* l) {
        for (int i = 0; i < l->count(); ++i) {
            if (QWidget* child = l->itemAt(i)->widget())
                Controls_In_Layout_Order(child, out);
            else if (QLayout* inner = l->itemAt(i)->layout())
                walk(inner);
        }
    };
    walk(layout);
}

// Tab goes down the panels as they stand: each panel's bar, then its rows
// and buttons, then OK and Cancel. Left alone, the chain would follow the
// order the controls were made in: every bar first (the panels are made
// before their rows), and the connection test, made before the panels,
// ahead of its panel.
void Order_Tab_Down_The_Panels(QWidget* window, const std::array<Collapsible_Panel*, PG_Panel_Count>& panels,
    const QList<QWidget*>& after)
{
    // The chain is built panel by panel, each in layout order, and OK and Cancel are appended at
    // the end.
    QList<QWidget*> chain;
    for (Collapsible_Panel* panel : panels) {
        Controls_In_Layout_Order(panel, chain);
        // Whatever no layout holds keeps its place after the rest.
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && panel->isAncestorOf(w) && !chain.contains(w))
                chain << w;
        }
    }
    chain << after;
    // Each pair is linked in turn, so a chain of a, b, c gives a→b, then b→c.
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace

// Each caption is numbered from one: index 0 becomes "1. " followed by that panel's message.
QStringList PG_Panel_Captions()
{
    QStringList captions;
    for (int i = 0; i < PG_Panel_Count; ++i)
        captions << QStringLiteral("%1. ").arg(i + 1) + Msg(PG_Panel_Caption_Messages[i]);
    return captions;
}

// Composes the captions in the current language and passes them to the main constructor.
TFParGen::TFParGen(Run_State& state, QWidget* parent)
    : TFParGen(state, PG_Panel_Captions(), parent)
{
}

// Members are built in the header's declaration order. That order puts title_ and both buttons
// before frame_, and L_Bank2_Budget before budget_, which receives it. The broker test and the
// budget get a callback that compiles the values current at the time they call it.
TFParGen::TFParGen(Run_State& state, const QStringList& panel_captions, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , state_(state)
    , title_(new Title_Panel(this))
    , CPG(new QScrollArea(this))
    , Btn_OK(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
    , frame_(this, title_, Btn_OK, Btn_Cancel)
    , broker_test_(new Broker_Test_Trigger(this, state.Files, [this] { return ParGen_Document(Current_Values()); }))
    , L_Bank2_Budget(new QLabel(this))
    , tls_(new Tls_Presenter(this))
    , budget_(new Budget_Presenter(L_Bank2_Budget, state.Files, [this] { return ParGen_Document(Current_Values()); }, this))
    , keys_(new Pargen_Keys(this, CPG, [this](QStringView name) { return fields_.Find<QWidget>(name); }))
{
    setObjectName(QStringLiteral("TFParGen"));
    setModal(true);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setWidgetResizable(true);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setFrameShape(QFrame::NoFrame);
    // Return in a field must not confirm the whole configuration.
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    Enter_Presses_When_Focused(Btn_OK);
    Enter_Presses_When_Focused(Btn_Cancel);

    // Panels must exist before the rows, because each row is added to its panel's body layout. The
    // broker test is placed after the rows, so it ends up at the foot of its panel.
    Order_TAB_Panels(panel_captions);
    Build_Rows();

    // The connection test sits at the foot of the MQTT panel.
    broker_test_->Place(panels_[2]->Body_Layout());

    // Any change may move the figure; it is measured once typing pauses. An
    // edit also takes the mark of a refusal off its field.
    fields_.For_Each([this](auto* w) {
        using W = std::remove_pointer_t<decltype(w)>;
        // Clear_Refusal_Mark acts only when w is the field currently marked.
        const auto edited = [this, w] { Clear_Refusal_Mark(w); };
        // A line edit schedules the budget on any text change but clears its mark only on
        // textEdited, which fires for user edits. A combo box clears only on activated.
        // QPlainTextEdit has only textChanged, so a text set by code, such as a loaded PEM file,
        // also clears the mark.
        if constexpr (std::is_same_v<W, QLineEdit>) {
            connect(w, &QLineEdit::textChanged, budget_, &Budget_Presenter::Schedule);
            connect(w, &QLineEdit::textEdited, this, edited);
        } else if constexpr (std::is_same_v<W, QPlainTextEdit>) {
            connect(w, &QPlainTextEdit::textChanged, budget_, &Budget_Presenter::Schedule);
            connect(w, &QPlainTextEdit::textChanged, this, edited);
        } else if constexpr (std::is_same_v<W, QCheckBox>) {
            connect(w, &QCheckBox::toggled, budget_, &Budget_Presenter::Schedule);
            connect(w, &QCheckBox::toggled, this, edited);
        } else {
            connect(w, &QComboBox::currentIndexChanged, budget_, &Budget_Presenter::Schedule);
            connect(w, &QComboBox::activated, this, edited);
        }
    });
    // Called after Build_Rows, so the TLS texts are already attached to the presenter.
    tls_->Watch(fields_.TLS_Client_Auth_Key_Password);

    // The fields scroll into sight as they take the focus; the scrolled
    // area itself is no stop of its own.
    CPG->setFocusPolicy(Qt::NoFocus);
    // Runs after every row and the broker test exist, with OK and Cancel as the last two stops.
    Order_Tab_Down_The_Panels(this, panels_, {Btn_OK, Btn_Cancel});
    // The budget label goes below the scroll area, not inside it, so it stays in view while the
    // panels scroll.
    frame_.Column()->addWidget(CPG, 1);
    frame_.Column()->addWidget(L_Bank2_Budget);
    frame_.Finish();

    // The width is fixed; the height is the user's.
    setMinimumSize(Client_Width, 240);
    setMaximumWidth(Client_Width);
    resize(Client_Width, Client_Height);

    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    Enter_Presses_Focused_Buttons(this);

    keys_->Watch();

    // Set_Lang ends with the layout pass (Move_GroupBoxs), run once here.
    Set_Lang();
}

TFParGen::~TFParGen() = default;

void TFParGen::Order_TAB_Panels(const QStringList& captions)
{
    // The stack is created without a parent. setWidget below gives it to the scroll area. A
    // captions list shorter than the panel count leaves the missing captions empty, because value
    // returns an empty string.
    auto* stack = new QWidget;
    stack->setObjectName(QStringLiteral("Stack"));
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (int i = 0; i < PG_Panel_Count; ++i) {
        auto* panel = new Collapsible_Panel(stack);
        panel->setObjectName(QLatin1String(PG_Panel_Names[i]));
        panel->Set_Caption(captions.value(i));
        column->addWidget(panel);
        panels_[i] = panel;
    }
    column->addStretch(1);
    CPG->setWidget(stack);
    // Only an expansion made by the user on this panel triggers a layout pass. Collapsing it does
    // not.
    connect(panels_[2], &Collapsible_Panel::Expanded_By_User, this, [this](bool expanded) {
        if (expanded)
            Move_GroupBoxs();
    });
}

void TFParGen::Build_Rows()
{
    const Row_Shape* shapes = Row_Shapes();
    // The table is indexed by row number, which the assert checks. Row_Panel counts from 1, hence
    // the -1 for panels_.
    for (int i = 0; i < PG_Row_Count; ++i) {
        const Row_Shape& shape = shapes[i];
        Q_ASSERT(int(shape.row) == i);
        Collapsible_Panel* panel = panels_[Row_Panel(shape.row) - 1];
        auto* row = new QWidget(panel);
        const QString name = QLatin1String(Row_Name(shape.row));
        row->setObjectName(QStringLiteral("Row_") + name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        panel->Body_Layout()->addWidget(row);
        rows_[i] = row;

        // Set_Lang finds this label again by its name, "L_" plus the row name, as a direct child
        // of the row.
        const auto caption_label = [&] {
            auto* label = new QLabel(row);
            label->setObjectName(QStringLiteral("L_") + name);
            label->setWordWrap(true);
            label->setFixedWidth(Caption_Width);
            line->addWidget(label);
            return label;
        };
        // With prefix P, this makes edits E_P1 to E_P4, bound in fields_ as P1 to P4, with a dot
        // label after each of the first three.
        const auto add_bytes = [&](const QString& prefix) {
            for (int b = 1; b <= 4; ++b) {
                auto* edit = new QLineEdit(row);
                edit->setObjectName(QStringLiteral("E_") + prefix + QString::number(b));
                edit->setFixedWidth(44);
                edit->setAlignment(Qt::AlignRight);
                Pargen_Keys::Mark_Address_Byte(edit);
                line->addWidget(edit);
                fields_.Bind(QString(prefix + QString::number(b)), edit);
                if (b < 4)
                    line->addWidget(new QLabel(QStringLiteral("."), row));
            }
            line->addStretch(1);
        };
        // Only the check boxes named in Layout_Switches trigger a layout pass when toggled.
        const auto add_check = [&](const QString& field) {
            auto* box = new QCheckBox(row);
            box->setObjectName(QStringLiteral("CB_") + field);
            fields_.Bind(field, box);
            for (const char* s : Layout_Switches) {
                if (field == QLatin1String(s))
                    connect(box, &QCheckBox::toggled, this, &TFParGen::On_Change);
            }
            return box;
        };

        switch (shape.kind) {
        case Kind::Edit: {
            caption_label();
            auto* edit = new QLineEdit(row);
            edit->setObjectName(QStringLiteral("E_") + name);
            // A row with max_length 0 gets no typing limit.
            if (shape.max_length > 0)
                edit->setValidator(new Typing_Limit(shape.max_length, shape.digits, edit));
            line->addWidget(edit, 1);
            fields_.Bind(name, edit);
            if (Is_Secret(name))
                line->addWidget(Add_Show_Button(edit));
            break;
        }
        case Kind::Memo: {
            caption_label();
            auto* memo = new QPlainTextEdit(row);
            memo->setObjectName(QStringLiteral("RE_") + name);
            memo->setFixedHeight(64);
            memo->setTabChangesFocus(true);
            fields_.Bind(name, memo);
            // Gives 0 to 2 for the three TLS texts and -1 for any other memo.
            const int tls = Tls_Presenter::Index_Of(name);
            // Under a TLS text: its file button, what it holds, what is wrong.
            if (tls >= 0) {
                QWidget* column = tls_->Attach(tls, memo, name, row);
                line->addWidget(column, 1);
                // The client key: masked where the text box stood, above its file button.
                if (Is_Secret(name)) {
                    // The index is read before the Secret_Memo is made, because making it moves
                    // the memo into the new holder. The holder then takes the memo's place, above
                    // the file button.
                    auto* stack = static_cast<QBoxLayout*>(column->layout());
                    const int at = stack->indexOf(memo);
                    stack->insertWidget(at, new Secret_Memo(memo, column));
                }
            } else if (Is_Secret(name))
                line->addWidget(new Secret_Memo(memo, row), 1);
            else
                line->addWidget(memo, 1);
            break;
        }
        case Kind::Switch:
            line->addWidget(add_check(name), 1);
            break;
        case Kind::List: {
            caption_label();
            auto* list = new QComboBox(row);
            list->setObjectName(QStringLiteral("CB_") + name);
            list->addItems(shape.entries);
            line->addWidget(list, 1);
            fields_.Bind(name, list);
            // Only the lists named in Layout_Lists re-run the layout when their choice changes.
            for (const char* s : Layout_Lists) {
                if (name == QLatin1String(s))
                    connect(list, &QComboBox::currentIndexChanged, this, &TFParGen::On_Change);
            }
            break;
        }
        case Kind::Address:
            caption_label();
            add_bytes(name);
            break;
        case Kind::Gateway: {
            // A gateway row has no caption label. Its switch stands in that column at
            // Caption_Width, followed by the four address bytes.
            QCheckBox* box = add_check(QLatin1String(shape.switch_field));
            box->setFixedWidth(Caption_Width);
            line->addWidget(box);
            add_bytes(name);
            break;
        }
        case Kind::Heading: {
            auto* label = new QLabel(row);
            label->setObjectName(QStringLiteral("L_") + name);
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            line->addWidget(label, 1);
            break;
        }
        }
    }
}

void TFParGen::Set_Lang()
{
    frame_.Set_Captions({Msg_PG_Title, Msg_PG_Description, Msg_PG_OK, Msg_PG_OK_Hint, Msg_PG_Cancel, Msg_PG_Cancel_Hint});

    // Each label is looked up by name, so rows without a caption label, such as switches and
    // gateways, are skipped here.
    const Row_Shape* shapes = Row_Shapes();
    for (int i = 0; i < PG_Row_Count; ++i) {
        const Row_Shape& shape = shapes[i];
        QWidget* row = rows_[i];
        const QString name = QLatin1String(Row_Name(shape.row));
        if (QLabel* label = row->findChild<QLabel*>(QStringLiteral("L_") + name, Qt::FindDirectChildrenOnly)) {
            // A heading joins its translated caption and its fixed text with " - ". Other rows use
            // the caption message when one is set, otherwise the fixed text.
            if (shape.kind == Kind::Heading)
                label->setText(Msg(shape.caption) + QStringLiteral(" - ") + QLatin1String(shape.fixed));
            else if (shape.caption != 0)
                label->setText(Msg(shape.caption));
            else
                label->setText(QLatin1String(shape.fixed));
        }
        switch (shape.kind) {
        case Kind::Edit:
        case Kind::Memo:
        case Kind::List:
            // A hint of 0 leaves the tooltip as it was.
            if (shape.hint != 0)
                fields_.Find<QWidget>(name)->setToolTip(Msg(shape.hint));
            break;
        case Kind::Switch: {
            QCheckBox* box = fields_.Find<QCheckBox>(name);
            box->setText(Msg(shape.caption));
            box->setToolTip(Msg(shape.hint));
            break;
        }
        case Kind::Address:
            // Byte b gets hint + b - 1, so the four bytes take hint to hint + 3.
            for (int b = 1; b <= 4; ++b)
                fields_.Find<QWidget>(Byte_Field(shape, b))->setToolTip(Msg(shape.hint + b - 1));
            break;
        case Kind::Gateway: {
            QCheckBox* box = fields_.Find<QCheckBox>(QString::fromLatin1(shape.switch_field));
            box->setText(Msg(shape.caption));
            box->setToolTip(Msg(shape.hint));
            // Here the switch takes hint itself, so the bytes take hint + 1 to hint + 4.
            for (int b = 1; b <= 4; ++b)
                fields_.Find<QWidget>(Byte_Field(shape, b))->setToolTip(Msg(shape.hint + b));
            break;
        }
        case Kind::Heading:
            break;
        }
        // Lists whose entries are translated start over at their first entry;
        // the uplink type keeps its choice, as it did while its entries were
        // written in the code.
        if (shape.kind == Kind::List && shape.entry_count > 0) {
            QComboBox* list = fields_.Find<QComboBox>(name);
            const int chosen = list->currentIndex();
            // Clearing and refilling the list fires currentIndexChanged. filling_ keeps On_Change
            // from running a layout pass for each of those changes. The earlier value is restored,
            // so a call made during Fill stays quiet. An empty list has chosen = -1, which max
            // turns into entry 0.
            const bool was_filling = std::exchange(filling_, true);
            list->clear();
            for (int e = 0; e < shape.entry_count; ++e)
                list->addItem(Msg(shape.first_entry + e));
            list->setCurrentIndex(shape.row == PG_Row::Select_Device ? std::max(chosen, 0) : 0);
            filling_ = was_filling;
        }
    }
    // Runs after the lists are refilled, because the layout reads their current entries.
    Move_GroupBoxs();
    Name_Controls(this);
    // After the pass above, which would name every show button alike.
    for (int i = 0; i < PG_Row_Count; ++i) {
        const QString name = QLatin1String(Row_Name(shapes[i].row));
        // Several secrets share a caption ("Password"): the panel tells them apart.
        const QString caption = QStringLiteral("%1, %2").arg(Msg(shapes[i].caption),
            panels_[Row_Panel(shapes[i].row) - 1]->Caption());
        // findChild searches the whole row. A Secret_Memo names its own button and both text
        // boxes. A plain secret edit's button is found by its "Btn_Show_" name.
        if (auto* memo = rows_[i]->findChild<Secret_Memo*>())
            memo->Set_Lang(caption);
        else if (auto* button = rows_[i]->findChild<QToolButton*>(QStringLiteral("Btn_Show_") + name))
            Set_Show_Button_Texts(button, caption);
    }
}

void TFParGen::Fill(const ParGen& p)
{
    // The filling_ flag keeps layout lists and switches from starting a layout pass for every
    // field set. The TLS checks and the budget are then refreshed once at the end.
    const bool was_filling = std::exchange(filling_, true);
    fields_.Fill(p);
    filling_ = was_filling;
    Update_Tls_Checks();
    Update_Budget();
}

ParGen TFParGen::Current_Values() const
{
    return fields_.Values();
}

void TFParGen::Move_GroupBoxs()
{
    // Visibility and enabling of every row come from Layout_ParGen on the current values. Panels 6
    // and 7 (the seventh and eighth) are WiFi and GSM, which are also enabled and expanded from
    // it.
    const ParGen_Layout layout = Layout_ParGen(Current_Values());
    for (int i = 0; i < PG_Row_Count; ++i) {
        rows_[i]->setVisible(layout.Rows[i].Shown);
        rows_[i]->setEnabled(layout.Rows[i].Enabled);
    }
    Collapsible_Panel* wifi = panels_[6];
    Collapsible_Panel* gsm = panels_[7];
    wifi->setEnabled(layout.WiFi.Enabled);
    wifi->Set_Expanded(layout.WiFi.Expanded);
    gsm->setEnabled(layout.GSM.Enabled);
    gsm->Set_Expanded(layout.GSM.Expanded);
}

void TFParGen::On_Change()
{
    if (!filling_)
        Move_GroupBoxs();
}

// Topics are read first. If the file has an error, the fields are left untouched and false is
// returned. Fill does not lay out the panels, so the pass follows here.
bool TFParGen::Fill_From_File()
{
    budget_->Read_Topics();
    QString error;
    const ParGen values = Read_ParGen(state_.Files.ParGen_File, &error);
    if (!error.isEmpty()) {
        Show_Error(error);
        return false;
    }
    Fill(values);
    Move_GroupBoxs();
    return true;
}

int TFParGen::exec()
{
    // A file that cannot be read means the dialog returns Rejected without ever being shown.
    if (!Fill_From_File())
        return QDialog::Rejected;
    return QDialog::exec();
}

void TFParGen::Btn_OKClick()
{
    const ParGen values = Current_Values();
    // Only the first failure is reported, and nothing is written. A failed write also keeps the
    // dialog open. accept runs only after a successful write.
    if (const ParGen_Failure failure = First_ParGen_Failure(values); !failure.Ok()) {
        Show_Error(Msg(failure.Message));
        Lead_To_Field(failure.Key);
        return;
    }
    QString error;
    if (!Write_ParGen(state_.Files.ParGen_File, values, &error)) {
        Show_Error(error);
        return;
    }
    accept();
}

void TFParGen::Lead_To_Field(PG_Key key)
{
    // A key with no bound control leaves everything as it is.
    QWidget* field = fields_.Find<QWidget>(QString::fromLatin1(Key_Name(key)));
    if (!field)
        return;
    // Passing refused_ as the edited field always matches, so the previous mark is removed before
    // the new one is set.
    Clear_Refusal_Mark(refused_);
    panels_[Row_Panel(Key_Row(key)) - 1]->Set_Expanded(true);
    // The panel's new height must be known before the stack can scroll to it.
    QWidget* stack = CPG->widget();
    stack->layout()->activate();
    // The stack is made at least as tall as the viewport and no shorter than its size hint.
    // ensureWidgetVisible then works on the expanded panel's real position.
    stack->resize(CPG->viewport()->width(), std::max(CPG->viewport()->height(), stack->sizeHint().height()));
    // Leaves a margin of 20 pixels horizontally and 40 vertically around the field.
    CPG->ensureWidgetVisible(field, 20, 40);
    field->setFocus(Qt::OtherFocusReason);
    // The property and the red border are both undone by Clear_Refusal_Mark.
    field->setProperty("refused", true);
    field->setStyleSheet(QStringLiteral("border: 2px solid #d00000;"));
    refused_ = field;
}

void TFParGen::Clear_Refusal_Mark(QWidget* edited)
{
    // A null pointer, or an edit to any field other than the marked one, changes nothing.
    if (!edited || edited != refused_)
        return;
    refused_->setProperty("refused", false);
    refused_->setStyleSheet(QString());
    refused_ = nullptr;
}

void TFParGen::Update_Tls_Checks()
{
    tls_->Update();
}

void TFParGen::Update_Budget()
{
    budget_->Update();
}

bool TFParGen::Load_Pem_File(const QString& field, const QString& path)
{
    // A field that is not one of the three TLS texts returns false at once, without calling the
    // presenter.
    const int index = Tls_Presenter::Index_Of(field);
    return index >= 0 && tls_->Load_Pem_File(index, path);
}

void TFParGen::Test_Connection()
{
    broker_test_->Run();
}

TFBroker_Test* TFParGen::Broker_Test_Window() const
{
    return broker_test_->Window();
}

void TFParGen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred after the base class has shown the dialog, on every showing.
    Centre_On_Screen(this);
}

} // namespace velota
