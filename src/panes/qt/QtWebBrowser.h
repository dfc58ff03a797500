#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

#include "panes/WebBrowser.h"

class QWebEngineProfile;
class QWebEngineView;

namespace heronfarm {

// A page that tells about every main-frame navigation (redirect hops included) and never opens
// a new window.
class GamePage final : public QWebEnginePage {
    Q_OBJECT
  public:
    GamePage(QWebEngineProfile* profile, QObject* parent);

  signals:
    void mainFrameNavigationRequested(const QUrl& url);
    void newWindowRefused();

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

// A browser pane on Qt WebEngine. Events reach the WebBrowser handlers queued, never from inside
// the engine's own callbacks, so a handler may navigate or run scripts. A page that nobody can
// see (its pane hidden, or its window minimized) rests: frozen, it neither draws nor runs its
// scripts or sound, and it carries on where it was when it shows again. The pane's own
// operations wake it for as long as they need.
class QtWebBrowser final : public QObject, public WebBrowser {
    Q_OBJECT
  public:
    QtWebBrowser(QWebEngineProfile* profile, QWidget* parent);

    QWebEngineView* View() const { return view_; }
    QWebEnginePage* Page() const { return page_; }

    void Navigate(const std::string& address) override;
    void Stop() override;
    void Refresh() override;
    std::string LocationURL() const override;
    bool Busy() const override { return busy_; }
    int Width() const override;
    int Height() const override;
    // Whether the page rests now (see above).
    bool Resting() const;

    void SetNamedInputValue(const std::string& name, const std::string& value,
                            DocumentAnswer answer) override;
    void SetElementValue(const std::string& id, const std::string& value,
                         DocumentAnswer answer) override;
    void FocusElement(const std::string& id, DocumentAnswer answer) override;
    void ClickElement(const std::string& id, DocumentAnswer answer) override;
    void SetElementHeight(const std::string& id, int pixels, DocumentAnswer answer) override;
    void SetElementWidth(const std::string& id, int pixels, DocumentAnswer answer) override;
    void SetElementStyleWidth(const std::string& id, int pixels, DocumentAnswer answer) override;
    void FindElements(const std::vector<std::string>& names, DocumentAnswer answer) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Rests the page or wakes it, as whether anyone can see it says; from the event loop.
    void FollowVisibility();
    void ScheduleFollowVisibility();
    bool NobodySees() const;
    void Wake();
    // Runs `body` on the element that the JS expression `lookup` finds (as `e`) as one script;
    // answers what was missing, naming `what`, when the page has no document or no such element,
    // or gives no answer within five seconds.
    void RunOnElement(const QString& lookup, const std::string& what, const QString& body,
                      DocumentAnswer answer);
    void EmitStatusText(const QString& text);
    void ReleaseRendererIfIdle();

    QWebEngineView* view_;
    GamePage* page_;
    std::string navigatedText_;
    QUrl navigatedUrl_;
    bool busy_ = false;
    bool blankWithoutLoad_ = false;  // "about:blank" was asked for an empty pane
    bool followPending_ = false;
    bool loadAsked_ = false;     // a Navigate or Refresh whose load has not ended yet
    int operationsRunning_ = 0;  // scripts awaiting their answers keep the page awake
    QPointer<QWidget> watchedWindow_;
};

// The language the game panes' pages and the Flash player speak: Chinese.
inline constexpr const char* kGamePaneLanguages = "zh-CN,zh";

// The one profile all panes share: cookies and storage persist under `storagePath`, so one login
// serves both farms and survives a restart; an empty path keeps nothing past the program's end.
// Downloads are refused; the pages speak Chinese.
QWebEngineProfile* CreateGameProfile(const QString& storagePath, QObject* parent);

// A JavaScript string literal holding `text`, safe to splice into a script.
QString JavaScriptString(const QString& text);

}  // namespace heronfarm
