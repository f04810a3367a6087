#pragma once
// The certificate presenter of the parameter editor: under each of the three
// TLS texts a file button, what the text holds and what is wrong with it,
// renewed as the texts and the key password change. The reading itself is
// the commissioning code's (commission/tls_check.h).

#include <QObject>
#include <QString>
#include <QStringView>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace velota {

class Tls_Presenter : public QObject {
public:
    explicit Tls_Presenter(QWidget* window);

    // 0, 1, 2 for the server certificate, client certificate and client key
    // fields; -1 for any other field.
    static int Index_Of(QStringView field);

    // Puts the memo of text index into a column with its file button and its
    // two labels, and gives the column back for the row.
    QWidget* Attach(int index, QPlainTextEdit* memo, const QString& field, QWidget* row);
    // Once all rows are made: the checks follow the texts and the password.
    void Watch(QLineEdit* key_password);

    void Update();
    // Reads a PEM file into text index; false (after telling the user) when
    // the file cannot be used.
    bool Load_Pem_File(int index, const QString& path);

private:
    QWidget* window_;
    QLineEdit* key_password_ = nullptr;
    std::array<QPlainTextEdit*, 3> texts_ {};
    std::array<QLabel*, 3> facts_ {};
    std::array<QLabel*, 3> warnings_ {};
};

} // namespace velota
