#pragma once
// The update dialog's view of what an update changes: the differences from
// the last pair this project sent to the typed address (or that there was
// none), or from any kept pair the user picks, and Send again for that pair.

#include "image/bank_diff.h"
#include "project/update_history.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velota {

class Changes_View : public QWidget {
    Q_OBJECT
public:
    explicit Changes_View(QWidget* parent = nullptr);

    // The project whose kept updates are offered, and the images this update
    // would send (nullopt when they cannot be read).
    void Set_Project(const QString& project_path, const std::optional<Image_Content>& current);
    void Set_Device_Address(const QString& address);
    // Reads the kept updates again, after one was added.
    void Reload();
    void Set_Lang();

    // The kept update the view compares with: the chosen one, or the last
    // one sent to the address.
    std::optional<Sent_Update> Compared() const { return compared_; }

signals:
    void Send_Again_Requested(const velota::Sent_Update& update);

private:
    void Refresh();
    void Fill_List();

    QString project_;
    QString address_;
    std::optional<Image_Content> current_;
    QList<Sent_Update> kept_; // newest first
    std::optional<Sent_Update> compared_;

    QLabel* L_Changes;
    QComboBox* CB_Kept_Updates;
    QPlainTextEdit* M_Changes;
    QPushButton* Btn_Send_Again;
};

} // namespace velota
