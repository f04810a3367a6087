#include "topics/tftopictemplate.h"

#include "lang/message_ids.h"

#include "common/keyboard_access.h"
#include "state/title_panel.h"
#include "lang/message_table.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velota {

TFTopicTemplate::TFTopicTemplate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , RE_TopicTemplate(new QPlainTextEdit(this))
    , title_(new Title_Panel(this))
    , splitter_(new QSplitter(Qt::Vertical, this))
    , L_Keywords(new QLabel(this))
    , ASG_Keywords(new QTableWidget(this))
    , Btn_OK(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
    , frame_(this, title_, Btn_OK, Btn_Cancel)
{
    setObjectName(QStringLiteral("TFTopicTemplate"));
    setModal(true);
    RE_TopicTemplate->setObjectName(QStringLiteral("RE_TopicTemplate"));
    RE_TopicTemplate->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A template is typed as it is sent: tabs are text, not focus moves.
    RE_TopicTemplate->setTabChangesFocus(false);
    L_Keywords->setObjectName(QStringLiteral("L_Keywords"));
    ASG_Keywords->setObjectName(QStringLiteral("ASG_Keywords"));
    ASG_Keywords->setColumnCount(2);
    ASG_Keywords->verticalHeader()->hide();
    ASG_Keywords->horizontalHeader()->setStretchLastSection(true);
    ASG_Keywords->setColumnWidth(0, 120);
    ASG_Keywords->setSelectionMode(QAbstractItemView::SingleSelection);
    ASG_Keywords->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_Keywords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A double click or Return chooses a keyword; F2 still opens the cell,
    // so its text can be selected and copied.
    ASG_Keywords->setEditTriggers(QAbstractItemView::EditKeyPressed);
    ASG_Keywords->setTabKeyNavigation(false);
    ASG_Keywords->installEventFilter(this);
    connect(ASG_Keywords, &QTableWidget::doubleClicked, this,
        [this](const QModelIndex& index) { Insert_Keyword(index.row()); });
    // Enter belongs to the text box: it never closes the window.
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    Enter_Presses_When_Focused(Btn_OK);
    Enter_Presses_When_Focused(Btn_Cancel);
    // Tab is text here, so the keyboard confirms from the text box itself.
    Ctrl_Return_Presses(RE_TopicTemplate, Btn_OK);

    auto* legend = new QWidget(this);
    auto* legend_layout = new QVBoxLayout(legend);
    legend_layout->setContentsMargins(0, 0, 0, 0);
    legend_layout->addWidget(L_Keywords);
    legend_layout->addWidget(ASG_Keywords);
    splitter_->addWidget(RE_TopicTemplate);
    splitter_->addWidget(legend);
    // The text takes the height the window gains; the list keeps its rows.
    splitter_->setStretchFactor(0, 1);
    splitter_->setChildrenCollapsible(false);
    splitter_->setStretchFactor(1, 0);
    Enter_Presses_Focused_Buttons(this);

    frame_.Column()->addWidget(splitter_, 1);
    frame_.Finish();
    resize(640, 480);

    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    Set_Lang();
}

void TFTopicTemplate::Set_Lang()
{
    frame_.Set_Captions({Msg_Template_Topic_Title, Msg_Template_Topic_Description, Msg_Template_OK, 0, Msg_Template_Cancel, 0});
    L_Keywords->setText(Msg(Msg_Template_Keywords));
    ASG_Keywords->setHorizontalHeaderLabels({Msg(Msg_Template_Keyword), Msg(Msg_Template_Keyword_Description)});
    Name_Controls(this);
}

void TFTopicTemplate::Laod_Keywords()
{
    QList<std::pair<QString, QString>> keywords;
    if (TopicTemplate)
        keywords = {{QStringLiteral("$TIME$"), Msg(Msg_Keyword_Time)}, {QStringLiteral("$DESC$"), Msg(Msg_Keyword_Desc)}};
    ASG_Keywords->clearContents();
    ASG_Keywords->setRowCount(keywords.isEmpty() ? 1 : int(keywords.size()));
    for (int r = 0; r < ASG_Keywords->rowCount(); ++r) {
        // The keyword can be selected and copied; the description is read only.
        auto* keyword = new QTableWidgetItem(keywords.isEmpty() ? QString() : keywords[r].first);
        auto* description = new QTableWidgetItem(keywords.isEmpty() ? QString() : keywords[r].second);
        description->setFlags(description->flags() & ~Qt::ItemIsEditable);
        description->setToolTip(description->text());
        ASG_Keywords->setItem(r, 0, keyword);
        ASG_Keywords->setItem(r, 1, description);
    }
    Fit_Keywords();
}

void TFTopicTemplate::Fit_Keywords()
{
    ASG_Keywords->resizeRowsToContents();
    int height = ASG_Keywords->horizontalHeader()->sizeHint().height() + 2 * ASG_Keywords->frameWidth();
    for (int r = 0; r < ASG_Keywords->rowCount(); ++r)
        height += ASG_Keywords->rowHeight(r);
    ASG_Keywords->setMinimumHeight(height);
    ASG_Keywords->setMaximumHeight(height);
}

void TFTopicTemplate::Insert_Keyword(int row)
{
    const QTableWidgetItem* item = ASG_Keywords->item(row, 0);
    if (!item || item->text().isEmpty())
        return;
    QTextCursor cursor = RE_TopicTemplate->textCursor();
    cursor.insertText(item->text());
    RE_TopicTemplate->setTextCursor(cursor);
    RE_TopicTemplate->setFocus(Qt::OtherFocusReason);
}

bool TFTopicTemplate::eventFilter(QObject* watched, QEvent* event)
{
    // Return on the list chooses the current keyword; an open cell editor
    // has the focus and takes its own keys, so they never arrive here.
    if (watched == ASG_Keywords && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Insert_Keyword(ASG_Keywords->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFTopicTemplate::showEvent(QShowEvent* event)
{
    setWindowTitle(Msg(TopicTemplate ? Msg_Template_Template_Title : Msg_Template_Topic_Title));
    title_->description()->setText(Msg(TopicTemplate ? Msg_Template_Template_Description : Msg_Template_Topic_Description));
    Laod_Keywords();
    QDialog::showEvent(event);
    RE_TopicTemplate->setFocus();
}

void TFTopicTemplate::Set_Text(const QString& text)
{
    RE_TopicTemplate->clear();
    RE_TopicTemplate->setPlainText(text);
    given_ = text;
    shown_ = RE_TopicTemplate->document()->toRawText();
}

QString TFTopicTemplate::Text() const
{
    // toPlainText would turn no-break spaces into blanks and line separators
    // into line breaks. The document keeps a paragraph separator only as the
    // end of a line, so one given in the text survives only while the text is
    // left alone.
    const QString raw = RE_TopicTemplate->document()->toRawText();
    if (raw == shown_)
        return given_;
    QString text = raw;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace velota
