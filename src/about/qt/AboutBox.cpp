/*
 * Builds the About dialog at fixed pixel positions: a raised panel holds the drawn icon, the
 * product name, the version, the community labels and the publisher link, above a read-only notes
 * box and an OK button. Each widget gets an object name through Named. LinkLabel emits clicked
 * only for a left-button release inside itself; the dialog answers by opening the publisher
 * address through Desktop and marking the link visited. The constructor also passes the versioned
 * tray hint to the given callback.
 */
#include "about/qt/AboutBox.h"

#include "common/qt/Fonts.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "about/qt/ProgramIcon.h"
#include "common/Version.h"

namespace heronfarm {
namespace {

// The 45 lines of usage notes and release history.
QStringList AboutNotes() {
    // The same address appears in the notes and in the link.
    const QString address = QString::fromLatin1(kPublisherAddress);
    return {
        QStringLiteral("本工具只是将Lumo客户端中的农场游戏Flash放大显示，"),
        QStringLiteral("所做的一切都与平时的手动操作相同，不会修改Lumo服务器"),
        QStringLiteral("及客户端的任何内容，因此不会因使用本工具而被封号或降级。"),
        QString(),
        QStringLiteral("感谢大家提出的意见和建议，我们会继续努力把工具做得更好！"),
        QString(),
        QStringLiteral("使用说明："),
        QStringLiteral("1、[好友]、[校友]按钮分别进入Lumo空间版的农场和校友版"),
        QStringLiteral("   的农场。"),
        QStringLiteral("2、[登录]按钮用于刷新登录页面或切换帐号；[填表]按钮可保"),
        QStringLiteral("   存Lumo号码和密码，直接填写登录表单，密码经过加密保存，"),
        QStringLiteral("   其他软件无法盗取。"),
        QStringLiteral("3、[设置]按钮中有各项设置，例如预设Lumo帐号、定时提醒"),
        QStringLiteral("   等功能。"),
        QStringLiteral("4、在定时提醒设置窗口中，标有两个句号的两个小按钮分别是"),
        QStringLiteral("   时间计算器（可输入如“3小时13分钟后”这样的时间）和快速"),
        QStringLiteral("   插入提醒用语的功能。"),
        QString(),
        QStringLiteral("更新说明："),
        QStringLiteral("1.4.3：增加热键：F1、F2分别切换到空间版和校友版农场，F3"),
        QStringLiteral("     在登录页面依次切换已保存的帐号填表，并将焦点移到验证码"),
        QStringLiteral("     输入框，F5刷新当前页面；增加两个菜单项，分别打开两个网"),
        QStringLiteral("     站的首页；修正一些小问题。"),
        QStringLiteral("1.4.2：增加旧版校友农场，可使游戏中锄草等操作更快，但随时可"),
        QStringLiteral("     能失效，进入方法：先登录校友农场，再点击[登录]按钮选择"),
        QStringLiteral("     旧版；登录页面支持回车键；调整窗口标题各部分的顺序，名"),
        QStringLiteral("     字放在前面，方便同时运行多个程序时区分。"),
        QStringLiteral("1.4.1：两个农场可同时登录；增加[登录]按钮，可重新登录；因两"),
        QStringLiteral("     个农场占用内存较多，增加内存整理功能；最小化时每十分钟"),
        QStringLiteral("     自动刷新一次，防止掉线。"),
        QStringLiteral("1.4.0：修正时间格式乱码的问题；增加时间排序功能，并增加和修"),
        QStringLiteral("     改了一些小功能。"),
        QStringLiteral("1.3.0：修正一些问题，其中包括提醒设置不准确的问题；窗口布局"),
        QStringLiteral("     更加紧凑；增加消息区，点掉提醒气泡后，仍能记得要去摘"),
        QStringLiteral("     谁家的菜。"),
        QStringLiteral("1.2.0：增加定时提醒功能，最多可设置50条提醒记录，支持文字"),
        QStringLiteral("     和声音两种提醒方式。"),
        QString(),
        QStringLiteral("上班时间请少玩游戏哦，工作要紧！不玩的时候可以把窗口最小"),
        QStringLiteral("化到右下角的托盘区域，需要时再点开。&_&。"),
        QString(),
        QString(62, QLatin1Char('-')),
        QStringLiteral("可能还会有少少问题，欢迎大家一起探讨。"),
        address,
        QStringLiteral("云杉社区"),
    };
}

// Sets the object name and returns the same pointer with its own type, so a widget is created,
// named and stored in one expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    QPalette linkPalette = palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));  // navy, visited or not
    setPalette(linkPalette);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The base handler runs first. Checking that the release is inside the label means that
    // pressing, dragging out and releasing opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

AboutBox::AboutBox(Desktop& desktop, const std::function<void(const QString& hint)>& setTrayHint,
                   QWidget* owner)
    : QDialog(owner), desktop_(desktop) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("关于"));
    setFont(SongFont());
    // A fixed size of 433 by 424 makes the dialog not resizable.
    setFixedSize(433, 424);

