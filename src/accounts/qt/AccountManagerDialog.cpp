/*
 * Builds the account manager window and keeps its edits in table_, an in-memory copy of User.cfg,
 * until OK. Each non-spontaneous show clears everything, asks the menu to make sure the file
 * exists, and then reloads table_ through loadTable. Choosing a grid row fills the edits, the
 * number text picks add or modify mode, and the buttons change table_ and the grid together. OK
 * saves table_, closes the window and reloads the quick-fill menu; a save that fails keeps the
 * dialog open.
 */
#include "accounts/qt/AccountManagerDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>

#include "accounts/qt/QtAccountMenu.h"
#include "common/CommandErrors.h"
#include "common/TextRules.h"

namespace heronfarm {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The label sits 16 pixels above its edit and is its buddy, so the label's accelerator focuses the
// edit; `parent` owns both.
QLineEdit* MakeLabeledEdit(QWidget* parent, const char* name, const char* caption, int left,
                           int top) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, top, 129, 21);
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name) + ".EditLabel");
    label->setGeometry(left, top - 16, 129, 13);
    label->setBuddy(edit);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, 65, 25);
    // Enter in an edit must not press a button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

AccountManagerDialog::AccountManagerDialog(QtAccountMenu& menu, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), menu_(menu), dialogs_(dialogs) {
    // The controls are built first; the menu then keeps a plain pointer to this dialog and opens
    // it from its account-manager command.
    createControls();
    menu_.setAccountManager(this);
}

