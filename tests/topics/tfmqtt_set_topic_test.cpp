#include "topics/tfmqtt_set_topic.h"

#include "app/projects.h"
#include "app/tfvelotafirmware.h"

#include "support/files.h"
#include "support/modal.h"
#include "support/prompt_recorder.h"
#include "topics/tftopicimport.h"
#include "topics/tftopictemplate.h"
#include "topics/topic_csv.h"
#include "topics/topic_grid_view.h"
#include "topics/topic_rows.h"
#include "lang/message_table.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QTest>
#include <gtest/gtest.h>

using namespace velota;
using velota::testing::Prompt_Recorder;
using velota::testing::Read_File;
using velota::testing::When_Modal_Opens;
using velota::testing::Write_File;

namespace {

QByteArray Publish_Row_Xml(const QByteArray& topic, const QByteArray& ip, const QByteArray& extra = {})
{
    return "<row Topic=\"" + topic + "\" Retained=\"Y\" QoS=\"1\" IPAddress=\"" + ip + "\" DataType=\"Int\" Time=\"500\" "
        + extra + " Mnemonic=\"m " + topic + "\"/>";
}

QByteArray Topic_File(const QByteArray& publish, const QByteArray& subscribe = {})
{
    return "<MQTT_Set_Topic><MQTT_Publish>" + publish + "</MQTT_Publish><MQTT_Subscribe>" + subscribe
        + "</MQTT_Subscribe></MQTT_Set_Topic>";
}

const QByteArray Sub_Row = "<row Topic=\"cmd\" Retained=\"N\" QoS=\"2\" IPAddress=\"10.0.0.1\" Port=\"502\" EthType=\"UDP\" Mnemonic=\"c\"/>";

// Column numbers of the grids (file order after the row number).
constexpr int Pub_Topic = 1, Pub_Retained = 2, Pub_IP = 7, Pub_Template = 10, Pub_Mnemonic = 15;
constexpr int Sub_Topic = 1;

struct Editor_Fixture : ::testing::Test {
    QTemporaryDir dir;
    Run_State state;
    std::unique_ptr<TFMQTT_Set_Topic> editor;

    void SetUp() override
    {
        state.Project_Path = dir.path();
        Set_Files(state);
        editor = std::make_unique<TFMQTT_Set_Topic>(state);
    }

    QString Cell(Topic_Grid_View* grid, int row, int column)
    {
        return grid->model()->index(row - 1, column).data(Qt::EditRole).toString();
    }
    void Set_Cell(Topic_Grid_View* grid, int row, int column, const QString& text)
    {
        grid->model()->setData(grid->model()->index(row - 1, column), text, Qt::EditRole);
    }
    void Select(Topic_Grid_View* grid, int row, int column)
    {
        editor->findChild<QTabWidget*>("PC_Topics")->setCurrentWidget(grid);
        grid->setCurrentIndex(grid->model()->index(row - 1, column));
    }
    // The line editor open in the grid, after F2 on the current cell.
    QLineEdit* Open_Editor(Topic_Grid_View* grid)
    {
        QTest::keyClick(grid, Qt::Key_F2);
        return Open_Editor_Of(grid);
    }
    QLineEdit* Open_Editor_Of(Topic_Grid_View* grid)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return grid->viewport()->findChild<QLineEdit*>();
    }
    void Click(const char* button) { QTest::mouseClick(editor->findChild<QPushButton*>(button), Qt::LeftButton); }
    void Reopen()
    {
        editor->hide();
        editor->show();
    }
};

} // namespace

