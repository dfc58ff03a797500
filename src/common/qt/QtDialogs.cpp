/*
 * Shows the program's message boxes through Qt and turns the button pressed into a DialogAnswer.
 * MakeMessageBox builds a box with the icon, buttons and fixed Chinese button texts. ShowMessage
 * parents it on MessageOwner() and runs it modally. It then maps the result so that every way of
 * closing the box gives an answer.
 */
#include "common/qt/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace heronfarm {

// Every "\r\n" pair becomes one "\n"; a lone "\r" or "\n" is left as it is.
QString MessageText(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, const std::string& caption,
                                            DialogIcon icon, DialogButtons buttons,
                                            QWidget* parent) {
    // The caller owns the box through the unique_ptr; the parent may be null, which leaves the box
    // without an owner window.
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QString::fromStdString(caption));
    box->setText(MessageText(text));
    // An icon value outside these four cases leaves the box with Qt's default of no icon.
    switch (icon) {
        case DialogIcon::Error:
            box->setIcon(QMessageBox::Critical);
            break;
        case DialogIcon::Information:
            box->setIcon(QMessageBox::Information);
            break;
        case DialogIcon::Warning:
            box->setIcon(QMessageBox::Warning);
            break;
        case DialogIcon::Question:
            box->setIcon(QMessageBox::Question);
            break;
    }
    switch (buttons) {
        case DialogButtons::Ok:
            box->setStandardButtons(QMessageBox::Ok);
            break;
        case DialogButtons::OkCancel:
            box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case DialogButtons::YesNo:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
    }
    // The texts name the buttons in Chinese, so the buttons say the same under any locale.
    static const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } kButtonTexts[] = {
        {QMessageBox::Ok, "确定"},
        {QMessageBox::Cancel, "取消"},
        {QMessageBox::Yes, "是(&Y)"},
        {QMessageBox::No, "否(&N)"},
    };
    // button() gives null for a standard button the box does not have, so only the buttons
    // actually shown are renamed; a YesNo box renames just Yes and No.
    for (const auto& entry : kButtonTexts) {
        if (QAbstractButton* button = box->button(entry.button)) {
            button->setText(QString::fromUtf8(entry.text));
        }
    }
    return box;
}

// The active window comes first, so a box raised from an owned window sits over that window.
// owner_ is a QPointer, so a destroyed owner yields null.
QWidget* QtDialogs::MessageOwner() const {
    if (QWidget* active = QApplication::activeWindow()) return active;
    return owner_.data();
}

DialogAnswer QtDialogs::ShowMessage(const std::string& text, const std::string& caption,
                                    DialogIcon icon, DialogButtons buttons) {
    const auto box = MakeMessageBox(text, caption, icon, buttons, MessageOwner());
    // exec() runs a nested event loop and returns only when the box is closed.
    switch (box->exec()) {
        case QMessageBox::Ok:
            return DialogAnswer::Ok;
        case QMessageBox::Yes:
            return DialogAnswer::Yes;
        case QMessageBox::No:
            return DialogAnswer::No;
        default:
            // Escape, the title-bar close button and Cancel land here, so a yes/no box treats them
            // as No and any other box as Cancel.
            return buttons == DialogButtons::YesNo ? DialogAnswer::No : DialogAnswer::Cancel;
    }
}

}  // namespace heronfarm
