#pragma once
// The fleet compile table: every project of the workspace checked and
// compiled in one run on worker threads, with a progress bar and Cancel.

#include "fleet/fleet_compile.h"

#include <QDialog>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

namespace velota {

class TFFleet_Compile : public QDialog {
    Q_OBJECT
public:
    explicit TFFleet_Compile(const QString& projects_dir, QWidget* parent = nullptr);
    ~TFFleet_Compile() override;

    // Lists the workspace's projects again, as rows not run yet.
    void Reload();
    void Start();
    // Stops a run after the projects under way; closes the window when none runs.
    void Cancel();
    bool Running() const { return worker_ != nullptr; }
    const QList<Fleet_Compile_Row>& Rows() const { return rows_; }
    // The projects the next run takes; tests may narrow them.
    QList<Fleet_Project> Projects;
    // Threads of one run; 0: as many as the processor runs.
    int Workers = 0;

    QTableWidget* Grid_Result;
    QProgressBar* Progress;
    QLabel* L_Status;
    QPushButton* Btn_Start;
    QPushButton* Btn_Cancel;

signals:
    // From the worker thread, delivered queued.
    void Progressed(int done);
    void Run_Finished();

protected:
    void reject() override;

private:
    void Finished();
    void Show_Projects();
    void Enable();

    QString projects_dir_;
    QThread* worker_ = nullptr;
    std::atomic<bool> cancel_ {false};
    QList<Fleet_Compile_Row> rows_; // written by the worker, read after it ends
};

} // namespace velota
