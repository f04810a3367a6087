#pragma once
// The template editor: one template cell of the topic editor as multi-line
// text, with the keywords it may use beside it.

#include "state/dialog_frame.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace velota {

class Title_Panel;

class TFTopicTemplate : public QDialog {
    Q_OBJECT
public:
    explicit TFTopicTemplate(QWidget* parent = nullptr);

    // Set by the topic editor before opening: the edited cell is a template.
    bool TopicTemplate = false;

    void Set_Lang();

    // The text to edit, and the text as typed: no-break spaces and line
    // separators stay as they are, line breaks are "\n", and a text left
    // alone comes back exactly as it was given.
    void Set_Text(const QString& text);
    QString Text() const;

    QPlainTextEdit* RE_TopicTemplate;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Laod_Keywords();
    // Fixes the list's height to show every keyword row without scrolling.
    void Fit_Keywords();
    // Puts the keyword of that row at the cursor of the text box.
    void Insert_Keyword(int row);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString given_; // the text given to Set_Text
    QString shown_; // the editor's raw text right after it

    Title_Panel* title_;
    QSplitter* splitter_;
    QLabel* L_Keywords;
    QTableWidget* ASG_Keywords;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    Dialog_Frame frame_;
};

} // namespace velota
