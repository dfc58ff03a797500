#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "common/Dialogs.h"

class QMessageBox;

namespace heronfarm {

class QtDialogs final : public Dialogs {
  public:
    // owner: the window a message belongs to when none of the program's windows is active.
    explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    void SetParent(QWidget* owner) { owner_ = owner; }

    DialogAnswer ShowMessage(const std::string& text, const std::string& caption, DialogIcon icon,
                             DialogButtons buttons) override;

    // The window a message box goes on: the active window, which raised it, or else the owner.
    QWidget* MessageOwner() const;

  private:
    QPointer<QWidget> owner_;
};

// A message box as the program shows it, over parent, with Chinese button texts whatever the
// system's language.
std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, const std::string& caption,
                                            DialogIcon icon, DialogButtons buttons,
                                            QWidget* parent);

// A message text as Qt shows it: "\r\n" breaks become "\n".
QString MessageText(const std::string& text);

}  // namespace heronfarm
