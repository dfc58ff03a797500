#pragma once

#include <QPointer>
#include <QWidget>

#include "common/Dialogs.h"

namespace heronfarm {

class QtDialogs final : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    DialogAnswer ShowMessage(const std::string& text, const std::string& caption, DialogIcon icon,
                             DialogButtons buttons) override;

  private:
    QPointer<QWidget> parent_;
};

// A message text as Qt shows it: "\r\n" breaks become "\n".
QString MessageText(const std::string& text);

}  // namespace heronfarm
