#pragma once
// Open Configuration: lists the project folders and lets the user pick one.

#include "state/dialog_frame.h"
#include "state/run_state.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace velota {

class Title_Panel;

class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    TFOpenConf(const Run_State& state, QWidget* parent = nullptr);
    void Set_Lang();

    // The chosen project name; empty when the list was empty.
    QString Name_Conf;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const Run_State& state_;
    Title_Panel* title_;
    QLabel* L_List;
    QListWidget* LB_Configurations;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    Dialog_Frame frame_;
};

} // namespace velota
