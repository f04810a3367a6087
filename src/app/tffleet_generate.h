#pragma once
// "New from template…": projects from a template project of the workspace
// and a device list, previewed row by row before anything is written.

#include "fleet/fleet_generate.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velota {

class TFFleet_Generate : public QDialog {
    Q_OBJECT
public:
    explicit TFFleet_Generate(const QString& projects_dir, QWidget* parent = nullptr);

    // Lists the workspace's projects as templates again and clears the preview.
    void Reload();
    // Reads the template and the list again and fills the preview.
    void Refresh_Preview();
    // Writes the previewed projects; the window closes when all were written.
    void Create();
    const Fleet_Plan& Plan() const { return plan_; }

    QComboBox* CB_Template;
    QLineEdit* E_Devices;
    QPushButton* Btn_Browse;
    QCheckBox* CB_Replace;
    QTableWidget* Grid_Preview;
    QLabel* L_Status;
    QPushButton* Btn_Create;
    QPushButton* Btn_Cancel;

private:
    void Set_Lang();
    void Plan_Outdated();

    QString projects_dir_;
    Fleet_Plan plan_;
    bool plan_current_ = false;
};

} // namespace velota
