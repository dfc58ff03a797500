#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace heronfarm {

// A pair of arrow buttons attached to a number edit. Each step reads the edit's text (a number
// there wins over the remembered position), moves one up or down within [minimum, maximum]
// without wrapping and writes the result back; the edit's own change rule does any wrapping.
// The Up and Down keys in the edit step too.
class UpDown final : public QWidget {
    Q_OBJECT
  public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent);

    void StepBy(int delta);
    int Position() const { return position_; }
    // Puts the buttons just right of the edit, as high as it.
    void PlaceBesideBuddy();

    QToolButton* UpButton;
    QToolButton* DownButton;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* buddy_;
    int minimum_;
    int maximum_;
    int position_;
};

}  // namespace heronfarm
