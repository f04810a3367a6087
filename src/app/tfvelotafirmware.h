#pragma once
// The main window: the active configuration and the four steps.

#include "app/main_rules.h"
#include "app/version_service.h"
#include "state/run_state.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class QUrl;

namespace velota {

class Title_Panel;
class TFAbout;
class TFBoot;
class TFNew_Project;
class TFOpenConf;
class TFSoftOptions;
class TFParGen;
class TFMQTT_Set_Topic;

class TFVelotaFirmWare : public QWidget {
    Q_OBJECT
public:
    // The window over a state that Start_Up has built (workspace folders,
    // settings, language, last project). The other windows are made when
    // first needed.
    explicit TFVelotaFirmWare(Run_State state, QWidget* parent = nullptr);
    // Runs Start_Up beside exe_dir into the message table, then makes the window.
    explicit TFVelotaFirmWare(const QString& exe_dir, QWidget* parent = nullptr);
    ~TFVelotaFirmWare() override;

    Run_State& state() { return state_; }
    QTimer* Timer_Update() const { return timer_update_; }

    void Btn_Click(Main_Button button);
    void Set_Lang();
    void Change_Language();
    void Refresh_Frame();

    // One run of the periodic version check.
    void Timer_Tick();

    // After the options were confirmed: keep them and re-arm the timer.
    void Options_Confirmed();

    // Asks the maker's version service for a newer version; true when there
    // is one. Tests put in their own answer.
    std::function<Version_Check_Result()> Check_Version;

    // Opens a link in the system's browser; false when none could be started.
    std::function<bool(const QUrl&)> Open_Url;

    // A link was clicked: open it, or show its address to be copied.
    void Open_Link(const QString& link);

    // Makes every window not made yet. Each is otherwise made the first time
    // it is needed and then kept until exit, so that start-up pays only for
    // the main window.
    void Create_Windows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Create_New_Project();
    void Open_Project();
    void Update_Device();
    QPushButton* Step_Button(const char* name, Main_Button button);
    void Elide_Frame_Name();
    TFNew_Project& New_Project();
    TFOpenConf& Open_Conf();
    TFAbout& About();
    TFSoftOptions& Soft_Options();
    TFBoot& Boot();
    TFParGen& Par_Gen();
    TFMQTT_Set_Topic& MQTT_Set_Topic();

    Run_State state_;
    QTimer* timer_update_;
    bool centred_ = false;

    Title_Panel* title_;
    QLabel* L_New_Version;
    QPushButton* Btn_Information;
    QPushButton* Btn_Options;
    QPushButton* Btn_Close;
    QLabel* L_Begin;
    QLabel* L_Conf_Line1;
    QLabel* L_Conf_Line2;
    QString frame_second_line_; // before eliding
    QLabel* L_Step[8];
    QPushButton* Btn_New;
    QPushButton* Btn_Open;
    QPushButton* Btn_Set_Communication;
    QPushButton* Btn_MQTT_Set_Topic;
    QPushButton* Btn_Update_Device;
    QPushButton* Btn_Handover_Report;
    // Many projects at a time, beside the steps.
    QPushButton* Btn_Fleet_Generate;
    QPushButton* Btn_Fleet_Compile;
    QPushButton* Btn_Verify;
    QLabel* L_Web;
    std::vector<QPushButton*> sibling_buttons_;

    // The parameter editor's panel captions keep the language of start-up.
    QStringList pargen_panel_captions_;
    TFNew_Project* new_project_ = nullptr;
    TFOpenConf* open_conf_ = nullptr;
    TFAbout* about_ = nullptr;
    TFSoftOptions* soft_options_ = nullptr;
    TFBoot* boot_ = nullptr;
    TFParGen* pargen_ = nullptr;
    TFMQTT_Set_Topic* mqtt_set_topic_ = nullptr;
};

} // namespace velota
