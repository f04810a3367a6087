#pragma once
// Set Communication: the general parameters as a stack of eight collapsible
// panels, checked on OK and written to ParGen.xml.

#include "state/dialog_frame.h"
#include "project/pargen_file.h"
#include "params/pargen_fields.h"
#include "params/pargen_layout.h"

#include <QDialog>
#include <QStringList>
#include <array>

class QLabel;
class QPushButton;
class QScrollArea;

namespace velota {

struct Run_State;
class Collapsible_Panel;
class Title_Panel;
class TFBroker_Test;
class Tls_Presenter;
class Budget_Presenter;
class Broker_Test_Trigger;
class Pargen_Keys;

// The eight panel captions in the current language. They are composed once,
// when the window is made; a later language change leaves them as they are.
QStringList PG_Panel_Captions();

class TFParGen : public QDialog {
    Q_OBJECT
public:
    explicit TFParGen(Run_State& state, QWidget* parent = nullptr);
    // panel_captions: as PG_Panel_Captions() gave them earlier, for a window
    // made after the language may have changed.
    TFParGen(Run_State& state, const QStringList& panel_captions, QWidget* parent = nullptr);
    ~TFParGen() override;

    // Reloads ParGen.xml and shows the dialog modally. A file that cannot be
    // read as a project file is reported and the dialog does not open, so
    // that an OK on defaults cannot overwrite it.
    int exec() override;

    // Fills every control from ParGen.xml and lays the panels out; false
    // (after telling the user) when the file cannot be read.
    bool Fill_From_File();

    void Fill(const ParGen& values);
    ParGen Current_Values() const;

    // One layout pass from the current values.
    void Move_GroupBoxs();

    void Set_Lang();

    void Btn_OKClick();

    // After a refused OK: opens the panel of the field the refusal is about,
    // scrolls to it, gives it the focus and marks it until it is edited.
    void Lead_To_Field(PG_Key key);
    // The field marked by the last refusal; null once it was edited.
    QWidget* Refused_Field() const { return refused_; }

    // Commissioning aids. The TLS checks and the bank 2 figure follow the
    // fields; neither ever holds up OK.
    void Update_Tls_Checks();
    void Update_Budget();
    // Reads a PEM file into one of the three TLS text fields; false (after
    // telling the user) when the file cannot be used.
    bool Load_Pem_File(const QString& field, const QString& path);
    // Compiles the current values and tries the broker with them.
    void Test_Connection();
    TFBroker_Test* Broker_Test_Window() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Order_TAB_Panels(const QStringList& captions);
    void Build_Rows();
    void On_Change();
    void Clear_Refusal_Mark(QWidget* edited);

    Run_State& state_;
    Title_Panel* title_;
    QScrollArea* CPG;
    std::array<Collapsible_Panel*, PG_Panel_Count> panels_ {};
    std::array<QWidget*, PG_Row_Count> rows_ {};
    Pargen_Fields fields_;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    Dialog_Frame frame_;
    Broker_Test_Trigger* broker_test_;
    QLabel* L_Bank2_Budget;
    Tls_Presenter* tls_;
    Budget_Presenter* budget_;
    Pargen_Keys* keys_;
    bool filling_ = false;
    QWidget* refused_ = nullptr;
};

} // namespace velota
