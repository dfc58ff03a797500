#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <functional>

#include "common/Desktop.h"

namespace heronfarm {

// The publisher's web address: shown after "发布：", opened by the link and repeated in the notes.
inline constexpr const char* kPublisherAddress = "http://yunshan.example/";

// A label that is a link as a whole: navy and underlined in every state, a click opens its target.
class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    LinkLabel(const QString& text, QWidget* parent);
    bool isVisited() const { return visited_; }
    void markVisited() { visited_ = true; }

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool visited_ = false;
};

// The About box: product, version, publisher and notes. Created hidden at start-up, shown modally
// by the main window; its creation puts the versioned hint on the tray icon.
class AboutBox : public QDialog {
    Q_OBJECT
  public:
    AboutBox(Desktop& desktop, const std::function<void(const QString& hint)>& setTrayHint,
             QWidget* owner);

  private:
    // Opens the publisher's address in the user's browser.
    void openPublisherPage();

    Desktop& desktop_;

    QFrame* panel_;
    QLabel* iconLabel_;
    QLabel* productNameLabel_;
    QLabel* versionLabel_;
    QLabel* communityLabel_;
    QLabel* communityShortLabel_;
    LinkLabel* publisherLink_;
    QPlainTextEdit* notes_;
    QPushButton* okButton_;
};

}  // namespace heronfarm