    panel_ = Named(new QFrame(this), "Panel1");
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setLineWidth(2);
    panel_->setGeometry(8, 8, 417, 369);

    iconLabel_ = Named(new QLabel(panel_), "ProgramIcon");
    iconLabel_->setAccessibleName(QStringLiteral("程序图标"));
    iconLabel_->setGeometry(8, 8, 57, 49);
    iconLabel_->setScaledContents(true);
    iconLabel_->setPixmap(ProgramIcon().pixmap(64, 64));

    productNameLabel_ =
        Named(new QLabel(QStringLiteral("Lumo悦禾田园全屏工具"), panel_), "ProductName");
    productNameLabel_->move(76, 16);

    versionLabel_ =
        Named(new QLabel(QStringLiteral("Ver:") + QString::fromStdString(VersionText()), panel_),
              "RzVersionInfoStatus1");
    versionLabel_->setGeometry(76, 36, 117, 17);
    QPalette versionPalette = versionLabel_->palette();
    versionPalette.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
    versionLabel_->setPalette(versionPalette);

    // The stand-in fonts draw the product name wider than 宋体 does; the community's names and
    // link move right so that the product name keeps the gap it has in 宋体.
    constexpr int kNameGap = 8;
    // Example: the name starts at x 76; with a width of 130, 76 + 130 + 8 = 214, so shift is 10
    // and the labels move to 214 and 290. A name ending at or before x 196 leaves shift at 0.
    const int shift = std::max(
        0, productNameLabel_->x() + productNameLabel_->sizeHint().width() + kNameGap - 204);
    communityLabel_ = Named(new QLabel(QStringLiteral("云杉社区"), panel_), "Label1");
    communityLabel_->move(204 + shift, 16);
    communityShortLabel_ = Named(new QLabel(QStringLiteral("云杉"), panel_), "Label2");
    communityShortLabel_->move(280 + shift, 16);

    publisherLink_ = Named(
        new LinkLabel(QStringLiteral("发布：") + QString::fromLatin1(kPublisherAddress), panel_),
        "RzURLLabel1");
    // As high as its text with the underline, which a lower label cuts off.
    publisherLink_->setGeometry(204 + shift, 38, 186,
                                std::max(14, publisherLink_->sizeHint().height()));
    // Clicking the link opens the page and marks it visited.
    connect(publisherLink_, &LinkLabel::clicked, this, [this] { openPublisherPage(); });

    notes_ = Named(new QPlainTextEdit(panel_), "Memo1");
    notes_->setAccessibleName(QStringLiteral("使用说明"));
    notes_->setGeometry(8, 64, 401, 297);
    notes_->setReadOnly(true);
    notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping and with the scroll bar always shown, the notes keep their hand-made line
    // breaks and indents.
    notes_->setLineWrapMode(QPlainTextEdit::NoWrap);
    notes_->setPlainText(AboutNotes().join(QLatin1Char('\n')));
    // The notes are only read; Enter belongs to the default button.
    notes_->setFocusPolicy(Qt::ClickFocus);

    okButton_ = Named(new QPushButton(QStringLiteral("确定"), this), "OKButton");
    okButton_->setGeometry(351, 392, 75, 25);
    // As the default button, OK is pressed by Enter, and its click accepts and closes the dialog.
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    // The tray shows the version from start-up on, before the box is ever opened.
    if (setTrayHint) setTrayHint(QString::fromStdString(VersionedTrayHint()));
}

void AboutBox::openPublisherPage() {
    // The link is marked visited whatever OpenAddress does; its colour stays navy either way.
    desktop_.OpenAddress(kPublisherAddress);
    publisherLink_->markVisited();
}

}  // namespace heronfarm
