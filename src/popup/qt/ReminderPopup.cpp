/*
 * Builds and runs the reminder notice: a frameless window that stays on top, is shaped by a
 * picture drawn in code, and holds a message label, a tick box, a picture close button and snooze
 * buttons that start hidden. The reminder watch sets the text and the sound switch, then shows the
 * window. showEvent and hideEvent begin and end each showing: the window is placed, a 300 ms raise
 * timer runs and, when sound is wanted, a new sound worker starts. Closing through the button or a
 * snooze choice may first call back to restore the main window or to hand the reminder on.
 * MessageLabel lays out its own text so it can shrink the font until the message fits.
 */
#include "popup/qt/ReminderPopup.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QToolButton>

#include "common/CommandErrors.h"
#include "popup/AlertSound.h"
#include "popup/qt/PopupPictures.h"

namespace heronfarm {
namespace {

// The pixels of the key colour build the mask, which makes that colour see-through as the header's
// key colours describe; the button then shows its drawn outline instead of a rectangle.
QPixmap Keyed(const QImage& image, const QColor& key) {
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
    return pixmap;
}

}  // namespace

PictureButton::PictureButton(const QPixmap& up, const QPixmap& down, QWidget* parent)
    : QAbstractButton(parent), up_(up), down_(down) {
    // Both pictures are drawn at the origin of a widget fixed to the up picture's size.
    setFixedSize(up_.size());
    // No focus, so clicking the button cannot pull the keyboard into a notice that must never take
    // it.
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // isDown() holds only while the mouse is pressed on the button, so the down picture shows just
    // for the press.
    painter.drawPixmap(0, 0, isDown() ? down_ : up_);
}

// Uses the label's own font, not the shrunk one paintEvent draws with, so this is the height the
// text wants before any shrinking.
int MessageLabel::heightForWidth(int width) const { return layOut(font(), width, nullptr); }

QSize MessageLabel::sizeHint() const { return {width(), layOut(font(), width(), nullptr)}; }

// Same fitting font and width as paintEvent, laid out without drawing, so the returned lines and
// boxes match the screen.
std::vector<MessageLine> MessageLabel::shownLines() const {
    std::vector<MessageLine> lines;
    layOut(fittingFont(), width(), nullptr, &lines);
    return lines;
}

void MessageLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    layOut(fittingFont(), width(), &painter);
}

QFont MessageLabel::fittingFont() const {
    // Below this the text would no longer be legible; a longer text than the dialog accepts is
    // cut rather.
    constexpr int kSmallestPixels = 6;
    QFont fitting = font();
    // Steps the pixel size down by one, laying out the whole text again at each size, until the
    // height fits or 6 px is reached. Example for the 69 px label: six lines at 12 px take 6 × 13
    // = 78; at 11 px they take 72; at 10 px they take 66 and fit, if the line count stays at six.
    for (int pixels = QFontInfo(fitting).pixelSize();
         pixels > kSmallestPixels && layOut(fitting, width(), nullptr) > height();) {
        fitting.setPixelSize(--pixels);
    }
    return fitting;
}

int MessageLabel::layOut(const QFont& font, int width, QPainter* painter,
                         std::vector<MessageLine>* lines) const {
    // Lines advance by pixel height plus one whatever the font's own leading, so at 9 px they are
    // 10 px apart.
    const int pitch = QFontInfo(font).pixelSize() + 1;
    QTextOption option;
    // Breaks between words where it can, and inside a word that alone is wider than the label.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int top = 0;
    // Each newline starts its own layout, and the top carries on from paragraph to paragraph, so
    // no extra gap appears between them.
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The font's own line box, centred on the line's pitch.
            line.setPosition(QPointF(0, top - (line.height() - pitch) / 2));
            if (lines != nullptr) {
                // The recorded box uses the band's top and pitch rather than the shifted line box,
                // and the glyphs' natural width rather than the label's.
                lines->push_back({paragraph.mid(line.textStart(), line.textLength()),
                                  QRectF(line.x(), top, line.naturalTextWidth(), pitch)});
            }
            top += pitch;
        }
        layout.endLayout();
        // The positions set above are already in label coordinates, so the layout is drawn at the
        // origin.
        if (painter != nullptr) layout.draw(painter, QPointF(0, 0));
    }
    // Lines times pitch: three lines at 9 px give 30.
    return top;
}

void TickBox::paintEvent(QPaintEvent* event) {
    // The style first draws the box, including the fill from the style sheet; the tick is then
    // drawn over the indicator.
    QCheckBox::paintEvent(event);
    if (!isChecked()) return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRectF box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1e, 0x3c, 0x14), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal w = box.width();
    const qreal h = box.height();
    // The points are fractions of the indicator's size; for an 11 px box they lie at about (2.4,
    // 5.7), (4.6, 8.1) and (8.8, 2.9) from its corner.
    painter.drawPolyline(QPolygonF{{box.left() + w * 0.22, box.top() + h * 0.52},
                                   {box.left() + w * 0.42, box.top() + h * 0.74},
                                   {box.left() + w * 0.80, box.top() + h * 0.26}});
}

