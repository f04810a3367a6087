#pragma once
// The update dialog: device address, update option, read back, and the
// Execute button that checks the device, writes the job and runs the updater.

#include "update/boot_rules.h"
#include "update/echo_client.h"
#include "update/reachability.h"
#include "update/start_program.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velota {

struct Run_State;
class Title_Panel;
class Changes_View;
struct Sent_Update;

class TFBoot : public QDialog {
    Q_OBJECT
public:
    // Each returns how the program ended, which the dialog then shows; an
    // updater that exits with status 0 has sent the update.
    using Updater_Starter = std::function<Start_Result(const QString& program_path)>;
    // The dry run: the job checker and the job it is to check.
    using Checker_Starter = std::function<Start_Result(const QString& program_path, const QString& job_path)>;

    explicit TFBoot(Run_State& state, QWidget* parent = nullptr);

    // 1: update over Ethernet, the only transport this tool offers.
    int Form_Type = 1;

    void Set_Lang();

    // Seams: the echo client used for each check, how the check waits, and
    // how the updater is started. The defaults are the real ones.
    void Set_Echo_Client_Factory(Echo_Client_Factory factory) { echo_factory_ = std::move(factory); }
    void Set_Ping_Environment_Factory(std::function<Ping_Environment()> factory) { env_factory_ = std::move(factory); }
    void Set_Updater_Starter(Updater_Starter starter) { starter_ = std::move(starter); }
    void Set_Checker_Starter(Checker_Starter starter) { checker_starter_ = std::move(starter); }

    int ping_res() const { return ping_.ping_res; }

    // The Execute Update Firmware button.
    void Execute_Update();
    // Send again: a kept bank pair as it was sent, through the same check.
    void Send_Again(const Sent_Update& kept);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    Address_Fields Fields() const;
    void Execute(const Sent_Update* kept);
    void Offer_Addresses();
    Start_Result Run_Program(const QString& program, const QString& log, const std::function<Start_Result()>& start);

    Run_State& state_;
    Ping_Check ping_;
    Echo_Client_Factory echo_factory_;
    std::function<Ping_Environment()> env_factory_;
    Updater_Starter starter_;
    Checker_Starter checker_starter_;
    bool checking_ = false;
    bool closed_during_check_ = false;

    Title_Panel* P_Title;
    QFrame* P_Address;
    QFrame* P_Options;
    QFrame* P_Buttons;
    QFrame* P_Serial;
    QFrame* P_Search;
    QLabel* L_IP_Address;
    QLabel* L_Checking;
    // The last used address and the project's own, when they differ.
    QPushButton* Btn_Last_IP;
    QPushButton* Btn_Project_IP;
    // How the updater or the dry run ended.
    QLabel* L_Update_Result;
    QLineEdit* E_IP[4];
    QLabel* L_Update_Options;
    QComboBox* CB_Update_Options;
    QCheckBox* CB_Update_Option_Read_Back;
    QCheckBox* CB_Dry_Run;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Execute;
    Changes_View* V_Changes;
};

} // namespace velota
