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
    // Registers itself with `menu` as the dialog its account-manager command opens.
    AccountManagerDialog(QtAccountMenu& menu, Dialogs& dialogs, QWidget* parent = nullptr);

    // The accounts as edited so far; written to the file only by OK.
    const AccountTable& table() const { return table_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    // The table read afresh from the file, once the sample file is there; a file that cannot be
    // read closes the dialog.
    void loadTable();
    // `row` counts the grid's header as row 0.
    void loadRow(int column, int row);
    // The number text decides between adding and modifying.
    void updateMode();
    void addOrModify();
    void deleteAccount();
    void saveAndClose();
    void updatePasswordEcho();

    void refuse(const std::string& message);
    void setGridRow(int row, const std::string& nickname, const std::string& number);
    void fillGrid();

    QtAccountMenu& menu_;
    Dialogs& dialogs_;
    AccountTable table_;
    bool modifyMode_ = false;

    QLabel* accountsLabel_;
    // Grid row r (counting the header as row 0) is table row r - 1.
    QTableWidget* accountGrid_;
    QGroupBox* editBox_;
    QLineEdit* nicknameEdit_;
    QLineEdit* numberEdit_;
    QLineEdit* passwordEdit_;
    QCheckBox* showPasswordBox_;
    QPushButton* addOrModifyButton_;
    QPushButton* deleteButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

}  // namespace heronfarm
