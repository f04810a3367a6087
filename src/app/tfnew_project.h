#pragma once
// New Configuration: asks for a name and creates the project folder.

#include "state/dialog_frame.h"
#include "state/run_state.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velota {

class Title_Panel;

class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    TFNew_Project(Run_State& state, QWidget* parent = nullptr);
    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    Run_State& state_;
    Title_Panel* title_;
    QLabel* L_Name;
    QLineEdit* E_Name;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    Dialog_Frame frame_;
};

} // namespace velota
