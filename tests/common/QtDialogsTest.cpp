/*
 * Checks QtDialogs and its helpers. Boxes from MakeMessageBox carry Chinese button texts with no
 * catalogue installed, and ShowMessage returns the answer that matches the clicked button. A box
 * is parented to the active window, or else to the owner given to QtDialogs, and
 * InstallChineseTranslations turns Qt's own texts Chinese. A test that opens a modal box first
 * queues a zero-delay timer; the timer fires inside the box's event loop and clicks a button, so
 * the blocking call returns.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

#include "common/qt/QtDialogs.h"
#include "common/qt/Translations.h"

namespace heronfarm {
namespace {

// Sorted so that the comparison does not depend on the order in which the box lays out its
// buttons.
QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.buttons()) texts << button->text();
    texts.sort();
    return texts;
}

// No catalogue is installed here: the button texts must not depend on one.
TEST(QtDialogsTest, ButtonsReadChineseWithoutAnyTranslation) {
    const struct {
        DialogButtons buttons;
        QStringList texts;
    } cases[] = {
        {DialogButtons::Ok, {QStringLiteral("确定")}},
        {DialogButtons::OkCancel, {QStringLiteral("取消"), QStringLiteral("确定")}},
        {DialogButtons::YesNo, {QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}},
    };
    for (const auto& entry : cases) {
        const auto box =
            MakeMessageBox("单击 [是] 重试", "错误", DialogIcon::Error, entry.buttons, nullptr);
        QStringList expected = entry.texts;
        expected.sort();
        EXPECT_EQ(ButtonTexts(*box), expected);
    }
}

TEST(QtDialogsTest, AnswersFollowTheButtonClicked) {
    QtDialogs dialogs;
    const struct {
        DialogButtons buttons;
        QMessageBox::StandardButton click;
        DialogAnswer answer;
    } cases[] = {
        {DialogButtons::Ok, QMessageBox::Ok, DialogAnswer::Ok},
        {DialogButtons::OkCancel, QMessageBox::Cancel, DialogAnswer::Cancel},
        {DialogButtons::YesNo, QMessageBox::Yes, DialogAnswer::Yes},
        {DialogButtons::YesNo, QMessageBox::No, DialogAnswer::No},
    };
    for (const auto& entry : cases) {
        // Queued before ShowMessage blocks; capturing entry by reference holds because ShowMessage
        // does not return until this callback has clicked.
        QTimer::singleShot(0, [&entry] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(entry.click)->click();
        });
        EXPECT_EQ(dialogs.ShowMessage("提示", "提示", DialogIcon::Information, entry.buttons),
                  entry.answer);
    }
}

// A box belongs to the window that raised it, so that closing it goes back to that window.
TEST(QtDialogsTest, BoxGoesOnTheActiveWindowElseOnTheOwner) {
    QWidget owner;
    QWidget other;
    QtDialogs dialogs(&owner);
    owner.show();
    other.show();

    // With a window other than the owner active, the box must pick that window over the owner.
    QApplication::setActiveWindow(&other);
    ASSERT_EQ(QApplication::activeWindow(), &other);
    QWidget* parentSeen = nullptr;
    QTimer::singleShot(0, [&parentSeen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        parentSeen = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.ShowMessage("出错", "出错提示", DialogIcon::Error, DialogButtons::Ok);
    EXPECT_EQ(parentSeen, &other);

    // With no active window the owner is the fallback, checked through MessageOwner without
    // opening a box.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(dialogs.MessageOwner(), &owner);
}

TEST(QtDialogsTest, QtsOwnTextsAreChineseOnceTheCataloguesAreInstalled) {
    QLineEdit edit(QStringLiteral("text"));
    const auto actionTexts = [&edit] {
        // Built afresh on each call, so the texts show whatever catalogues are installed at that
        // moment; the unique_ptr deletes the menu that the caller owns.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) texts << action->text();
        return texts.join(QLatin1Char('|'));
    };
    // The positive control: without the catalogue the menu is not Chinese.
    ASSERT_FALSE(actionTexts().contains(QStringLiteral("复制")));

    // The positive control above has to run before this call, because afterwards the same menu is
    // expected to read Chinese.
    EXPECT_TRUE(InstallChineseTranslations(*QApplication::instance())
                    .contains(QStringLiteral("qtbase_zh_CN")));
    EXPECT_TRUE(actionTexts().contains(QStringLiteral("复制"))) << actionTexts().toStdString();
    EXPECT_TRUE(actionTexts().contains(QStringLiteral("粘贴"))) << actionTexts().toStdString();
}

}  // namespace
}  // namespace heronfarm
