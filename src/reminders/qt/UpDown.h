#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace heronfarm {

// Arrow buttons beside an edit field: each step writes the field's value plus or minus one,
// kept within [minimum, maximum]; the field's own change rules do the wrapping. The Up and Down
// keys in the field step too.
class UpDown final : public QWidget {
    Q_OBJECT
  public:
    UpDown(QLineEdit* associate, int minimum, int maximum, QWidget* parent);

    void StepBy(int step);

    QToolButton* UpButton;
    QToolButton* DownButton;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* associate_;
    int minimum_;
    int maximum_;
};

}  // namespace heronfarm
