#pragma once
// "Verify on broker": listens for a while on the open project's broker to
// its publish topics and lists each row, seen or not. Publishes nothing.

#include "fleet/fleet_verify.h"

#include <QDialog>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QThread;
class QTimer;

namespace velota {

class TFVerify : public QDialog {
    Q_OBJECT
public:
    explicit TFVerify(QWidget* parent = nullptr);
    ~TFVerify() override;

    // Reads the project's rows and connection values; the rows not seen yet.
    void Load(const QString& project_folder);
    void Start();
    // Stops listening; closes the window when nothing runs.
    void Cancel();
    bool Running() const { return worker_ != nullptr; }
    const Verify_Setup& Setup() const { return setup_; }
    const Broker_Answer& Answer() const { return answer_; }

    QSpinBox* SE_Seconds;
    QTableWidget* Grid_Rows;
    QProgressBar* Progress;
    QLabel* L_Status;
    QPushButton* Btn_Start;
    QPushButton* Btn_Cancel;

signals:
    void Run_Finished(); // from the worker thread, delivered queued

protected:
    void reject() override;

private:
    void Finished();
    void Show_Rows();
    void Enable();

    QString folder_;
    Verify_Setup setup_;
    Verify_Setup running_; // the worker's own copy
    Broker_Answer answer_;
    QThread* worker_ = nullptr;
    QTimer* tick_;
    std::atomic<bool> cancel_ {false};
};

} // namespace velota
