/*
 * Builds a 17-pixel-wide column of two arrow buttons just right of a line edit. Each click, each
 * auto-repeat while a button is held, or an Up/Down key press in that edit moves the edit's number
 * by one, kept within the range.
 */
#include "reminders/qt/UpDown.h"

#include <QKeyEvent>
#include <algorithm>

#include "reminders/TimeEditRules.h"

namespace heronfarm {

UpDown::UpDown(QLineEdit* associate, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), associate_(associate), minimum_(minimum), maximum_(maximum) {
    // The height is copied from the associate at construction, so the field must already be sized.
    // The position comes from the field's geometry, which lines up only when both widgets share a
    // parent.
    setFixedSize(17, associate->height());
    move(associate->geometry().right() + 1, associate->y());
    UpButton = new QToolButton(this);
    DownButton = new QToolButton(this);
    // With an odd height such as 21, the up button gets 10 pixels and the down button the
    // remaining 11.
    const int half = height() / 2;
    UpButton->setGeometry(0, 0, 17, half);
    DownButton->setGeometry(0, half, 17, height() - half);
    UpButton->setArrowType(Qt::UpArrow);
    DownButton->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {UpButton, DownButton}) {
        // NoFocus keeps keyboard focus in the field when a button is clicked, and auto-repeat
        // turns a held button into repeated steps.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
    }
    connect(UpButton, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(DownButton, &QToolButton::clicked, this, [this] { StepBy(-1); });
    associate_->installEventFilter(this);
}

void UpDown::StepBy(int step) {
    // With range 0..59, the text "59" plus 1 gives 60, which is clamped back to 59 before being
    // written.
    const int value =
        std::clamp(FieldValue(associate_->text().toStdString()) + step, minimum_, maximum_);
    associate_->setText(QString::number(value));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == associate_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            // Returning true consumes the arrow key, so the edit never sees it; any other event
            // falls through.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace heronfarm
