/*
 * Builds the title band: a framed panel with its own background colour, holding the software code
 * in large bold type above a description label that callers fill in.
 */
#include "state/title_panel.h"

#include "state/run_state.h"

#include <QVBoxLayout>

namespace velota {

Title_Panel::Title_Panel(QWidget* parent)
    : QFrame(parent)
    , code_(new QLabel(Software_Code, this))
    , description_(new QLabel(this))
{
    setObjectName(QStringLiteral("P_Title"));
    setFrameShape(QFrame::StyledPanel);
    // Without autoFillBackground, the Window colour set in the palette would not be painted behind
    // the labels.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x1F, 0x3A, 0x5F));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    code_->setObjectName(QStringLiteral("L_Software_Code"));
    description_->setObjectName(QStringLiteral("L_Description"));
    QFont big = code_->font();
    // The code label's font is scaled by 1.6 from its current size, so it follows the platform's
    // base size.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    code_->setFont(big);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(code_);
    layout->addWidget(description_);
}

} // namespace velota