ReminderPopup::ReminderPopup(Desktop& desktop, SoundOutput& sound, Dialogs& dialogs,
                             const std::filesystem::path& dataDir,
                             std::function<void()> restoreMainWindow, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      desktop_(desktop),
      sound_(sound),
      restore_(std::move(restoreMainWindow)),
      soundFile_(dataDir / "bugu.wav") {
    setObjectName("TForm5");
    // A notice must never take the keyboard from the work the user is doing.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing the notice must not end the application when it is the last visible window, as when
    // the main window sits in the tray.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
    setFont(SongFont());
    setAutoFillBackground(true);
    // A white ground under the picture and black text, whatever the system palette is.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    const QImage picture = PopupPicture();
    picture_ = new QLabel(this);
    picture_->setObjectName("Image1");
    picture_->setGeometry(0, 0, 209, 185);
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture_->setPixmap(QPixmap::fromImage(picture));
    picture_->setToolTip(QStringLiteral("可以按住Ctrl键的同时用鼠标拖动我^_^"));
    picture_->setAccessibleName(QStringLiteral("报时提醒"));
    // White is see-through and lets clicks pass: the picture's outline is the window's shape.
    setMask(
        QBitmap::fromImage(picture.createMaskFromColor(kPopupKeyColour.rgb(), Qt::MaskInColor)));

    // Placeholder until showMessageText copies the message in at the start of each showing.
    messageLabel_ = new MessageLabel(QStringLiteral("  "), this);
    messageLabel_->setObjectName("Label1");
    // This 137 × 69 box is the space fittingFont has to fit the message into.
    messageLabel_->setGeometry(32, 32, 137, 69);
    messageLabel_->setTextFormat(Qt::PlainText);
    messageLabel_->setWordWrap(true);
    messageLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    goLookCheck_ = new TickBox(QStringLiteral("马上去看"), this);
    goLookCheck_->setObjectName("RzCheckBox1");
    goLookCheck_->setGeometry(28, 105, 67, 15);
    // Ticked by default, so closing also calls the restore callback unless the user unticks it.
    goLookCheck_->setChecked(true);
    goLookCheck_->setFocusPolicy(Qt::NoFocus);
    goLookCheck_->setStyleSheet(
        "QCheckBox { background: transparent; spacing: 3px; }"
        "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid #3e7628;"
        " background: #fffef6; }"
        "QCheckBox::indicator:hover { background: #ccff99; }"
        "QCheckBox::indicator:checked { background: #00ff00; image: none; }");

    const QImage up = CloseButtonPicture(false);
    closeButton_ = new PictureButton(Keyed(up, kButtonKeyColour),
                                     Keyed(CloseButtonPicture(true), kButtonKeyColour), this);
    closeButton_->setObjectName("RzBmpButton1");
    closeButton_->move(108, 102);
    closeButton_->setCursor(Qt::PointingHandCursor);
    closeButton_->setToolTip(QStringLiteral("点击关闭"));
    // What the picture says, for those who cannot see it.
    closeButton_->setAccessibleName(QStringLiteral("知道了"));
    // Routed through closeNotice so the tick box is read before the window closes.
    connect(closeButton_, &QAbstractButton::clicked, this, &ReminderPopup::closeNotice);

    // A menu of its own window: the notice keeps its shape and stays where it is.
    snoozeMenu_ = new QMenu(this);
    snoozeMenu_->setObjectName("PopupMenu1");
    // The same choices show on the notice itself, where they are found without a right click.
    snoozeLabel_ = new QLabel(QStringLiteral("稍后提醒"), this);
    snoozeLabel_->setObjectName("SnoozeLabel");
    snoozeLabel_->setGeometry(28, 126, 50, 18);
    // Buttons go left to right from x 78 with 2 px gaps, 28 px wide for one digit and 32 for two:
    // 5 covers 78–105, 10 covers 108–139 and 30 covers 142–173.
    int left = 78;
    for (const int minutes : kSnoozeChoices) {
        const QString caption = QStringLiteral("%1分钟后再提醒").arg(minutes);
        QAction* item = snoozeMenu_->addAction(caption);
        item->setObjectName(minutes == kSnoozeChoices[0]
                                ? QStringLiteral("SnoozeItem")
                                : QStringLiteral("SnoozeItem%1").arg(minutes));
        // A choice's menu item and its button both call snoozeNotice with the same minutes.
        connect(item, &QAction::triggered, this, [this, minutes] { snoozeNotice(minutes); });

        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("SnoozeButton%1").arg(minutes));
        button->setText(QStringLiteral("%1分").arg(minutes));
        button->setToolTip(caption);
        button->setAccessibleName(caption);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        const int width = minutes < 10 ? 28 : 32;
        button->setGeometry(left, 125, width, 19);
        left += width + 2;
        button->setStyleSheet(
            "QToolButton { background: #fffef6; border: 1px solid #3e7628; border-radius: 3px;"
            " color: #1e3c14; }"
            "QToolButton:hover { background: #ccff99; }"
            "QToolButton:pressed { background: #9fd67a; }");
        connect(button, &QToolButton::clicked, this, [this, minutes] { snoozeNotice(minutes); });
        snoozeButtons_.push_back(button);
    }
    // Hidden until setSnooze supplies a callback.
    snoozeLabel_->hide();
    for (QAbstractButton* button : snoozeButtons_) button->hide();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // Opens at the clicked point in screen coordinates, and only while a snooze callback is
        // set.
        if (snooze_) snoozeMenu_->popup(mapToGlobal(position));
    });

    keepOnTopTimer_ = new QTimer(this);
    keepOnTopTimer_->setObjectName("Timer1");
    keepOnTopTimer_->setInterval(300);
    connect(keepOnTopTimer_, &QTimer::timeout, this, &ReminderPopup::keepOnTop);

    // The user's own bugu.wav is kept; ours is written only when none is there.
    RunCommand(dialogs, [this] { WriteAlertSoundIfMissing(soundFile_); });
}

