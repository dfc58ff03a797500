#include <gtest/gtest.h>

#include <QTest>

#include "about/qt/ProgramIcon.h"
#include "about/qt/AboutBox.h"
#include "common/Version.h"
#include "fakes/FakeDesktop.h"

namespace heronfarm {
namespace {

using testing::FakeDesktop;

class AboutBoxTest : public ::testing::Test {
  protected:
    FakeDesktop desktop;
    QStringList hints;
    AboutBox box{desktop, [this](const QString& hint) { hints << hint; }, nullptr};
};

TEST_F(AboutBoxTest, CreationPutsTheVersionIntoTheTrayHint) {
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints[0], QStringLiteral("Lumo悦禾田园\r\n青岚客全屏工具 ") +
                            QString::fromStdString(VersionText()));
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBoxTest, ShowsProductVersionAndPublisher) {
    EXPECT_EQ(box.windowTitle(), "关于");
    EXPECT_EQ(box.ProductName->text(), "Lumo悦禾田园全屏工具");
    EXPECT_EQ(box.RzVersionInfoStatus1->text(), "Ver:" + QString::fromStdString(VersionText()));
    EXPECT_EQ(box.Label1->text(), "云杉社区");
    EXPECT_EQ(box.Label2->text(), "云杉");
    EXPECT_EQ(box.RzURLLabel1->text(), QStringLiteral("发布：") + kPublisherAddress);
    EXPECT_TRUE(box.RzURLLabel1->font().underline());
    EXPECT_EQ(box.OKButton->text(), "确定");
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_TRUE(box.Memo1->isReadOnly());
    EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
}

TEST_F(AboutBoxTest, NotesHaveTheirFortyFiveLinesInOrder) {
    const QStringList lines = box.Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 45);
    EXPECT_EQ(lines, AboutNotes());
    EXPECT_TRUE(lines[3].isEmpty());
    EXPECT_TRUE(lines[5].isEmpty());
    EXPECT_EQ(lines[6], "使用说明：");
    EXPECT_TRUE(lines[7].startsWith("1、[好友]、[校友]"));
    const int history = lines.indexOf("更新说明：");
    ASSERT_GT(history, 7);
    EXPECT_TRUE(lines[history - 1].isEmpty());
    // Releases newest first, continuation lines indented by five blanks.
    QStringList releases;
    for (int i = history + 1; i < lines.size() && !lines[i].isEmpty(); ++i) {
        if (lines[i].startsWith("     ")) continue;
        releases << lines[i].left(5);
    }
    EXPECT_EQ(releases, (QStringList{"1.4.3", "1.4.2", "1.4.1", "1.4.0", "1.3.0", "1.2.0"}));
    for (int i = 8; i < history - 1; ++i) {
        EXPECT_TRUE(lines[i].startsWith("   ") || lines[i][0].isDigit()) << lines[i].toStdString();
    }
    EXPECT_TRUE(lines[37].isEmpty());
    EXPECT_TRUE(lines[39].endsWith("&_&。"));
    EXPECT_TRUE(lines[40].isEmpty());
    EXPECT_EQ(lines[41], QString(62, '-'));
    EXPECT_EQ(lines[42], "可能还会有少少问题，欢迎大家一起探讨。");
    EXPECT_EQ(lines[43], kPublisherAddress);
    EXPECT_EQ(lines[44], "云杉社区");
}

TEST_F(AboutBoxTest, LinkOpensThePublisherInTheBrowser) {
    box.show();
    QTest::mouseClick(box.RzURLLabel1, Qt::LeftButton);
    EXPECT_EQ(desktop.opened, std::vector<std::string>{kPublisherAddress});
    EXPECT_TRUE(box.RzURLLabel1->Visited());
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutBoxTest, EnterOkAndTheCloseBoxCloseIt) {
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);

    box.show();
    QTest::mouseClick(box.OKButton, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);

    box.show();
    box.close();
    EXPECT_FALSE(box.isVisible());
}

TEST(ProgramIcon, HasSmallAndLargeSizes) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 256}) {
        const QImage image = icon.pixmap(size, size).toImage();
        EXPECT_EQ(image.width(), size);
        // The sprout is drawn, not a blank square.
        EXPECT_NE(image.pixelColor(size / 2, size * 3 / 8), image.pixelColor(1, 1)) << size;
    }
}

}  // namespace
}  // namespace heronfarm
