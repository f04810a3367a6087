#pragma once
// The bank 2 figure under the parameter editor's panels, measured once typing
// pauses. The measure is the commissioning code's (commission/bank2_budget.h).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QTimer;

namespace velota {

struct Project_Files;

class Budget_Presenter : public QObject {
public:
    // document: the working copy as ParGen.xml would be written.
    Budget_Presenter(QLabel* label, const Project_Files& files, std::function<QByteArray()> document, QObject* parent);

    // Reads the topic file, which only feeds the figure: the editor never writes it.
    void Read_Topics();
    // Measures again once typing pauses.
    void Schedule();
    void Update();

private:
    QLabel* label_;
    QTimer* timer_;
    const Project_Files& files_;
    std::function<QByteArray()> document_;
    std::optional<QByteArray> topic_bytes_; // the topic file as last read
    QString topic_error_;
};

} // namespace velota
