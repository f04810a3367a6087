/*
 * The About dialog. The constructor builds and lays out the labels, with the product picture drawn
 * in code by Product_Picture. The fixed texts are filled in on every show. A left click on the
 * picture, or activating the web link, both go through Open_Link, which the owner supplies and
 * which by default does nothing. The layout fixes the dialog's size to its content.
 */
#include "app/tfabout.h"

#include "app/maker_addresses.h"
#include "common/keyboard_access.h"
#include "state/dialog_frame.h"
#include "state/run_state.h"
#include "app/app_messages.h"
#include "lang/message_table.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace velota {
namespace {

// Shown as the document code in L_Document.
const QString Manual_Code = QStringLiteral("UM4821");

} // namespace

// All coordinates are absolute pixels on a 120x150 canvas. The housing spans x 14 to 106 and y 6
// to 144.
QPixmap Product_Picture()
{
    // A DIN-rail gateway seen from the front: housing, two network ports,
    // status lights and the code on the label.
    QPixmap pixmap(120, 150);
    // A transparent fill lets the dialog background show around the rounded corners.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x50, 0x55, 0x5A), 2));
    p.setBrush(QColor(0xC8, 0xCC, 0xD0));
    p.drawRoundedRect(QRectF(14, 6, 92, 138), 8, 8);
    p.setBrush(QColor(0x1F, 0x3A, 0x5F));
    p.drawRoundedRect(QRectF(24, 18, 72, 40), 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    // The code is drawn into the same rectangle as the dark label, so AlignCenter centres it on
    // the label.
    p.drawText(QRectF(24, 18, 72, 40), Qt::AlignCenter, Software_Code);
    const QColor lights[] = {QColor(0x2E, 0xC4, 0x4A), QColor(0xF2, 0xB1, 0x1E), QColor(0x2E, 0xC4, 0x4A)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(lights[i]);
        // The three lights sit at x 36, 60 and 84 (36 + 24 * i), at y 72, with radius 4.
        p.drawEllipse(QPointF(36 + 24 * i, 72), 4, 4);
    }
    for (int i = 0; i < 2; ++i) {
        // The ports start at x 26 and 64 and are 30 wide. The gold strip is inset 8 across and 4
        // down.
        const QRectF port(26 + 38 * i, 90, 30, 26);
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
        p.setBrush(QColor(0x22, 0x22, 0x22));
        p.drawRect(port);
        p.setBrush(QColor(0xC8, 0xA2, 0x3C));
        p.drawRect(QRectF(port.left() + 8, port.top() + 4, 14, 5));
    }
    p.setPen(QPen(QColor(0x50, 0x55, 0x5A), 2));
    // A line across the full housing width, at y 128.
    p.drawLine(QPointF(14, 128), QPointF(106, 128));
    return pixmap;
}

TFAbout::TFAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , I_Product(new QLabel(this))
    , L_Description(new QLabel(this))
    , L_Version(new QLabel(this))
    , L_Code(new QLabel(this))
    , L_Document(new QLabel(this))
    , L_Web(new QLabel(this))
{
    setObjectName(QStringLiteral("TFAbout"));
    setModal(true);
    setWindowTitle(Msg(Msg_About_Title));
    I_Product->setObjectName(QStringLiteral("I_Product"));
    I_Product->setPixmap(Product_Picture());
    I_Product->setCursor(Qt::PointingHandCursor);
    // The filter lets the picture act as a link; eventFilter reacts to its mouse release.
    I_Product->installEventFilter(this);

    auto* product = new QLabel(QStringLiteral("Software Velota "), this);
    product->setObjectName(QStringLiteral("L_Product"));
    QFont big = product->font();
    // The caption is 1.4 times the label's default point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    product->setFont(big);
    L_Description->setObjectName(QStringLiteral("L_Description"));
    L_Version->setObjectName(QStringLiteral("L_Version"));
    L_Code->setObjectName(QStringLiteral("L_Code"));
    L_Document->setObjectName(QStringLiteral("L_Document"));
    L_Web->setObjectName(QStringLiteral("L_Web"));
    // The shown text is Maker_Web_Text and the href is Maker_Home_Url. Activation calls Open_Link
    // rather than opening the link itself.
    L_Web->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(Maker_Home_Url(), Maker_Web_Text));
    connect(L_Web, &QLabel::linkActivated, this, [this](const QString& link) { Open_Link(link); });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(L_Description);
    texts->addSpacing(10);
    // Each fixed caption stands in front of its value.
    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(6);
    // Captions and values are paired by index into three grid rows; column 1 takes the extra
    // width.
    const QString captions[] = {Msg(Msg_About_Version), Msg(Msg_About_Software_Code), Msg(Msg_About_Document_Code)};
    QLabel* values[] = {L_Version, L_Code, L_Document};
    for (int i = 0; i < 3; ++i) {
        facts->addWidget(new QLabel(captions[i], this), i, 0);
        facts->addWidget(values[i], i, 1);
    }
    facts->setColumnStretch(1, 1);
    texts->addLayout(facts);
    texts->addSpacing(10);
    texts->addWidget(L_Web);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(I_Product, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog follow its content's size, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Link_Reached_By_Tab(L_Web);
    Enter_Presses_Focused_Buttons(this);
    Keep_On_Screen(this);
    // Called last, once every child control exists.
    Name_Controls(this);
}

void TFAbout::showEvent(QShowEvent* event)
{
    // The base handler runs first, then the texts are set again on every show.
    QDialog::showEvent(event);
    L_Description->setText(Product_Description);
    L_Version->setText(Software_Version);
    L_Code->setText(Software_Code);
    L_Document->setText(Manual_Code);
}

// Only a left-button release on the picture is handled. It opens the home page and consumes the
// event; everything else goes to QDialog.
bool TFAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == I_Product && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Open_Link(Maker_Home_Url());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velota
