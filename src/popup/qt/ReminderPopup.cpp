#include "popup/qt/ReminderPopup.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include "common/Errors.h"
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
               const std::filesystem::path& dataDir, std::function<void()> restoreMainWindow,
               QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      desktop_(desktop),
      sound_(sound),
      restore_(std::move(restoreMainWindow)),
      soundFile_(dataDir / "bugu.wav") {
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
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 209, 185);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->setToolTip(QStringLiteral("可以按住Ctrl键的同时用鼠标拖动我^_^"));
    // White is see-through and lets clicks pass: the picture's outline is the window's shape.
    setMask(
        QBitmap::fromImage(picture.createMaskFromColor(kPopupKeyColour.rgb(), Qt::MaskInColor)));

    Label1 = new QLabel(QStringLiteral("  "), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(32, 32, 137, 69);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    RzCheckBox1 = new QCheckBox(QStringLiteral("马上去看"), this);
    RzCheckBox1->setObjectName("RzCheckBox1");
    RzCheckBox1->setGeometry(28, 105, 67, 15);
    RzCheckBox1->setChecked(true);
    RzCheckBox1->setFocusPolicy(Qt::NoFocus);
    RzCheckBox1->setStyleSheet(
        "QCheckBox { background: transparent; spacing: 3px; }"
        "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid #3e7628;"
        " background: #fffef6; }"
        "QCheckBox::indicator:hover { background: #ccff99; }"
        "QCheckBox::indicator:checked { background: #00ff00; image: none; }");

    const QImage up = CloseButtonPicture(false);
    RzBmpButton1 = new PictureButton(Keyed(up, kButtonKeyColour),
                                     Keyed(CloseButtonPicture(true), kButtonKeyColour), this);
    RzBmpButton1->setObjectName("RzBmpButton1");
    RzBmpButton1->move(108, 102);
    RzBmpButton1->setCursor(Qt::PointingHandCursor);
    RzBmpButton1->setToolTip(QStringLiteral("点击关闭"));
    connect(RzBmpButton1, &QAbstractButton::clicked, this, &ReminderPopup::RzBmpButton1Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &ReminderPopup::Timer1Timer);

    // FormCreate: the user's own bugu.wav is kept; ours is written only when none is there.
    try {
        WriteAlertSoundIfMissing(soundFile_);
    } catch (const AppError& error) {
        dialogs.ShowMessage(error.what(), "LumoFarm", DialogIcon::Error, DialogButtons::Ok);
    }
}

ReminderPopup::~ReminderPopup() {
    // FormDestroy: the worker is stopped and waited for.
    player_.reset();
}

void ReminderPopup::ShowMessageText() {
    QString text = QString::fromStdString(messageText_);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Label1->setText(text);
}

void ReminderPopup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void ReminderPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) FormClose();
}

void ReminderPopup::FormShow() {
    Timer1->start();
    ShowMessageText();
    const ScreenRect work = desktop_.WorkArea();
    move(work.Right() - width(), work.Bottom() - height());
    if (withSound_) {
        // One worker at a time: the previous one was stopped at the last close.
        player_.reset();
        player_ = std::make_unique<AlertSoundWorker>(sound_, soundFile_);
        player_->Start();
    }
}

void ReminderPopup::FormClose() {
    if (player_) player_->Terminate();
    Timer1->stop();
    dragOffset_.reset();
}

void ReminderPopup::RzBmpButton1Click() {
    if (RzCheckBox1->isChecked() && restore_) restore_();
    close();
}

void ReminderPopup::Timer1Timer() {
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
