#pragma once

#include <QDialog>

#include "accounts/AccountTable.h"
#include "common/Dialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace heronfarm {

class QtAccountMenu;

// The account manager "设置": a grid of the saved accounts and the edits to add, change and
// delete them. OK rewrites User.cfg and reloads the quick-fill menu; Cancel writes nothing.
class AccountManagerDialog : public QDialog {
    Q_OBJECT

  public:
    // Registers itself with `menu` as the dialog its LumoA1Click opens.
    AccountManagerDialog(QtAccountMenu& menu, Dialogs& dialogs, QWidget* parent = nullptr);

    QLabel* Label1;
    // Row 0 of the design's grid is the header; grid row r is table row r - 1.
    QTableWidget* StringGrid1;
    QGroupBox* GroupBox1;
    QLabel* LabeledEdit1Label;
    QLineEdit* LabeledEdit1;
    QLabel* LabeledEdit2Label;
    QLineEdit* LabeledEdit2;
    QLabel* LabeledEdit3Label;
    QLineEdit* LabeledEdit3;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;

    AccountTable UserInfo;

    void FormShow();
    // `row` counts the header as row 0, as the grid's design does.
    void StringGrid1SelectCell(int column, int row);
    void LabeledEdit2Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void CheckBox1Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void Refuse(const std::string& message);
    void SetGridRow(int row, const std::string& nickname, const std::string& number);
    void FillGrid();
    bool ModifyMode() const { return modifyMode_; }

    QtAccountMenu& menu_;
    Dialogs& dialogs_;
    bool modifyMode_ = false;
};

}  // namespace heronfarm
