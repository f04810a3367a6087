#pragma once
// About: the product's identity and version, in fixed texts.

#include <QDialog>

#include <functional>

class QLabel;

namespace velota {

class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);

    // Opens the maker's home page; supplied by the main window.
    std::function<void(const QString&)> Open_Link = [](const QString&) {};

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* I_Product;
    QLabel* L_Description;
    QLabel* L_Version;
    QLabel* L_Code;
    QLabel* L_Document;
    QLabel* L_Web;
};

// The product picture, drawn rather than shipped.
QPixmap Product_Picture();

} // namespace velota
