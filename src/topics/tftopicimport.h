#pragma once
// The preview of a topic table import: every row of the file with what it
// does to the table, and the rows refused with the reason. The table changes
// only when the user confirms here.

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace velota {

struct Import_Plan;

class TFTopicImport : public QDialog {
    Q_OBJECT
public:
    explicit TFTopicImport(QWidget* parent = nullptr);

    void Set_Lang();

    // Shows the plan of importing file; true when the user confirmed an
    // applicable plan.
    bool Preview(const Import_Plan& plan, const QString& file);

    // Fills the window with the plan without showing it.
    void Show_Plan(const Import_Plan& plan, const QString& file);

    QTableWidget* ASG_Import;

private:
    QLabel* L_File;
    QLabel* L_Summary;
    QPushButton* Btn_Import;
    QPushButton* Btn_Cancel;
    bool changes_ = false; // the plan shown can be applied and changes the table
};

} // namespace velota
