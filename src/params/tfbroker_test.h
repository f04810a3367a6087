#pragma once
// The broker connection test as a small modal window: the test runs on its
// own thread, the window shows the answer and can cancel it.

#include "commission/broker_test.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace velota {

class TFBroker_Test : public QDialog {
    Q_OBJECT
public:
    explicit TFBroker_Test(QWidget* parent = nullptr);
    ~TFBroker_Test() override;

    // Starts the test with the given session and shows the window modally.
    int Run(const Broker_Settings& settings, int limit_ms = Broker_Test_Limit_Ms);
    // The same without showing anything: for a caller that shows it itself.
    void Start(const Broker_Settings& settings, int limit_ms = Broker_Test_Limit_Ms);

    bool Finished() const;
    QString Answer_Text() const;

    // Cancel, Close and the close box: a running test is cancelled.
    void reject() override;

private:
    void Poll();

    QLabel* L_Answer;
    QLabel* L_Note;
    QPushButton* Btn_Close;
    QTimer* poll_;
    std::unique_ptr<Broker_Test_Job> job_;
    bool finished_ = false;
};

} // namespace velota
