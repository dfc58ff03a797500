/*
 * Arrow pair for a number edit. The constructor stacks two auto-repeating, non-focusable buttons,
 * and each click calls StepBy with +1 or -1. StepBy first takes the edit's text as the position
 * when it reads as a number, then steps, clamps and writes the result back.
 */
#include "timetable/qt/UpDown.h"

#include <QVBoxLayout>
#include <algorithm>

#include "timetable/EditRules.h"

namespace heronfarm {

TUpDown::TUpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum), position_(position) {
    UpButton = new QToolButton(this);
    DownButton = new QToolButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto [button, arrow, delta] :
         {std::tuple{UpButton, Qt::UpArrow, 1}, std::tuple{DownButton, Qt::DownArrow, -1}}) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        // Without focus the buttons leave the caret in the edit while they repeat.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, delta = delta] { StepBy(delta); });
    }
    setFixedWidth(16);
}

void TUpDown::StepBy(int delta) {
    // The edit's text wins over the remembered position, as long as it is a number.
    if (const auto typed = ReadWholeNumber(buddy_->text().toStdString())) {
        position_ = static_cast<int>(std::clamp<std::int64_t>(*typed, minimum_, maximum_));
    }
    // Text that is not a number keeps the remembered position. With a range of -1 to 24, a text of
    // 23 stepped up gives 24.
    position_ = std::clamp(position_ + delta, minimum_, maximum_);
    buddy_->setText(QString::number(position_));
}

}  // namespace heronfarm
