#include "popup/qt/ReminderPopup.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include "common/CommandErrors.h"
#include "popup/AlertSound.h"
#include "popup/qt/PopupPictures.h"

namespace heronfarm {
namespace {

QPixmap Keyed(const QImage& image, const QColor& key) {
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
    return pixmap;
}

}  // namespace

PictureButton::PictureButton(const QPixmap& up, const QPixmap& down, QWidget* parent)
    : QAbstractButton(parent), up_(up), down_(down) {
    setFixedSize(up_.size());
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, isDown() ? down_ : up_);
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
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
    setFont(SongFont());
    setAutoFillBackground(true);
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
    // White is see-through and lets clicks pass: the picture's outline is the window's shape.
    setMask(
        QBitmap::fromImage(picture.createMaskFromColor(kPopupKeyColour.rgb(), Qt::MaskInColor)));

    messageLabel_ = new QLabel(QStringLiteral("  "), this);
    messageLabel_->setObjectName("Label1");
    messageLabel_->setGeometry(32, 32, 137, 69);
    messageLabel_->setTextFormat(Qt::PlainText);
    messageLabel_->setWordWrap(true);
    messageLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    goLookCheck_ = new QCheckBox(QStringLiteral("马上去看"), this);
    goLookCheck_->setObjectName("RzCheckBox1");
    goLookCheck_->setGeometry(28, 105, 67, 15);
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
    connect(closeButton_, &QAbstractButton::clicked, this, &ReminderPopup::closeNotice);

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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    messageLabel_->setText(text);
}

void ReminderPopup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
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
    move(work.Right() - width(), work.Bottom() - height());
    if (withSound_) {
        // One worker at a time: the previous one was stopped at the last close.
        soundWorker_.reset();
        soundWorker_ = std::make_unique<AlertSoundWorker>(sound_, soundFile_);
        soundWorker_->Start();
    }
}

void ReminderPopup::stopShowing() {
    if (soundWorker_) soundWorker_->RequestStop();
    keepOnTopTimer_->stop();
    dragOffset_.reset();
}

void ReminderPopup::closeNotice() {
    if (goLookCheck_->isChecked() && restore_) restore_();
    close();
}

void ReminderPopup::keepOnTop() {
    // Keeps the notice above other windows; raising does not activate it.
    if (isVisible()) raise();
}

void ReminderPopup::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        dragOffset_ = event->globalPosition().toPoint() - pos();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ReminderPopup::mouseMoveEvent(QMouseEvent* event) {
    if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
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