void AccountManagerDialog::createControls() {
    setObjectName("TForm3");
    setWindowTitle(QStringLiteral("设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(457, 297);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);

    accountsLabel_ = new QLabel(QStringLiteral("已添加的Lumo号:"), this);
    accountsLabel_->setObjectName("Label1");
    accountsLabel_->move(8, 8);

    // The grid starts with one row and always shows at least one, blank when there are no
    // accounts. Column 0 holds row numbers, column 1 the nickname and column 2 the number.
    accountGrid_ = new QTableWidget(1, 3, this);
    accountGrid_->setObjectName("StringGrid1");
    accountGrid_->setAccessibleName(QStringLiteral("已添加的Lumo号"));
    accountGrid_->setGeometry(8, 28, 257, 221);
    accountGrid_->setHorizontalHeaderLabels({"", QStringLiteral("昵称"), QStringLiteral("Lumo")});
    accountGrid_->verticalHeader()->hide();
    accountGrid_->verticalHeader()->setDefaultSectionSize(20);
    accountGrid_->horizontalHeader()->setFixedHeight(24);
    accountGrid_->horizontalHeader()->setSectionsClickable(false);
    accountGrid_->setColumnWidth(0, 30);
    accountGrid_->setColumnWidth(1, 85);
    accountGrid_->setColumnWidth(2, 95);
    accountGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    accountGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    accountGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    accountGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both signals are needed: currentCellChanged follows keyboard moves, and cellClicked catches
    // a click on the cell that is already current, which changes nothing. row + 1 turns the grid
    // row into the header-counted row that loadRow expects; -1 means there is no current cell.
    connect(accountGrid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) {
                if (row >= 0 && column >= 0) loadRow(column, row + 1);
            });
    connect(accountGrid_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { loadRow(column, row + 1); });

    editBox_ = new QGroupBox(this);
    editBox_->setObjectName("GroupBox1");
    editBox_->setGeometry(272, 20, 177, 229);
    nicknameEdit_ = MakeLabeledEdit(editBox_, "LabeledEdit1", "昵称:", 16, 40);
    numberEdit_ = MakeLabeledEdit(editBox_, "LabeledEdit2", "Lumo:", 16, 84);
    passwordEdit_ = MakeLabeledEdit(editBox_, "LabeledEdit3", "密码:", 16, 128);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    // Character 42 is '*', as the check box's tooltip describes.
    passwordEdit_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // This also fires on the setText and clear calls made in code, so choosing a row switches to
    // modify mode at once.
    connect(numberEdit_, &QLineEdit::textChanged, this, [this] { updateMode(); });

    showPasswordBox_ = new QCheckBox(QStringLiteral("密码可见"), editBox_);
    showPasswordBox_->setObjectName("CheckBox1");
    showPasswordBox_->setGeometry(16, 156, 129, 17);
    showPasswordBox_->setToolTip(QStringLiteral("输入密码时字符是否显示为*****"));
    connect(showPasswordBox_, &QCheckBox::toggled, this, [this] { updatePasswordEcho(); });

    addOrModifyButton_ = MakeButton(editBox_, "BitBtn1", "添加", 16, 188);
    deleteButton_ = MakeButton(editBox_, "BitBtn2", "删除", 88, 188);
    // Delete stays off until updateMode finds the number text in the table.
    deleteButton_->setEnabled(false);
    okButton_ = MakeButton(this, "BitBtn3", "确定", 312, 264);
    cancelButton_ = MakeButton(this, "BitBtn4", "取消", 384, 264);
    connect(addOrModifyButton_, &QPushButton::clicked, this, [this] { addOrModify(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteAccount(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { saveAndClose(); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(nicknameEdit_, numberEdit_);
    setTabOrder(numberEdit_, passwordEdit_);
    setTabOrder(passwordEdit_, showPasswordBox_);
    setTabOrder(showPasswordBox_, addOrModifyButton_);
    setTabOrder(addOrModifyButton_, deleteButton_);
    setTabOrder(deleteButton_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    setTabOrder(cancelButton_, accountGrid_);
    fillGrid();
}

void AccountManagerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // must not wipe the edits in progress.
    if (event->spontaneous()) return;
    nicknameEdit_->clear();
    numberEdit_->clear();
    passwordEdit_->clear();
    // table_ is emptied before the file is read. Until loadTable runs, which can be 200 ms later
    // when the sample file was just written, the grid shows one blank row.
    table_ = {};
    fillGrid();
    bool started = false;
    // started is set only when ensureAccountFile returned. The reject is queued so that it runs
    // from the event loop once showing is done.
    RunCommand(dialogs_, [this, &started] {
        menu_.ensureAccountFile([this] { loadTable(); });
        started = true;
    });
    // An unreadable file must not be replaced by an empty table on OK.
    if (!started) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void AccountManagerDialog::loadTable() {
    bool loaded = false;
    RunCommand(dialogs_, [this, &loaded] {
        table_ = LoadAccountTable(menu_.model().UserCfgPath());
        loaded = true;
    });
    if (!loaded) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    fillGrid();
    // The table changed under the empty number text.
    updateMode();
    nicknameEdit_->setFocus();
}

void AccountManagerDialog::setGridRow(int row, const std::string& nickname,
                                      const std::string& number) {
    // `row` is 1-based: row 1 goes to grid row 0, whose first cell shows "1".
    const int tableRow = row - 1;
    auto* numberCell = new QTableWidgetItem(QString::number(row));
    // The row-number column is fixed: it selects nothing.
    numberCell->setFlags(Qt::ItemIsEnabled);
    accountGrid_->setItem(tableRow, 0, numberCell);
    accountGrid_->setItem(tableRow, 1, new QTableWidgetItem(Q(nickname)));
    accountGrid_->setItem(tableRow, 2, new QTableWidgetItem(Q(number)));
}

void AccountManagerDialog::fillGrid() {
    // Signals are blocked so that clearing and resizing the grid cannot fire currentCellChanged
    // and load a row into the edits.
    const QSignalBlocker blocker(accountGrid_);
    accountGrid_->clearContents();
    accountGrid_->setRowCount(std::max(table_.Count(), 1));
    for (int i = 0; i < table_.Count(); ++i) {
        setGridRow(i + 1, table_.Accounts[i].Nickname, table_.Accounts[i].Number);
    }
}

void AccountManagerDialog::loadRow(int column, int row) {
    // Clicks on the row-number column, and on the blank row of an empty table, load nothing.
    if (row <= 0 || column <= 0 || row > table_.Count()) return;
    const Account& account = table_.Accounts[row - 1];
    nicknameEdit_->setText(Q(account.Nickname));
    numberEdit_->setText(Q(account.Number));
    // The stored password is never shown, and an empty password edit keeps it on modify.
    passwordEdit_->clear();
}

void AccountManagerDialog::updateMode() {
    // The text is compared byte for byte with the stored numbers, so " 123" does not select the
    // account "123".
    modifyMode_ = FindAccount(table_, numberEdit_->text().toStdString()).has_value();
    addOrModifyButton_->setText(modifyMode_ ? QStringLiteral("修改") : QStringLiteral("添加"));
    deleteButton_->setEnabled(modifyMode_);
}

void AccountManagerDialog::refuse(const std::string& message) {
    dialogs_.ShowMessage(message, "提示", DialogIcon::Error, DialogButtons::Ok);
}

void AccountManagerDialog::addOrModify() {
    const std::string number = numberEdit_->text().toStdString();
    // modifyMode_ is the mode last set by updateMode, which runs on every change to the number
    // text.
    const AccountEdit edit =
        AddOrModifyAccount(table_, modifyMode_, nicknameEdit_->text().toStdString(), number,
                           passwordEdit_->text().toStdString(), menu_.model().Key());
    switch (edit.kind) {
        case AccountEdit::Kind::Refused:
            refuse(edit.message);
            break;
        case AccountEdit::Kind::NoMatch:
            break;
        case AccountEdit::Kind::Modified: {
            // Only the nickname cell changes, since modifying never changes the number; the edits
            // stay filled for another change.
            const QSignalBlocker blocker(accountGrid_);
            accountGrid_->setItem(edit.position, 1,
                                  new QTableWidgetItem(Q(table_.Accounts[edit.position].Nickname)));
            break;
        }
        case AccountEdit::Kind::Added: {
            {
                const QSignalBlocker blocker(accountGrid_);
                // The count already includes the new account: on an empty table the one blank row
                // becomes the account's row; otherwise one row is added.
                accountGrid_->setRowCount(table_.Count());
                // The grid shows the number trimmed; the table keeps it as typed.
                setGridRow(table_.Count(), table_.Accounts[edit.position].Nickname,
                           std::string(TrimBlanks(number)));
            }
            nicknameEdit_->clear();
            // Clearing the number edit runs updateMode, which returns the button to add.
            numberEdit_->clear();
            passwordEdit_->clear();
            break;
        }
    }
}

void AccountManagerDialog::deleteAccount() {
    const std::string number = numberEdit_->text().toStdString();
    // The confirmation shows the number text as typed; any answer but OK deletes nothing.
    if (dialogs_.ShowMessage(DeleteConfirmationText(number), "提示", DialogIcon::Information,
                             DialogButtons::OkCancel) != DialogAnswer::Ok) {
        return;
    }
    if (!heronfarm::DeleteAccount(table_, number)) return;
    // fillGrid rebuilds every row, since each row after the deleted one moves up.
    fillGrid();
}

void AccountManagerDialog::saveAndClose() {
    bool saved = false;
    RunCommand(dialogs_, [this, &saved] {
        SaveAccountTable(menu_.model().UserCfgPath(), table_);
        saved = true;
    });
    // On failure the dialog stays open and table_ is kept, so OK can be tried again.
    if (!saved) return;
    accept();
    // This rebuilds the quick-fill items from the file just written.
    menu_.reload();
}

void AccountManagerDialog::updatePasswordEcho() {
    passwordEdit_->setEchoMode(showPasswordBox_->isChecked() ? QLineEdit::Normal
                                                             : QLineEdit::Password);
}

}  // namespace heronfarm
