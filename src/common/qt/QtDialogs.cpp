#include "common/qt/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace heronfarm {

QString MessageText(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

DialogAnswer QtDialogs::ShowMessage(const std::string& text, const std::string& caption,
                                    DialogIcon icon, DialogButtons buttons) {
    QMessageBox box(parent_ ? parent_.data() : QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(MessageText(text));
    switch (icon) {
        case DialogIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case DialogIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case DialogIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case DialogIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    switch (buttons) {
        case DialogButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case DialogButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case DialogButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Ok:
            return DialogAnswer::Ok;
        case QMessageBox::Yes:
            return DialogAnswer::Yes;
        case QMessageBox::No:
            return DialogAnswer::No;
        default:
            return buttons == DialogButtons::YesNo ? DialogAnswer::No : DialogAnswer::Cancel;
    }
}

}  // namespace heronfarm
