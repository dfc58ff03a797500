/*
 * Builds two stacked, 16-pixel-wide arrow buttons for a line edit, and makes clicks and the edit's
 * Up and Down keys step its number. The constructor wires both buttons to StepBy(+1) and
 * StepBy(-1) and installs an event filter on the edit. StepBy rereads the edit's text each time,
 * so text typed by hand is honoured before the step is applied.
 */
#include "common/qt/UpDown.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "common/IntegerText.h"

namespace heronfarm {

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum), position_(position) {
    UpButton = new QToolButton(this);
    DownButton = new QToolButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Spoken with the field they step, when it has a name by then.
    const QString field = buddy_->accessibleName();
    for (auto [button, arrow, delta, spoken] :
         {std::tuple{UpButton, Qt::UpArrow, 1, QStringLiteral("增大")},
          std::tuple{DownButton, Qt::DownArrow, -1, QStringLiteral("减小")}}) {
        button->setArrowType(arrow);
        button->setAccessibleName(field.isEmpty() ? spoken : field + QLatin1Char(' ') + spoken);
        // Holding a button down repeats its clicked signal, so each repeat is one more step.
        button->setAutoRepeat(true);
        // Without focus the buttons never take the keyboard away from the edit when clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(16);
        button->setMinimumHeight(9);
        layout->addWidget(button);
        // delta is copied into the lambda because the loop's tuple is gone once the constructor
        // returns.
        connect(button, &QToolButton::clicked, this, [this, delta = delta] { StepBy(delta); });
    }
    setFixedWidth(16);
    buddy_->installEventFilter(this);
}

void UpDown::PlaceBesideBuddy() {
    // right() is the edit's last pixel column, so +1 puts the buttons directly against it, at the
    // edit's top and height.
    setGeometry(buddy_->geometry().right() + 1, buddy_->y(), 16, buddy_->height());
}

// With range 0..59 and position 10: text "75" clamps to 59 and then stays 59 after +1; text "abc"
// keeps 10 and gives 11; text "-3" clamps to 0 and gives 0 after -1.
void UpDown::StepBy(int delta) {
    if (const auto typed = TryStrToInt(buddy_->text().toStdString())) {
        position_ = std::clamp(*typed, minimum_, maximum_);
    }
    position_ = std::clamp(position_ + delta, minimum_, maximum_);
    buddy_->setText(QString::number(position_));
}

// Up and Down in the edit are consumed here so the edit never sees them; every other event goes on
// to the edit as usual.
bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace heronfarm
