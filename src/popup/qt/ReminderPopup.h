#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "popup/AlertSoundWorker.h"
#include "popup/SoundOutput.h"

namespace heronfarm {

// The snooze choices the notice offers, in minutes; the first is the right-click menu's old one.
inline constexpr std::array<int, 3> kSnoozeChoices = {5, 10, 30};

// A button drawn by an "up" and a "down" picture.
class PictureButton final : public QAbstractButton {
    Q_OBJECT
  public:
    PictureButton(const QPixmap& up, const QPixmap& down, QWidget* parent);
    QSize sizeHint() const override { return up_.size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap up_;
    QPixmap down_;
};

// One line of the message as drawn: its text and the box its glyphs take in the label.
struct MessageLine {
    QString text;
    QRectF box;
};

// The message label. Its lines are one pixel further apart than the font is high, as 宋体's
// are, whatever the stand-in font's own line spacing: the longest message then fits at 9 points.
// A message of wide Latin letters needs more lines: it is drawn smaller, as far as it must to
// fit.
class MessageLabel final : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    // The height the text takes at the label's own font.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // The lines as they are drawn at the label's present size.
    std::vector<MessageLine> shownLines() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The label's font, or a smaller one with which the whole text fits.
    QFont fittingFont() const;
    // Lays the text out in lines of `width`, draws it when a painter is given, and returns the
    // height it takes.
    int layOut(const QFont& font, int width, QPainter* painter,
               std::vector<MessageLine>* lines = nullptr) const;
};

// A tick box whose indicator shows a tick mark when ticked, not only its fill colour.
class TickBox final : public QCheckBox {
    Q_OBJECT
  public:
    using QCheckBox::QCheckBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The notification popup: a borderless picture-shaped notice at the bottom-right of the work
// area, kept on top without taking the keyboard, repeating the alert sound until closed. Its
// controls carry their design identifiers as object names (see docs/WIDGETS.md).
class ReminderPopup final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 209;
    static constexpr int kHeight = 187;

    // `dataDir` holds bugu.wav, written from the built-in sound when missing (a failure is
    // reported through `dialogs`). `restoreMainWindow` brings the main window back from the tray.
    ReminderPopup(Desktop& desktop, SoundOutput& sound, Dialogs& dialogs,
                  const std::filesystem::path& dataDir,
                  std::function<void()> restoreMainWindow = {}, QWidget* parent = nullptr);
    ~ReminderPopup() override;

    void setRestoreMainWindow(std::function<void()> restore) { restore_ = std::move(restore); }
    // What the snooze choices do, given their minutes; without it they are neither shown nor
    // offered in the right-click menu.
    void setSnooze(std::function<void(int minutes)> snooze);

    // Written by the reminder watch before showing.
    void setMessageText(const std::string& text) { messageText_ = text; }
    const std::string& messageText() const { return messageText_; }
    void setWithSound(bool withSound) { withSound_ = withSound; }
    bool withSound() const { return withSound_; }
    const std::filesystem::path& soundFile() const { return soundFile_; }

    // Puts the message text into the message label.
    void showMessageText();

    // The sound worker of the current or last showing with sound, if any.
    AlertSoundWorker* soundWorker() const { return soundWorker_.get(); }

  public slots:
    // Closes the notice; with "马上去看" ticked the main window comes back first.
    void closeNotice();
    // Raises the visible notice above other windows without activating it.
    void keepOnTop();
    // A snooze choice: hands the reminder on to be shown again `minutes` later and closes the
    // notice.
    void snoozeNotice(int minutes);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void startShowing();
    void stopShowing();

    Desktop& desktop_;
    SoundOutput& sound_;
    std::function<void()> restore_;
    std::function<void(int)> snooze_;
    std::filesystem::path soundFile_;
    std::string messageText_;
    bool withSound_ = false;
    std::unique_ptr<AlertSoundWorker> soundWorker_;
    std::optional<QPoint> dragOffset_;

    QLabel* picture_;
    MessageLabel* messageLabel_;
    TickBox* goLookCheck_;
    PictureButton* closeButton_;
    QTimer* keepOnTopTimer_;
    QMenu* snoozeMenu_;
    QLabel* snoozeLabel_;
    std::vector<QAbstractButton*> snoozeButtons_;
};

}  // namespace heronfarm
