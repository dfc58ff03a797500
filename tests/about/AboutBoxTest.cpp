/*
 * Tests the about box and the program icon. The fixture builds one box with a fake desktop and a
 * collector for tray hints, then finds its widgets by object name. The tests check the hint sent
 * at creation, the texts and settings of the labels, the notes line by line, link clicks, every
 * way of closing, the icon's sizes, and pixel-level layout and underline drawing.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "about/qt/AboutBox.h"
#include "about/qt/ProgramIcon.h"
#include "common/Version.h"
#include "fakes/FakeDesktop.h"

namespace heronfarm {
namespace {

using testing::FakeDesktop;

// Members initialise in declaration order, so box is built before the Find calls that look into
// it, and hints already exists when the box reports its hint.
class AboutBoxTest : public ::testing::Test {
  protected:
    FakeDesktop desktop;
    QStringList hints;
    AboutBox box{desktop, [this](const QString& hint) { hints << hint; }, nullptr};

    template <typename Widget>
    Widget* Find(const char* name) {
        auto* widget = box.findChild<Widget*>(name);
        // EXPECT rather than ASSERT: a missing widget fails the test, but the fixture still
        // finishes with nullptr.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QLabel* icon = Find<QLabel>("ProgramIcon");
    QLabel* productName = Find<QLabel>("ProductName");
    QLabel* version = Find<QLabel>("RzVersionInfoStatus1");
    QLabel* community = Find<QLabel>("Label1");
    QLabel* communityShort = Find<QLabel>("Label2");
    LinkLabel* publisherLink = Find<LinkLabel>("RzURLLabel1");
    QPlainTextEdit* notes = Find<QPlainTextEdit>("Memo1");
    QPushButton* okButton = Find<QPushButton>("OKButton");
};

TEST_F(AboutBoxTest, CreationPutsTheVersionIntoTheTrayHint) {
    // Exactly one hint is sent at construction, and building the box does not show it.
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints[0], QStringLiteral("Lumo悦禾田园\r\n青岚客全屏工具 ") +
                            QString::fromStdString(VersionText()));
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBoxTest, ShowsProductVersionAndPublisher) {
    EXPECT_EQ(box.objectName(), "TAboutBox");
    EXPECT_EQ(box.windowTitle(), "关于");
    EXPECT_EQ(productName->text(), "Lumo悦禾田园全屏工具");
    EXPECT_EQ(version->text(), "Ver:" + QString::fromStdString(VersionText()));
    EXPECT_EQ(community->text(), "云杉社区");
    EXPECT_EQ(communityShort->text(), "云杉");
    EXPECT_EQ(publisherLink->text(), QStringLiteral("发布：") + kPublisherAddress);
    EXPECT_TRUE(publisherLink->font().underline());
    EXPECT_EQ(okButton->text(), "确定");
    EXPECT_TRUE(okButton->isDefault());
    EXPECT_TRUE(notes->isReadOnly());
    EXPECT_FALSE(icon->pixmap().isNull());
}

TEST_F(AboutBoxTest, NotesShowUsageAndReleaseHistoryLineByLine) {
    const std::vector<std::string> expected = {
        "本工具只是将Lumo客户端中的农场游戏Flash放大显示，",
        "所做的一切都与平时的手动操作相同，不会修改Lumo服务器",
        "及客户端的任何内容，因此不会因使用本工具而被封号或降级。",
        "",
        "感谢大家提出的意见和建议，我们会继续努力把工具做得更好！",
        "",
        "使用说明：",
        "1、[好友]、[校友]按钮分别进入Lumo空间版的农场和校友版",
        "   的农场。",
        "2、[登录]按钮用于刷新登录页面或切换帐号；[填表]按钮可保",
        "   存Lumo号码和密码，直接填写登录表单，密码经过加密保存，",
        "   其他软件无法盗取。",
        "3、[设置]按钮中有各项设置，例如预设Lumo帐号、定时提醒",
        "   等功能。",
        "4、在定时提醒设置窗口中，标有两个句号的两个小按钮分别是",
        "   时间计算器（可输入如“3小时13分钟后”这样的时间）和快速",
        "   插入提醒用语的功能。",
        "",
        "更新说明：",
        "1.4.3：增加热键：F1、F2分别切换到空间版和校友版农场，F3",
        "     在登录页面依次切换已保存的帐号填表，并将焦点移到验证码",
        "     输入框，F5刷新当前页面；增加两个菜单项，分别打开两个网",
        "     站的首页；修正一些小问题。",
        "1.4.2：增加旧版校友农场，可使游戏中锄草等操作更快，但随时可",
        "     能失效，进入方法：先登录校友农场，再点击[登录]按钮选择",
        "     旧版；登录页面支持回车键；调整窗口标题各部分的顺序，名",
        "     字放在前面，方便同时运行多个程序时区分。",
        "1.4.1：两个农场可同时登录；增加[登录]按钮，可重新登录；因两",
        "     个农场占用内存较多，增加内存整理功能；最小化时每十分钟",
        "     自动刷新一次，防止掉线。",
        "1.4.0：修正时间格式乱码的问题；增加时间排序功能，并增加和修",
        "     改了一些小功能。",
        "1.3.0：修正一些问题，其中包括提醒设置不准确的问题；窗口布局",
        "     更加紧凑；增加消息区，点掉提醒气泡后，仍能记得要去摘",
        "     谁家的菜。",
        "1.2.0：增加定时提醒功能，最多可设置50条提醒记录，支持文字",
        "     和声音两种提醒方式。",
        "",
        "上班时间请少玩游戏哦，工作要紧！不玩的时候可以把窗口最小",
        "化到右下角的托盘区域，需要时再点开。&_&。",
        "",
        std::string(62, '-'),
        "可能还会有少少问题，欢迎大家一起探讨。",
        kPublisherAddress,
        "云杉社区",
    };
    // Both counts are checked before comparing, so the loop never indexes past either list. Each
    // failure names its line from 1.
    const QStringList lines = notes->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 45);
    ASSERT_EQ(expected.size(), 45u);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].toStdString(), expected[static_cast<std::size_t>(i)])
            << "line " << i + 1;
    }
}

TEST_F(AboutBoxTest, LinkOpensThePublisherInTheBrowser) {
    box.show();
    QTest::mouseClick(publisherLink, Qt::LeftButton);
    // The click goes to the fake desktop, not to a real browser, and the box stays open
    // afterwards.
    EXPECT_EQ(desktop.opened, std::vector<std::string>{kPublisherAddress});
    EXPECT_TRUE(publisherLink->isVisited());
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutBoxTest, EnterOkAndTheCloseBoxCloseIt) {
    box.show();
    QApplication::setActiveWindow(&box);
    // Waiting for activation makes focusWidget a widget inside the box, so Return reaches its
    // default button.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);

    box.show();
    QTest::mouseClick(okButton, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);

    box.show();
    box.close();
    EXPECT_FALSE(box.isVisible());
}

TEST(ProgramIcon, HasSmallAndLargeSizes) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    // Each size is checked twice: the image has the asked width, and a point at half the width and
    // three-eighths of the height, such as (8, 6) at size 16, differs from the corner pixel (1,
    // 1).
    for (const int size : {16, 32, 256}) {
        const QImage image = icon.pixmap(size, size).toImage();
        EXPECT_EQ(image.width(), size);
        // The sprout is drawn, not a blank square.
        EXPECT_NE(image.pixelColor(size / 2, size * 3 / 8), image.pixelColor(1, 1)) << size;
    }
}

// The product name and the community's name are two names, apart by at least a blank.
TEST_F(AboutBoxTest, ProductNameKeepsAGapBeforeTheCommunity) {
    box.show();
    // The gap is measured against the width of one space in the label's own font.
    const int blank = productName->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const int nameEnd =
        productName->x() + productName->fontMetrics().horizontalAdvance(productName->text());
    EXPECT_GE(community->x() - nameEnd, blank);
    EXPECT_GE(communityShort->x() - (community->x() + community->width()), blank);
}

// The underline is drawn, not cut off below the label: a line of the link's colour under nearly
// the whole text.
TEST_F(AboutBoxTest, LinkShowsItsUnderline) {
    box.show();
    const QImage image = publisherLink->grab().toImage();
    const QColor ink = publisherLink->palette().color(QPalette::WindowText);
    // The width is capped at the image's width, so x never reads past the grabbed pixels.
    const int textWidth = std::min(
        image.width(), publisherLink->fontMetrics().horizontalAdvance(publisherLink->text()));
    int longestInkRow = 0;
    for (int y = 0; y < image.height(); ++y) {
        int inked = 0;
        for (int x = 0; x < textWidth; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel counts as ink when its red, green and blue distances from the ink colour sum
            // to less than 120.
            if (std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green()) +
                    std::abs(pixel.blue() - ink.blue()) <
                120) {
                ++inked;
            }
        }
        longestInkRow = std::max(longestInkRow, inked);
    }
    // The longest inked row must span 90% of the text width; for a 200-pixel text that is 180
    // pixels.
    EXPECT_GE(longestInkRow, textWidth * 9 / 10) << "text width " << textWidth;
}

}  // namespace
}  // namespace heronfarm
