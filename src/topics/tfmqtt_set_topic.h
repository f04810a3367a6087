#pragma once
// MQTT Set Topic: the publish and subscribe tables as two grids, their row
// operations, the checks of OK and the save of MQTT_Set_Topic.xml.

#include "state/run_state.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QPushButton;
class QTabWidget;
class QUndoStack;

namespace velota {

class Title_Panel;
class Topic_Grid_View;
class TFTopicTemplate;
class TFTopicImport;
struct Text_Grid;

class TFMQTT_Set_Topic : public QDialog {
    Q_OBJECT
public:
    explicit TFMQTT_Set_Topic(Run_State& state, QWidget* parent = nullptr);

    void Set_Lang();

    // The grid of the page shown.
    Topic_Grid_View* Current_Grid() const;

    void Btn_OKClick();
    void Btn_Delete_RowClick();
    void Btn_Insert_RowClick();
    void Btn_Copy_RowClick();
    void Btn_Paste_RowClick();
    void Btn_ExportClick();
    void Btn_ImportClick();

    // Edits one cell of grid in the template editor; row from 1.
    void Show_Form_Topic(Topic_Grid_View* grid, int row, int column);

    Topic_Grid_View* ACG_Pub;
    Topic_Grid_View* ACG_Sub;
    TFTopicTemplate* Template_Editor;
    TFTopicImport* Import_Preview;

    // Every change to the grids in this opening, to undo and redo; emptied
    // when the window opens.
    QUndoStack* Undo_Stack;

    // Where Export writes both tables and which file Import reads; each
    // returns the empty text when the user gives up. They ask with a file
    // dialog unless replaced.
    std::function<QString()> Choose_Export_Folder;
    std::function<QString()> Choose_Import_File;

    bool Do_Copy_Pub = false;
    bool Do_Copy_Sub = false;
    QStringList Hint_MQTT_Set_Topic_Pub;
    QStringList Hint_MQTT_Set_Topic_Sub;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Open_Topics();
    void Commit_Edits();
    // Makes edit on a copy of grid's texts and, when that changes them, puts
    // the change on the undo stack and shows it. edit returns false to stop.
    void Change_Grid(Topic_Grid_View* grid, const QString& what, const std::function<bool(Text_Grid&)>& edit);
    QString Sheet_Folder() const;
    bool Keep_Original();
    QString Backup_File() const;

    Run_State& state_;
    // What the file held when its load failed in this opening (nullopt when
    // it loaded); the first OK keeps it beside the file before replacing it.
    std::optional<QByteArray> failed_original_;
    bool failed_unread_ = false; // the failed file could not even be read
    int rows_past_grid_ = 0;     // rows of the file past the grid's last, which OK drops

    Title_Panel* title_;
    QTabWidget* PC_Topics;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Delete_Row;
    QPushButton* Btn_Insert_Row;
    QPushButton* Btn_Copy_Row;
    QPushButton* Btn_Paste_Row;
    QPushButton* Btn_Undo;
    QPushButton* Btn_Redo;
    QPushButton* Btn_Export;
    QPushButton* Btn_Import;
    QString sheet_folder_; // the folder of the last export or import
};

} // namespace velota
