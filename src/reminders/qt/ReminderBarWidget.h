#pragma once

#include <QWidget>
#include <functional>

#include "reminders/ReminderBar.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace heronfarm {

// The main window's message area: the label "最新提醒: ", the one-line reminder list and the
// focus sink that takes the keyboard from the list.
class ReminderBarWidget final : public QWidget, public ReminderBar {
    Q_OBJECT
  public:
    explicit ReminderBarWidget(QWidget* parent);

    // Focus moving into a widget for which this answers true (a game pane, where the keyboard
    // belongs to the page) does not count as leaving the list.
    void setFocusElsewhereIgnored(std::function<bool(const QWidget* widget)> ignored) {
        focusElsewhereIgnored_ = std::move(ignored);
    }

    void SetItems(const std::vector<std::string>& items) override;
    int ItemCount() override;
    std::string ItemText(int index) override;
    int SelectedIndex() override;
    void SelectIndex(int index) override;
    void SetBarHint(const std::string& hint) override;
    void SetLabelHint(const std::string& hint) override;
    void FocusSink() override;

  signals:
    void released(Qt::MouseButton button);
    // The keyboard focus moved from the list to another control of the window.
    void left();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* label_;
    QListWidget* list_;
    QLineEdit* focusSink_;
    std::function<bool(const QWidget*)> focusElsewhereIgnored_;
};

}  // namespace heronfarm