TEST_F(Editor_Fixture, OpeningShowsTheFileAndForgetsEarlierEdits)
{
    Write_File(state.Files.Topic_File, Topic_File(Publish_Row_Xml("a", "1.2.3.4") + Publish_Row_Xml("b", "1.2.3.5"), Sub_Row));
    editor->show();
    Topic_Grid_View* pub = editor->ACG_Pub;
    EXPECT_EQ(editor->Current_Grid(), pub);
    EXPECT_EQ(Cell(pub, 2, Pub_Topic), "b");
    EXPECT_EQ(Cell(pub, 2, 0), "2");
    EXPECT_EQ(pub->model()->index(0, Pub_Retained).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(Cell(editor->ACG_Sub, 1, 9), "UDP");

    // Shown columns, headers and hints; carried ones hidden but kept.
    QStringList shown;
    for (int c = 0; c < pub->model()->columnCount(); ++c) {
        if (!pub->isColumnHidden(c))
            shown << pub->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(shown, (QStringList{"N", "Topic", "Retained", "QoS", "IP Address", "Input Template", "Template", "Mnemonic"}));
    EXPECT_EQ(Cell(pub, 1, 4), "Int");
    EXPECT_EQ(pub->model()->headerData(Pub_IP, Qt::Horizontal, Qt::ToolTipRole).toString(),
        "Insert the IP Address of Device that Send the Message");
    EXPECT_EQ(editor->Hint_MQTT_Set_Topic_Pub.size(), 15);
    EXPECT_EQ(editor->Hint_MQTT_Set_Topic_Sub.value(9), "Insert the Input Template of MQTT Message");

    // Toggling a check box writes "Y" / "N".
    pub->model()->setData(pub->model()->index(1, Pub_Retained), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(Cell(pub, 2, Pub_Retained), "N");

    Set_Cell(pub, 1, Pub_Topic, "changed");
    editor->findChild<QTabWidget*>("PC_Topics")->setCurrentIndex(1);
    Reopen();
    EXPECT_EQ(editor->Current_Grid(), pub);
    EXPECT_EQ(Cell(pub, 1, Pub_Topic), "a");
    EXPECT_EQ(Cell(pub, 2, Pub_Retained), "Y");
}

TEST_F(Editor_Fixture, PasteNeedsACopyFromTheSameGridInThisOpening)
{
    Write_File(state.Files.Topic_File, Topic_File(Publish_Row_Xml("a", "1.2.3.4"), Sub_Row));
    editor->show();
    Prompt_Recorder prompts;
    Select(editor->ACG_Pub, 1, Pub_Topic);
    Click("Btn_Copy_Row");
    Select(editor->ACG_Sub, 3, Sub_Topic);
    Click("Btn_Paste_Row");
    EXPECT_EQ(prompts.texts, QStringList{"Error!!! Copy a valid row before Paste it"});
    EXPECT_EQ(Cell(editor->ACG_Sub, 3, Sub_Topic), "");

    // Into its own grid, with every field, the carried ones included.
    Select(editor->ACG_Pub, 3, Pub_Topic);
    Click("Btn_Paste_Row");
    EXPECT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(editor->ACG_Pub->grid_model()->grid().Rows[2].mid(1), editor->ACG_Pub->grid_model()->grid().Rows[0].mid(1));

    // The clipboard outlives the opening; the copy flags do not.
    Reopen();
    Select(editor->ACG_Pub, 2, Pub_Topic);
    Click("Btn_Paste_Row");
    EXPECT_EQ(prompts.texts.last(), "Error!!! Copy a valid row before Paste it");
    EXPECT_EQ(state.Row_Clipboard.value(0), "a");
}

TEST_F(Editor_Fixture, DeleteAsksAndNoKeepsTheRows)
{
    Write_File(state.Files.Topic_File,
        Topic_File(Publish_Row_Xml("a", "1.2.3.4") + Publish_Row_Xml("b", "1.2.3.5") + Publish_Row_Xml("c", "1.2.3.6")));
    editor->show();
    Prompt_Recorder prompts;
    Select(editor->ACG_Pub, 2, Pub_IP);
    prompts.answers = {Prompt_Answer::No};
    Click("Btn_Delete_Row");
    EXPECT_EQ(prompts.texts, QStringList{"Are you sure to delete the Row number 2"});
    EXPECT_EQ(prompts.prompts[0].kind, Prompt_Kind::Confirmation);
    EXPECT_EQ(Cell(editor->ACG_Pub, 2, Pub_Topic), "b");

    prompts.answers.assign(1, Prompt_Answer::Yes);
    Click("Btn_Delete_Row");
    EXPECT_EQ(Cell(editor->ACG_Pub, 2, Pub_Topic), "c");
    EXPECT_EQ(Cell(editor->ACG_Pub, 3, Pub_Topic), "");
    EXPECT_EQ(Cell(editor->ACG_Pub, 2, 0), "2");

    // Insert on the subscribe page touches only the subscribe grid.
    Select(editor->ACG_Sub, 1, Sub_Topic);
    Click("Btn_Insert_Row");
    EXPECT_EQ(Cell(editor->ACG_Pub, 1, Pub_Topic), "a");
}

TEST_F(Editor_Fixture, TemplateEditedInTheTemplateEditorIsSavedWithItsLineBreaks)
{
    Write_File(state.Files.Topic_File, Topic_File(Publish_Row_Xml("a", "1.2.3.4", "Template=\"$VALUE$\"")));
    editor->show();
    Topic_Grid_View* pub = editor->ACG_Pub;
    const QString text = "{\n  \"v\": \"$VALUE$\",\n  \"t\": \"$TIME$\"\n}";

    auto double_click = [&](int row, int column, std::function<void(TFTopicTemplate*)> step) {
        bool seen = false;
        When_Modal_Opens([&](QWidget* dialog) {
            seen = true;
            step(qobject_cast<TFTopicTemplate*>(dialog));
        });
        const QRect cell = pub->visualRect(pub->model()->index(row - 1, column));
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(pub->viewport(), Qt::LeftButton, {}, cell.center());
        return seen;
    };

    // Cancel keeps the cell.
    ASSERT_TRUE(double_click(1, Pub_Template, [&](TFTopicTemplate* t) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->windowTitle(), "Set Template");
        EXPECT_EQ(t->RE_TopicTemplate->toPlainText(), "$VALUE$");
        auto* keywords = t->findChild<QTableWidget*>("ASG_Keywords");
        ASSERT_EQ(keywords->rowCount(), 2);
        EXPECT_EQ(keywords->item(0, 0)->text(), "$TIME$");
        EXPECT_EQ(keywords->item(1, 0)->text(), "$DESC$");
        EXPECT_EQ(keywords->item(1, 1)->text(), "Description for the M-Bus meter (defined in the section “M-Bus”)");
        t->RE_TopicTemplate->setPlainText("lost");
        QTest::mouseClick(t->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
    }));
    EXPECT_EQ(Cell(pub, 1, Pub_Template), "$VALUE$");

    ASSERT_TRUE(double_click(1, Pub_Template, [&](TFTopicTemplate* t) {
        t->RE_TopicTemplate->setPlainText(text);
        QTest::mouseClick(t->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    }));
    EXPECT_EQ(Cell(pub, 1, Pub_Template), text);
    EXPECT_FALSE(pub->isPersistentEditorOpen(pub->model()->index(0, Pub_Template)));

    Prompt_Recorder prompts;
    Click("Btn_OK");
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join('\n').toStdString();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    Topic_Tables back;
    ASSERT_TRUE(Load_Topic_Tables(state.Files.Topic_File, back));
    ASSERT_EQ(back.Publish.size(), 1);
    EXPECT_EQ(back.Publish[0].Template, text);
    EXPECT_EQ(back.Publish[0].DataType, "Int"); // carried through
    EXPECT_EQ(back.Publish[0].Time, "500");
}

TEST_F(Editor_Fixture, OkThatFailsOnRow3WritesNothing)
{
    const QByteArray original
        = Topic_File(Publish_Row_Xml("a", "1.2.3.4") + Publish_Row_Xml("b", "1.2.3.5") + Publish_Row_Xml("c", "1.2.3"));
    Write_File(state.Files.Topic_File, original);
    editor->show();
    Prompt_Recorder prompts;
    Set_Cell(editor->ACG_Pub, 1, Pub_Mnemonic, "edited");
    Click("Btn_OK");
    EXPECT_EQ(prompts.texts,
        QStringList{"Error row 3!! [MQTT Publish] IP Address must be a Valid IP Address (Ex. 192.168.2.167)"});
    EXPECT_EQ(prompts.prompts[0].kind, Prompt_Kind::Error);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(Read_File(state.Files.Topic_File), original);
    EXPECT_EQ(Cell(editor->ACG_Pub, 1, Pub_Mnemonic), "edited");
    // The refused cell is the one selected.
    EXPECT_EQ(editor->ACG_Pub->currentIndex(), editor->ACG_Pub->model()->index(2, Pub_IP));
}

TEST_F(Editor_Fixture, ARefusalInTheOtherTableShowsItsPageAndCell)
{
    const QByteArray bad_qos = QByteArray(Sub_Row).replace("QoS=\"2\"", "QoS=\"7\"");
    Write_File(state.Files.Topic_File, Topic_File(Publish_Row_Xml("a", "1.2.3.4"), Sub_Row + bad_qos));
    editor->show();
    auto* pages = editor->findChild<QTabWidget*>("PC_Topics");
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(editor->ACG_Pub);
    Prompt_Recorder prompts;
    editor->Btn_OKClick();
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_TRUE(prompts.texts[0].startsWith("Error row 2!! [MQTT Subscribe] QoS")) << prompts.texts[0].toStdString();
    EXPECT_EQ(pages->currentWidget(), editor->ACG_Sub);
    const QModelIndex cell = editor->ACG_Sub->model()->index(1, 3);
    EXPECT_EQ(editor->ACG_Sub->currentIndex(), cell);
    EXPECT_TRUE(editor->ACG_Sub->selectionModel()->isSelected(cell));
}

TEST_F(Editor_Fixture, AnEditStillOpenIsCheckedAndSaved)
{
    editor->show();
    Topic_Grid_View* pub = editor->ACG_Pub;
    Set_Cell(pub, 1, Pub_Topic, "t");
    Prompt_Recorder prompts;
    for (const char* typed : {"192.168.2.300", "192.168.2.30"}) {
        Select(pub, 1, Pub_IP);
        QLineEdit* line = Open_Editor(pub);
        ASSERT_NE(line, nullptr);
        line->setText(typed);
        editor->Btn_OKClick();
        EXPECT_EQ(Open_Editor_Of(pub), nullptr);
    }
    EXPECT_EQ(prompts.texts.size(), 1);
    EXPECT_TRUE(prompts.texts.value(0).startsWith("Error row 1!! [MQTT Publish] IP Address"));
    Topic_Tables back;
    ASSERT_TRUE(Load_Topic_Tables(state.Files.Topic_File, back));
    EXPECT_EQ(back.Publish.value(0).IPAddress, "192.168.2.30");
}

TEST_F(Editor_Fixture, EnterMovesThroughTheShownCellsWhenTheOptionIsOn)
{
    editor->show();
    Topic_Grid_View* pub = editor->ACG_Pub;
    Select(pub, 1, Pub_IP);
    QTest::keyClick(pub, Qt::Key_Return);
    EXPECT_EQ(pub->currentIndex().column(), Pub_IP); // the option is off

    // The grids take the options as they stand at each opening.
    state.Enter_Jumps_Field = true;
    editor->hide();
    editor->show();
    Select(pub, 1, Pub_Retained);
    QTest::keyClick(pub, Qt::Key_Return);
    EXPECT_EQ(pub->currentIndex().column(), 3);
    QTest::keyClick(pub, Qt::Key_Return);
    EXPECT_EQ(pub->currentIndex().column(), Pub_IP); // past the hidden carried columns
    Select(pub, 50, Pub_Mnemonic);
    QTest::keyClick(pub, Qt::Key_Enter);
    EXPECT_EQ(pub->currentIndex(), pub->model()->index(0, Pub_Topic));

    // Inside an open cell editor: the edit is kept and the cell moves on.
    QLineEdit* line = Open_Editor(pub);
    ASSERT_NE(line, nullptr);
    line->setText("typed");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(Cell(pub, 1, Pub_Topic), "typed");
    EXPECT_EQ(pub->currentIndex(), pub->model()->index(0, Pub_Retained));
}

TEST_F(Editor_Fixture, AFileThatFailedToLoadIsKeptBesideItOnOk)
{
    const QByteArray malformed = Topic_File(Publish_Row_Xml("a", "1.2.3.4") + "<row Topic=\"no mnemonic\" Retained=\"\" QoS=\"\"/>");
    Write_File(state.Files.Topic_File, malformed);
    // An earlier backup is replaced, and a link there is replaced, not written through.
    const QString elsewhere = dir.filePath("elsewhere.txt");
    Write_File(elsewhere, "keep me");
    ASSERT_TRUE(QFile::link(elsewhere, state.Files.Topic_File + ".bak"));

    Prompt_Recorder prompts;
    editor->show();
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_TRUE(prompts.texts[0].contains("no attribute Mnemonic")) << prompts.texts[0].toStdString();
    EXPECT_TRUE(prompts.texts[0].contains("MQTT_Set_Topic.xml.bak")) << prompts.texts[0].toStdString();
    EXPECT_EQ(Cell(editor->ACG_Pub, 1, Pub_Topic), "a"); // the rows read before the failure

    Click("Btn_OK");
    EXPECT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(Read_File(state.Files.Topic_File + ".bak"), malformed);
    EXPECT_FALSE(QFileInfo(state.Files.Topic_File + ".bak").isSymLink());
    EXPECT_EQ(Read_File(elsewhere), "keep me");
    Topic_Tables back;
    ASSERT_TRUE(Load_Topic_Tables(state.Files.Topic_File, back));
    EXPECT_EQ(back.Publish.size(), 1);

    // The next opening loads, and its OK leaves the backup alone.
    Reopen();
    Write_File(state.Files.Topic_File + ".bak", "older");
    Click("Btn_OK");
    EXPECT_EQ(Read_File(state.Files.Topic_File + ".bak"), "older");
}

TEST_F(Editor_Fixture, TheFirstOpeningShowsNoHorizontalScrollBarWhenTheColumnsFit)
{
    // Painted straight after show, before any event: the first paint is the
    // one the user sees.
    editor->show();
    Topic_Grid_View* pub = editor->ACG_Pub;
    // The grid takes the focus as the window opens, and its current cell is
    // then drawn with a focus frame: the columns and the grid's place are
    // what must not move.
    const QImage first = pub->horizontalHeader()->grab().toImage();
    const QRect placed = pub->geometry();
    EXPECT_FALSE(pub->horizontalScrollBar()->isVisible());
    EXPECT_EQ(pub->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(pub->horizontalHeader()->length(), pub->viewport()->width());
    QCoreApplication::processEvents();
    EXPECT_FALSE(pub->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(pub->horizontalHeader()->grab().toImage() == first) << "a later paint differs from the first";
    EXPECT_EQ(pub->geometry(), placed);

    editor->findChild<QTabWidget*>("PC_Topics")->setCurrentWidget(editor->ACG_Sub);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->ACG_Sub->horizontalScrollBar()->isVisible());
}

TEST_F(Editor_Fixture, AHeaderDoubleClickFitsATemplateColumnToItsWholeText)
{
    const QString text = QStringLiteral("{\"device\": \"line7\", \"value\": $VALUE$, \"time\": \"$TIME$\", \"desc\": \"$DESC$\"}");
    editor->show();
    Topic_Grid_View* pub = editor->ACG_Pub;
    Set_Cell(pub, 3, Pub_Template, text);
    const int before = pub->columnWidth(Pub_Template);
    emit pub->horizontalHeader()->sectionDoubleClicked(Pub_Template);
    EXPECT_EQ(pub->columnWidth(Pub_Template), before); // the option is off

    // The grids take the options as they stand at each opening.
    state.Auto_Size_On_Double_Click = true;
    editor->hide();
    editor->show();
    Set_Cell(pub, 3, Pub_Template, text);
    emit pub->horizontalHeader()->sectionDoubleClicked(Pub_Template);
    EXPECT_GE(pub->columnWidth(Pub_Template), pub->fontMetrics().horizontalAdvance(text));
}

namespace {

// The grid's viewport as it paints, and as the style paints the same cells
// through a plain delegate.
std::pair<QImage, QImage> Painted_And_Styled(Topic_Grid_View& grid)
{
    const QImage painted = grid.viewport()->grab().toImage();
    QStyledItemDelegate plain;
    grid.setItemDelegate(&plain);
    const QImage styled = grid.viewport()->grab().toImage();
    grid.setItemDelegate(grid.delegate());
    return {painted, styled};
}

} // namespace

TEST(Topic_Grid_View, CellsLookAsTheStyleDrawsThemLongTemplatesElided)
{
    Topic_Grid_View grid(Topic_Grid_Kind::Publish);
    grid.resize(1100, 300);
    grid.show();
    QAbstractItemModel* model = grid.model();
    const auto set = [&](int row, int column, const QString& text) {
        model->setData(model->index(row - 1, column), text, Qt::EditRole);
    };
    QString json = QStringLiteral("{\"row\": 1, \"value\": \"$VALUE$\", \"time\": \"$TIME$\", \"desc\": \"$DESC$\"");
    while (json.size() < 400)
        json += QStringLiteral(", \"k\": \"WAVE To.\"");
    set(1, Pub_Topic, QStringLiteral("plant/line7/temperature"));
    set(1, Pub_Template, json);
    set(1, Pub_Mnemonic, QStringLiteral("Sensor"));
    set(2, Pub_Template, QString(300, QLatin1Char('i')) + QStringLiteral("WWW")); // narrow, then wide
    set(3, Pub_Template, QStringLiteral("$VALUE$ \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ").repeated(20));
    set(4, Pub_Template, QStringLiteral("\U0001D465\U0001D466 ").repeated(100));
    set(5, Pub_Template, QStringLiteral("first line\nsecond line"));
    set(6, Pub_Template, QStringLiteral("x").repeated(25)); // fits, or nearly
    set(7, Pub_Topic, QString(200, QLatin1Char('W')));
    grid.setCurrentIndex(model->index(0, Pub_Template)); // drawn in the highlighted text colour

    auto [painted, styled] = Painted_And_Styled(grid);
    EXPECT_TRUE(painted == styled);

    // The lines kept for painting follow a narrower column and new texts.
    grid.setColumnWidth(Pub_Template, 90);
    set(1, Pub_Topic, QStringLiteral("plant/line7/pressure/with/a/longer/name"));
    set(6, Pub_Template, QStringLiteral("x").repeated(12));
    std::tie(painted, styled) = Painted_And_Styled(grid);
    EXPECT_TRUE(painted == styled);

    // ... and a reload of every text at once, some of them as they were.
    Text_Grid reloaded = grid.grid_model()->grid();
    reloaded.Set_Cell(1, Pub_Template, QStringLiteral("short"));
    reloaded.Set_Cell(2, Pub_Template, QString(reloaded.Cell(2, Pub_Template))); // equal, not shared
    reloaded.Set_Cell(8, Pub_Template, json);
    grid.grid_model()->Set_Grid(std::move(reloaded));
    std::tie(painted, styled) = Painted_And_Styled(grid);
    EXPECT_TRUE(painted == styled);
}

TEST_F(Editor_Fixture, UndoAndRedoEveryKindOfChange)
{
    Write_File(state.Files.Topic_File, Topic_File(Publish_Row_Xml("a", "1.2.3.4") + Publish_Row_Xml("b", "1.2.3.5")));
    editor->show();
    Topic_Grid_View* pub = editor->ACG_Pub;
    Prompt_Recorder prompts;
    const QList<QStringList> opened = pub->grid_model()->grid().Rows;
    auto* undo = editor->findChild<QPushButton*>("Btn_Undo");
    EXPECT_FALSE(undo->isEnabled());

    // A typed edit, a check box, a paste over a used row and an insert.
    Set_Cell(pub, 1, Pub_Mnemonic, "typed");
    pub->model()->setData(pub->model()->index(0, Pub_Retained), Qt::Unchecked, Qt::CheckStateRole);
    Select(pub, 1, Pub_Topic);
    Click("Btn_Copy_Row");
    Select(pub, 2, Pub_Topic);
    prompts.answers.assign(1, Prompt_Answer::Yes);
    Click("Btn_Paste_Row");
    EXPECT_EQ(Cell(pub, 2, Pub_Mnemonic), "typed");
    Select(pub, 1, Pub_Topic);
    Click("Btn_Insert_Row");
    EXPECT_EQ(Cell(pub, 1, Pub_Topic), "");
    EXPECT_EQ(editor->Undo_Stack->count(), 4);

    // Back step by step from the other page, which undo brings forward;
    // the keys work from the grid.
    editor->findChild<QTabWidget*>("PC_Topics")->setCurrentIndex(1);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    editor->ACG_Sub->setFocus();
    QTest::keyClick(editor->ACG_Sub, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->Current_Grid(), pub);
    EXPECT_EQ(Cell(pub, 1, Pub_Topic), "a");
    Click("Btn_Undo"); // the paste
    EXPECT_EQ(Cell(pub, 2, Pub_Mnemonic), "m b");
    EXPECT_EQ(Cell(pub, 2, Pub_Retained), "Y");
    Click("Btn_Undo");
    Click("Btn_Undo");
    EXPECT_EQ(pub->grid_model()->grid().Rows, opened);
    EXPECT_FALSE(undo->isEnabled());
    QTest::keyClick(pub, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Cell(pub, 1, Pub_Mnemonic), "typed");

    // OK saves what is shown after the undo; nothing undone is written.
    Click("Btn_OK");
    EXPECT_EQ(prompts.texts.size(), 1); // the paste's question
    Topic_Tables back;
    ASSERT_TRUE(Load_Topic_Tables(state.Files.Topic_File, back));
    EXPECT_EQ(back.Publish.value(0).Mnemonic, "typed");
    EXPECT_EQ(back.Publish.value(0).Retained, "Y");
    EXPECT_EQ(back.Publish.value(1).Topic, "b");

    // A new opening starts with nothing to undo.
    Reopen();
    EXPECT_EQ(editor->Undo_Stack->count(), 0);
}

TEST_F(Editor_Fixture, ImportShowsAPreviewAndCanBeUndone)
{
    Write_File(state.Files.Topic_File, Topic_File(Publish_Row_Xml("a", "1.2.3.4") + Publish_Row_Xml("b", "1.2.3.5"), Sub_Row));
    editor->show();
    Topic_Grid_View* pub = editor->ACG_Pub;
    const QList<QStringList> opened = pub->grid_model()->grid().Rows;
    const QString sheets = dir.filePath("sheets");
    QDir().mkpath(sheets);
    editor->Choose_Export_Folder = [&] { return sheets; };
    Prompt_Recorder prompts;
    Click("Btn_Export");
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(prompts.prompts[0].kind, Prompt_Kind::Information);
    const QString csv = sheets + "/MQTT_Publish.csv";
    EXPECT_EQ(Read_File(csv), Topic_Csv(Topic_Grid_Kind::Publish, pub->grid_model()->grid()));

    // The spreadsheet changes row 2 and adds row 3; from the subscribe page
    // the file still goes to the publish table, by its name.
    QByteArray edited = Read_File(csv);
    edited.replace("\"1.2.3.5\"", "\"1.2.3.9\"");
    edited += "\"c\",\"N\",\"0\",,,,\"1.2.3.6\",,,,,,,,\"m c\"\r\n";
    Write_File(csv, edited);
    editor->Choose_Import_File = [&] { return csv; };
    editor->findChild<QTabWidget*>("PC_Topics")->setCurrentIndex(1);
    QStringList preview;
    When_Modal_Opens([&](QWidget* dialog) {
        auto* table = dialog->findChild<QTableWidget*>("ASG_Import");
        for (int r = 0; r < table->rowCount(); ++r)
            preview << table->item(r, 0)->text() + " " + table->item(r, 1)->text() + " " + table->item(r, 2)->text();
        EXPECT_EQ(Cell(pub, 2, Pub_IP), "1.2.3.5"); // nothing applied yet
        QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Import"), Qt::LeftButton);
    });
    Click("Btn_Import");
    EXPECT_EQ(preview, (QStringList {"1 a unchanged", "2 b replaced", "3 c added"}));
    EXPECT_EQ(editor->Current_Grid(), pub);
    EXPECT_EQ(Cell(pub, 2, Pub_IP), "1.2.3.9");
    EXPECT_EQ(Cell(pub, 3, Pub_Mnemonic), "m c");
    EXPECT_EQ(Cell(pub, 2, 4), "Int"); // carried columns came through the file
    Click("Btn_Undo");
    EXPECT_EQ(pub->grid_model()->grid().Rows, opened);

    // A refused row: the preview says why and cannot apply.
    edited.replace("\"1.2.3.6\"", "\"1.2.3\"");
    Write_File(csv, edited);
    bool can_import = true;
    When_Modal_Opens([&](QWidget* dialog) {
        auto* table = dialog->findChild<QTableWidget*>("ASG_Import");
        EXPECT_EQ(table->item(2, 2)->text(),
            "refused: Error row 3!! [MQTT Publish] IP Address must be a Valid IP Address (Ex. 192.168.2.167) "
            "(line 4 of the file)");
        // Whole also in a narrow window: the text wraps and its row grows.
        dialog->resize(420, 480);
        // The header lays out its sections on a zero timer: the rows follow
        // once the narrower column is known.
        QRect shown, needed;
        QTest::qWaitFor([&] {
            shown = table->visualRect(table->model()->index(2, 2));
            needed = table->fontMetrics().boundingRect(
                QRect(0, 0, shown.width() - 8, 10000), Qt::TextWordWrap, table->item(2, 2)->text());
            return shown.height() >= needed.height();
        }, 2000);
        EXPECT_GT(needed.height(), table->fontMetrics().height()); // it does need more than one line
        EXPECT_GE(shown.height(), needed.height());
        EXPECT_EQ(table->textElideMode(), Qt::ElideNone);
        EXPECT_EQ(table->item(2, 2)->toolTip(), table->item(2, 2)->text());
        can_import = dialog->findChild<QPushButton*>("Btn_Import")->isEnabled();
        QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
    });
    Click("Btn_Import");
    EXPECT_FALSE(can_import);
    EXPECT_EQ(pub->grid_model()->grid().Rows, opened);
    EXPECT_EQ(editor->Undo_Stack->index(), 0);

    // A whole file refused is told at once, without a preview.
    Write_File(csv, "Topic;Retained;QoS;Port;Mnemonic\r\n");
    Click("Btn_Import");
    EXPECT_TRUE(prompts.texts.last().contains("the column \"Port\" is not an attribute of the publish table"))
        << prompts.texts.last().toStdString();

    // Cancel discards the import along with everything else.
    edited.replace("\"1.2.3\"", "\"1.2.3.7\"");
    Write_File(csv, edited);
    When_Modal_Opens([&](QWidget* dialog) { QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Import"), Qt::LeftButton); });
    Click("Btn_Import");
    EXPECT_EQ(Cell(pub, 3, Pub_IP), "1.2.3.7");
    Click("Btn_Cancel");
    Reopen();
    EXPECT_EQ(pub->grid_model()->grid().Rows, opened);
}

TEST(Main_Window, MqttSetTopicOpensTheTopicEditor)
{
    QTemporaryDir dir;
    TFVelotaFirmWare window(dir.path());
    ASSERT_EQ(Create_New_Project(window.state(), "Line"), 0);
    QString title;
    When_Modal_Opens([&](QWidget* dialog) {
        title = dialog ? dialog->windowTitle() : QString();
        if (dialog)
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
    });
    QTest::mouseClick(window.findChild<QPushButton*>("Btn_MQTT_Set_Topic"), Qt::LeftButton);
    EXPECT_EQ(title, "Set MQTT Topics");
    EXPECT_FALSE(QFileInfo::exists(window.state().Files.Topic_File)); // Cancel writes nothing
}

// OK asks before it drops rows the user can see or cannot: rows after the
// first empty topic (row 1 deleted above an empty row 2, say) and rows of
// the file past the grid's last. No keeps the window and the file.
TEST_F(Editor_Fixture, OkAsksBeforeItDropsRowsWithTheirNumber)
{
    QByteArray sixty;
    for (int i = 1; i <= 60; ++i)
        sixty += Publish_Row_Xml("p" + QByteArray::number(i), "1.2.3.4");
    struct Case {
        const char* what;
        QByteArray file;
        std::function<void(Editor_Fixture&)> edit;
        int dropped; // 0: no question
    };
    const Case cases[] = {
        {"nothing dropped", Topic_File(Publish_Row_Xml("a", "1.2.3.4")), [](Editor_Fixture&) {}, 0},
        {"row 1 emptied above rows 2 and 3",
            Topic_File(Publish_Row_Xml("a", "1.2.3.4") + Publish_Row_Xml("b", "1.2.3.4") + Publish_Row_Xml("c", "1.2.3.4")),
            [](Editor_Fixture& f) { f.Set_Cell(f.editor->ACG_Pub, 2, Pub_Topic, ""); }, 2},
        {"60 rows in the file", Topic_File(sixty), [](Editor_Fixture&) {}, 10},
    };
    for (const Case& c : cases) {
        for (const bool yes : {false, true}) {
            Write_File(state.Files.Topic_File, c.file);
            editor->show();
            c.edit(*this);
            Prompt_Recorder prompts;
            prompts.answers.assign(1, yes ? Prompt_Answer::Yes : Prompt_Answer::No);
            Click("Btn_OK");
            if (c.dropped == 0) {
                EXPECT_TRUE(prompts.texts.isEmpty()) << c.what;
                EXPECT_FALSE(editor->isVisible()) << c.what;
                continue;
            }
            ASSERT_EQ(prompts.texts.size(), 1) << c.what;
            EXPECT_EQ(prompts.texts[0], Msg(Msg_Ok_Drops_Rows).arg(c.dropped)) << c.what;
            EXPECT_EQ(editor->isVisible(), !yes) << c.what;
            if (!yes)
                EXPECT_EQ(Read_File(state.Files.Topic_File), c.file) << c.what;
            editor->hide();
        }
    }
}

TEST_F(Editor_Fixture, InsertOnAFullTableAsksAndANewRowShowsQoS0)
{
    QByteArray fifty;
    for (int i = 1; i <= 50; ++i)
        fifty += Publish_Row_Xml("p" + QByteArray::number(i), "1.2.3.4");
    Write_File(state.Files.Topic_File, Topic_File(fifty));
    editor->show();
    Topic_Grid_View* pub = editor->ACG_Pub;
    Select(pub, 1, Pub_Topic);
    {
        Prompt_Recorder prompts;
        prompts.answers.assign(1, Prompt_Answer::No);
        Click("Btn_Insert_Row");
        EXPECT_EQ(prompts.texts, QStringList{Msg(Msg_Insert_Pushes_Row_Out).arg(50)});
        EXPECT_EQ(Cell(pub, 1, Pub_Topic), "p1");
    }
    Prompt_Recorder prompts;
    prompts.answers.assign(1, Prompt_Answer::Yes);
    Select(pub, 1, Pub_Topic);
    Click("Btn_Insert_Row");
    EXPECT_EQ(Cell(pub, 1, Pub_Topic), "");
    EXPECT_EQ(Cell(pub, 1, 3), "0");
    EXPECT_EQ(Cell(pub, 50, Pub_Topic), "p49");
}

// The template editor hands back what was typed: a no-break space and a
// line separator stay, a text left alone comes back exactly.
TEST_F(Editor_Fixture, TheTemplateEditorKeepsTheTextAsTyped)
{
    TFTopicTemplate* t = editor->Template_Editor;
    const QString nbsp = QStringLiteral("a\u00A0b\u2028c");
    t->Set_Text(nbsp);
    EXPECT_EQ(t->Text(), nbsp);
    const QString given = QStringLiteral("x\u2029y\r\nz");
    t->Set_Text(given);
    EXPECT_EQ(t->Text(), given) << "left alone";
    t->Set_Text(QString());
    t->RE_TopicTemplate->insertPlainText(QStringLiteral("v\u00A0w\nq"));
    EXPECT_EQ(t->Text(), QStringLiteral("v\u00A0w\nq"));
}

// On opening, the keys go into the first cell of the page shown, and Tab
// goes on from the grid to the buttons under it.
TEST_F(Editor_Fixture, OpeningPutsTheKeysInTheFirstCell)
{
    Write_File(state.Files.Topic_File, Topic_File(Publish_Row_Xml("a", "1.2.3.4"), Sub_Row));
    for (int opening = 0; opening < 2; ++opening) {
        editor->show();
        // Offscreen, a window shown again is not made active by itself.
        QApplication::setActiveWindow(editor.get());
        Topic_Grid_View* pub = editor->ACG_Pub;
        ASSERT_EQ(editor->focusWidget(), pub) << opening;
        EXPECT_EQ(pub->currentIndex(), pub->model()->index(0, Pub_Topic));
        // Typing replaces the cell's text; Return keeps it.
        for (QChar c : QStringLiteral("typed"))
            QTest::keyClick(editor->focusWidget(), c.toLatin1());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLineEdit* cell = qobject_cast<QLineEdit*>(editor->focusWidget());
        ASSERT_NE(cell, nullptr);
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits when the loop runs
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Cell(pub, 1, Pub_Topic), "typed");
        QTest::keyClick(editor->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(editor->focusWidget()->objectName(), "Btn_OK");
        // A second opening starts over, though the focus was left elsewhere.
        editor->findChild<QTabWidget*>("PC_Topics")->setCurrentIndex(1);
        editor->findChild<QPushButton*>("Btn_Cancel")->setFocus();
        editor->hide();
    }
}

// Every keyword row is in sight, and a double click or Return on a keyword
// puts it at the cursor of the template.
TEST_F(Editor_Fixture, KeywordsAreAllShownAndChosenIntoTheTemplate)
{
    TFTopicTemplate* t = editor->Template_Editor;
    t->TopicTemplate = true;
    t->Set_Text(QStringLiteral("ab"));
    t->show();
    t->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t));
    auto* keywords = t->findChild<QTableWidget*>("ASG_Keywords");
    ASSERT_EQ(keywords->rowCount(), 2);
    for (int r = 0; r < keywords->rowCount(); ++r) {
        const QRect row = keywords->visualRect(keywords->model()->index(r, 1));
        EXPECT_TRUE(keywords->viewport()->rect().contains(row)) << r;
    }
    // The window's smallest height still shows them.
    t->resize(t->width(), t->minimumSizeHint().height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(keywords->viewport()->rect().contains(keywords->visualRect(keywords->model()->index(1, 1))));

    // Cursor between a and b: a double click inserts there.
    QTextCursor cursor = t->RE_TopicTemplate->textCursor();
    cursor.setPosition(1);
    t->RE_TopicTemplate->setTextCursor(cursor);
    const QRect desc = keywords->visualRect(keywords->model()->index(1, 0));
    QTest::mouseClick(keywords->viewport(), Qt::LeftButton, {}, desc.center());
    QTest::mouseDClick(keywords->viewport(), Qt::LeftButton, {}, desc.center());
    EXPECT_EQ(t->RE_TopicTemplate->toPlainText(), "a$DESC$b");
    EXPECT_EQ(QApplication::focusWidget(), t->RE_TopicTemplate);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(keywords->viewport()->findChild<QLineEdit*>(), nullptr) << "a double click opens no cell editor";

    // From the keyboard: Return (and keypad Enter) on the current keyword.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
             std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        keywords->setFocus();
        keywords->setCurrentCell(0, 0);
        QTest::keyClick(keywords, key, modifiers);
    }
    EXPECT_EQ(t->RE_TopicTemplate->toPlainText(), "a$DESC$$TIME$$TIME$b");
    EXPECT_TRUE(t->isVisible()) << "Return on the list does not confirm";
    t->reject();
}