ReminderPopup::~ReminderPopup() {
    // Stops the sound worker and waits for its thread.
    soundWorker_.reset();
}

void ReminderPopup::showMessageText() {
    QString text = QString::fromStdString(messageText_);
    // The watch's text uses CR LF. With only LF left, MessageLabel makes one paragraph per line
    // and no carriage return remains in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    messageLabel_->setText(text);
}

void ReminderPopup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only shows the program makes begin a showing. Spontaneous ones from the window system, such
    // as a restore, would otherwise place the window again and restart the sound.
    if (!event->spontaneous()) startShowing();
}

void ReminderPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) stopShowing();
}

void ReminderPopup::startShowing() {
    keepOnTopTimer_->start();
    showMessageText();
    const ScreenRect work = desktop_.WorkArea();
    // Placed again at each showing with its right and bottom edges on the work area's, so a window
    // dragged away last time returns to the corner.
    move(work.Right() - width(), work.Bottom() - height());
    // Without sound, soundWorker_ keeps the last worker, already asked to stop.
    if (withSound_) {
        // One worker at a time: the previous one was stopped at the last close.
        soundWorker_.reset();
        soundWorker_ = std::make_unique<AlertSoundWorker>(sound_, soundFile_);
        soundWorker_->Start();
    }
}

void ReminderPopup::stopShowing() {
    // Only asks the worker to stop; it is waited for when it is replaced or when the popup is
    // destroyed.
    if (soundWorker_) soundWorker_->RequestStop();
    keepOnTopTimer_->stop();
    // Drops a Ctrl drag still held at close so the next showing does not continue it.
    dragOffset_.reset();
}

void ReminderPopup::closeNotice() {
    if (goLookCheck_->isChecked() && restore_) restore_();
    close();
}

void ReminderPopup::setSnooze(std::function<void(int minutes)> snooze) {
    // An empty function hides the snooze label and buttons and keeps the right-click menu shut.
    snooze_ = std::move(snooze);
    const bool offered = static_cast<bool>(snooze_);
    snoozeLabel_->setVisible(offered);
    for (QAbstractButton* button : snoozeButtons_) button->setVisible(offered);
}

void ReminderPopup::snoozeNotice(int minutes) {
    // Without a callback a choice only closes the notice.
    if (snooze_) snooze_(minutes);
    close();
}

void ReminderPopup::keepOnTop() {
    // Keeps the notice above other windows; raising does not activate it.
    if (isVisible()) raise();
}

void ReminderPopup::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        // The cursor's offset from the window's corner in screen coordinates: a window at (1700,
        // 850) pressed at (1750, 900) keeps (50, 50).
        dragOffset_ = event->globalPosition().toPoint() - pos();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ReminderPopup::mouseMoveEvent(QMouseEvent* event) {
    if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
        // Keeps that offset: with the cursor at (1600, 800) the window moves to (1550, 750).
        move(event->globalPosition().toPoint() - *dragOffset_);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void ReminderPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (dragOffset_ && event->button() == Qt::LeftButton) {
        dragOffset_.reset();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace heronfarm
