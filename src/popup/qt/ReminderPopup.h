#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "popup/AlertSoundWorker.h"
#include "popup/SoundOutput.h"

namespace heronfarm {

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

// The notification popup: a borderless picture-shaped notice at the bottom-right of the work
// area, kept on top without taking the keyboard, repeating the alert sound until closed.
class ReminderPopup final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 209;
    static constexpr int kHeight = 187;

    // `dataDir` holds bugu.wav, written from the built-in sound when missing (a failure is
    // reported through `dialogs`). `restoreMainWindow` brings the main window back from the tray.
    ReminderPopup(Desktop& desktop, SoundOutput& sound, Dialogs& dialogs,
           const std::filesystem::path& dataDir, std::function<void()> restoreMainWindow = {},
           QWidget* parent = nullptr);
    ~ReminderPopup() override;

    void SetRestoreMainWindow(std::function<void()> restore) { restore_ = std::move(restore); }

    // Written by the reminder watch before showing.
    void SetMessageText(const std::string& text) { messageText_ = text; }
    const std::string& MessageText() const { return messageText_; }
    void SetWithSound(bool withSound) { withSound_ = withSound; }
    bool WithSound() const { return withSound_; }
    const std::filesystem::path& SoundFile() const { return soundFile_; }

    // Puts MessageText into Label1.
    void ShowMessageText();

    // The sound worker of the current showing, if any.
    AlertSoundWorker* Player() const { return player_.get(); }

    QLabel* Image1;
    QLabel* Label1;
    QCheckBox* RzCheckBox1;
    PictureButton* RzBmpButton1;
    QTimer* Timer1;

  public slots:
    void RzBmpButton1Click();
    void Timer1Timer();

  protected:
    void showEvent(QShowEvent* event) override;  // FormShow
    void hideEvent(QHideEvent* event) override;  // FormClose
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void FormShow();
    void FormClose();

    Desktop& desktop_;
    SoundOutput& sound_;
    std::function<void()> restore_;
    std::filesystem::path soundFile_;
    std::string messageText_;
    bool withSound_ = false;
    std::unique_ptr<AlertSoundWorker> player_;
    std::optional<QPoint> dragOffset_;
};

}  // namespace heronfarm
