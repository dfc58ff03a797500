#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace heronfarm {

// A pair of arrow buttons attached to a number edit: each step reads the edit's text, moves one up
// or down within [minimum, maximum] without wrapping and writes the new position back as decimal
// text. The edit's own change rule does any wrapping.
class TUpDown : public QWidget {
    Q_OBJECT
  public:
    TUpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent);

    void StepBy(int delta);
    int Position() const { return position_; }

    QToolButton* UpButton;
    QToolButton* DownButton;

  private:
    QLineEdit* buddy_;
    int minimum_;
    int maximum_;
    int position_;
};

}  // namespace heronfarm
