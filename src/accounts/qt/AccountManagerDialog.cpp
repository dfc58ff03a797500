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
#include "common/Errors.h"

namespace heronfarm {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* MakeLabeledEdit(QWidget* parent, QLabel*& label, const char* caption, int left,
                           int top) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, 129, 21);
    label = new QLabel(QString::fromUtf8(caption), parent);
    label->setGeometry(left, top - 16, 129, 13);
    label->setBuddy(edit);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* caption, int left, int top) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(left, top, 65, 25);
    // Enter in an edit must not press a button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

AccountManagerDialog::AccountManagerDialog(QtAccountMenu& menu, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), menu_(menu), dialogs_(dialogs) {
    CreateControls();
    menu_.SetAccountManager(this);
}

void AccountManagerDialog::CreateControls() {
    setObjectName("TForm3");
    setWindowTitle(QStringLiteral("设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(457, 297);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);

    Label1 = new QLabel(QStringLiteral("已添加的Lumo号:"), this);
    Label1->move(8, 8);

    StringGrid1 = new QTableWidget(1, 3, this);
    StringGrid1->setGeometry(8, 28, 257, 221);
    StringGrid1->setHorizontalHeaderLabels({"", QStringLiteral("昵称"), QStringLiteral("Lumo")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->horizontalHeader()->setFixedHeight(24);
    StringGrid1->horizontalHeader()->setSectionsClickable(false);
    StringGrid1->setColumnWidth(0, 30);
    StringGrid1->setColumnWidth(1, 85);
    StringGrid1->setColumnWidth(2, 95);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) {
                if (row >= 0 && column >= 0) StringGrid1SelectCell(column, row + 1);
            });
    connect(StringGrid1, &QTableWidget::cellClicked, this,
            [this](int row, int column) { StringGrid1SelectCell(column, row + 1); });

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(272, 20, 177, 229);
    LabeledEdit1 = MakeLabeledEdit(GroupBox1, LabeledEdit1Label, "昵称:", 16, 40);
    LabeledEdit2 = MakeLabeledEdit(GroupBox1, LabeledEdit2Label, "Lumo:", 16, 84);
    LabeledEdit3 = MakeLabeledEdit(GroupBox1, LabeledEdit3Label, "密码:", 16, 128);
    LabeledEdit3->setEchoMode(QLineEdit::Password);
    LabeledEdit3->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    connect(LabeledEdit2, &QLineEdit::textChanged, this, [this] { LabeledEdit2Change(); });

    CheckBox1 = new QCheckBox(QStringLiteral("密码可见"), GroupBox1);
    CheckBox1->setGeometry(16, 156, 129, 17);
    CheckBox1->setToolTip(QStringLiteral("输入密码时字符是否显示为*****"));
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });

    BitBtn1 = MakeButton(GroupBox1, "添加", 16, 188);
    BitBtn2 = MakeButton(GroupBox1, "删除", 88, 188);
    BitBtn2->setEnabled(false);
    BitBtn3 = MakeButton(this, "确定", 312, 264);
    BitBtn4 = MakeButton(this, "取消", 384, 264);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });

    setTabOrder(LabeledEdit1, LabeledEdit2);
    setTabOrder(LabeledEdit2, LabeledEdit3);
    setTabOrder(LabeledEdit3, CheckBox1);
    setTabOrder(CheckBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);
    setTabOrder(BitBtn4, StringGrid1);
    FillGrid();
}

void AccountManagerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    try {
        FormShow();
        LabeledEdit1->setFocus();
    } catch (const AppError& error) {
        // An unreadable file must not be replaced by an empty table on OK.
        ShowCommandError(dialogs_, error);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void AccountManagerDialog::FormShow() {
    LabeledEdit1->clear();
    LabeledEdit2->clear();
    LabeledEdit3->clear();
    UserInfo = {};
    FillGrid();
    menu_.EnsureAccountFile();
    UserInfo = LoadUserInfo(menu_.Model().UserCfgPath());
    FillGrid();
    // The table changed under the empty number text.
    LabeledEdit2Change();
}

void AccountManagerDialog::SetGridRow(int row, const std::string& nickname, const std::string& number) {
    const int tableRow = row - 1;
    auto* numberCell = new QTableWidgetItem(QString::number(row));
    // The row-number column is fixed, as the design's first column is.
    numberCell->setFlags(Qt::ItemIsEnabled);
    StringGrid1->setItem(tableRow, 0, numberCell);
    StringGrid1->setItem(tableRow, 1, new QTableWidgetItem(Q(nickname)));
    StringGrid1->setItem(tableRow, 2, new QTableWidgetItem(Q(number)));
}

void AccountManagerDialog::FillGrid() {
    const QSignalBlocker blocker(StringGrid1);
    StringGrid1->clearContents();
    StringGrid1->setRowCount(std::max(UserInfo.Count(), 1));
    for (int i = 0; i < UserInfo.Count(); ++i) {
        SetGridRow(i + 1, UserInfo.Users[i].Nickname, UserInfo.Users[i].Number);
    }
}

void AccountManagerDialog::StringGrid1SelectCell(int column, int row) {
    if (row <= 0 || column <= 0 || row > UserInfo.Count()) return;
    const Account& user = UserInfo.Users[row - 1];
    LabeledEdit1->setText(Q(user.Nickname));
    LabeledEdit2->setText(Q(user.Number));
    LabeledEdit3->clear();
}

void AccountManagerDialog::LabeledEdit2Change() {
    modifyMode_ = FindAccount(UserInfo, LabeledEdit2->text().toStdString()).has_value();
    BitBtn1->setText(modifyMode_ ? QStringLiteral("修改") : QStringLiteral("添加"));
    BitBtn2->setEnabled(modifyMode_);
}

void AccountManagerDialog::Refuse(const std::string& message) {
    dialogs_.ShowMessage(message, "提示", DialogIcon::Error, DialogButtons::Ok);
}

void AccountManagerDialog::BitBtn1Click() {
    const std::string number = LabeledEdit2->text().toStdString();
    const AccountEdit edit =
        AddOrModifyAccount(UserInfo, ModifyMode(), LabeledEdit1->text().toStdString(), number,
                           LabeledEdit3->text().toStdString(), menu_.Model().Key());
    switch (edit.kind) {
        case AccountEdit::Kind::Refused:
            Refuse(edit.message);
            break;
        case AccountEdit::Kind::NoMatch:
            break;
        case AccountEdit::Kind::Modified: {
            const QSignalBlocker blocker(StringGrid1);
            StringGrid1->setItem(edit.position, 1,
                                 new QTableWidgetItem(Q(UserInfo.Users[edit.position].Nickname)));
            break;
        }
        case AccountEdit::Kind::Added: {
            {
                const QSignalBlocker blocker(StringGrid1);
                StringGrid1->setRowCount(UserInfo.Count());
                SetGridRow(UserInfo.Count(), UserInfo.Users[edit.position].Nickname,
                           TrimText(number));
            }
            LabeledEdit1->clear();
            LabeledEdit2->clear();
            LabeledEdit3->clear();
            break;
        }
    }
}

void AccountManagerDialog::BitBtn2Click() {
    const std::string number = LabeledEdit2->text().toStdString();
    if (dialogs_.ShowMessage(DeleteConfirmationText(number), "提示", DialogIcon::Information,
                             DialogButtons::OkCancel) != DialogAnswer::Ok) {
        return;
    }
    if (!DeleteAccount(UserInfo, number)) return;
    FillGrid();
}

void AccountManagerDialog::BitBtn3Click() {
    try {
        SaveUserInfo(menu_.Model().UserCfgPath(), UserInfo);
    } catch (const AppError& error) {
        ShowCommandError(dialogs_, error);
        return;
    }
    accept();
    menu_.LoadAccountMenu();
}

void AccountManagerDialog::BitBtn4Click() { reject(); }

void AccountManagerDialog::CheckBox1Click() {
    LabeledEdit3->setEchoMode(CheckBox1->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

}  // namespace heronfarm
