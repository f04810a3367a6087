#pragma once
// Software Options: language, internet use, version check and the grids'
// behaviour.

#include "state/dialog_frame.h"
#include "app/version_service.h"
#include "state/run_state.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace velota {

class Title_Panel;

class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFSoftOptions(Run_State& state, QWidget* parent = nullptr);

    void Set_Lang();
    void Create_Lang_List();
    void Update_Lang_Page();
    void Update_CheckBox();

    // Slot k (from 1) of the page shown was clicked.
    void Choose_Language(int slot);
    void Next_Page();
    void Previous_Page();
    void Check_Update();

    QString Language_In_Use;
    QStringList SL_Languages;
    int Show_Page = 1;

    // Supplied by the main window.
    std::function<Version_Check_Result()> Check_Version = [] { return Version_Check_Result(); };
    std::function<void()> Change_Language = [] {};
    std::function<void(const QString&)> Open_Link = [](const QString&) {};

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Btn_OKClick();

    Run_State& state_;
    Title_Panel* title_;
    QTabWidget* PC_Pages;
    QWidget* TS_Language;
    QWidget* TS_Connection;
    QWidget* TS_Software;
    QLabel* L_Selected_Language;
    QLabel* I_Flag[6];
    QLabel* L_Lang_Name[6];
    QLabel* L_Page;
    QPushButton* Btn_Previous;
    QPushButton* Btn_Next;
    QCheckBox* CB_Internet;
    QCheckBox* CB_Update;
    QPushButton* Btn_Check_Update;
    QLabel* L_Result;
    QCheckBox* CB_Enter_Jumps;
    QCheckBox* CB_Auto_Size;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    std::unique_ptr<Dialog_Frame> frame_; // made with OK and Cancel, after the pages
};

} // namespace velota
