#pragma once
// "Test connection" at the foot of the MQTT panel: compiles the working copy
// and tries the broker with exactly the session the device will get. The
// compile and the test are the commissioning code's (commission/broker_test.h).

#include <QByteArray>
#include <QObject>
#include <functional>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace velota {

struct Project_Files;
class TFBroker_Test;

class Broker_Test_Trigger : public QObject {
public:
    // document: the working copy as ParGen.xml would be written.
    Broker_Test_Trigger(QWidget* window, const Project_Files& files, std::function<QByteArray()> document);

    // Puts the button at the foot of the layout.
    void Place(QBoxLayout* into);
    void Run();
    TFBroker_Test* Window() const { return window_; }

private:
    const Project_Files& files_;
    std::function<QByteArray()> document_;
    QPushButton* button_;
    TFBroker_Test* window_;
};

} // namespace velota
