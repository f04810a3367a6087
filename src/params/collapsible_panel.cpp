/*
 * Builds a folding section: a checkable tool button spanning the width as caption bar, above a
 * body widget whose vertical layout holds the rows. The button's checked state is the one record
 * of whether the panel is open, and Set_Expanded keeps the arrow and the body's visibility in step
 * with it. A click goes through Set_Expanded before Expanded_By_User is emitted, so listeners see
 * the panel already changed.
 */
#include "params/collapsible_panel.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace velota {

Collapsible_Panel::Collapsible_Panel(QWidget* parent)
    : QWidget(parent)
    , bar_(new QToolButton(this))
    , body_(new QWidget(this))
    , body_layout_(new QVBoxLayout(body_))
{
    bar_->setObjectName(QStringLiteral("Caption_Bar"));
    bar_->setCheckable(true);
    // Starts checked with a down arrow, matching the visible body, so a new panel is open.
    bar_->setChecked(true);
    bar_->setArrowType(Qt::DownArrow);
    bar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = bar_->font();
    bold.setBold(true);
    bar_->setFont(bold);
    body_layout_->setContentsMargins(8, 4, 4, 6);
    body_layout_->setSpacing(3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(body_);

    // Set_Expanded's setChecked does not emit clicked, so Expanded_By_User follows only the bar
    // being clicked.
    connect(bar_, &QToolButton::clicked, this, [this](bool checked) {
        Set_Expanded(checked);
        emit Expanded_By_User(checked);
    });
}

void Collapsible_Panel::Set_Caption(const QString& caption)
{
    bar_->setText(caption);
    // The section its controls are told apart by (Name_Controls).
    setAccessibleName(caption);
}

QString Collapsible_Panel::Caption() const
{
    return bar_->text();
}

bool Collapsible_Panel::Expanded() const
{
    return bar_->isChecked();
}

void Collapsible_Panel::Set_Expanded(bool expanded)
{
    bar_->setChecked(expanded);
    bar_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    body_->setVisible(expanded);
}

} // namespace velota
