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

// The 45 lines of usage notes and release history.
QStringList AboutNotes();

// A label that is a link as a whole: navy and underlined in every state, a click opens its target.
class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    LinkLabel(const QString& text, QWidget* parent);
    bool Visited() const { return visited_; }
    void MarkVisited() { visited_ = true; }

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
    AboutBox(Desktop& desktop, std::function<void(const QString& hint)> setTrayHint,
              QWidget* owner);

    void OKButtonClick();
    void RzURLLabel1Click();

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* RzVersionInfoStatus1;
    QLabel* Label1;
    QLabel* Label2;
    LinkLabel* RzURLLabel1;
    QPlainTextEdit* Memo1;
    QPushButton* OKButton;

  private:
    void FormCreate(const std::function<void(const QString& hint)>& setTrayHint);

    Desktop& desktop_;
};

}  // namespace heronfarm
