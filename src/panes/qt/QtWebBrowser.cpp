#include "panes/qt/QtWebBrowser.h"

#include "panes/AddressSet.h"

#include <QEvent>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <memory>

namespace heronfarm {

GamePage::GamePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool GamePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // A game pane never goes back or forward (Alt+Left, the mouse's back button, history.back()).
    if (type == NavigationTypeBackForward) return false;
    if (isMainFrame) emit mainFrameNavigationRequested(url);
    return true;
}

QWebEnginePage* GamePage::createWindow(WebWindowType) {
    emit newWindowRefused();
    return nullptr;
}

QString JavaScriptString(const QString& text) {
    QString literal = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            literal += c;
        } else {
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return literal + QLatin1Char('"');
}

QtWebBrowser::QtWebBrowser(QWebEngineProfile* profile, QWidget* parent)
    : QObject(parent), view_(new QWebEngineView(parent)), page_(new GamePage(profile, view_)) {
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    // The game's sound plays as it did with the plugin, without waiting for a click.
    page_->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    view_->installEventFilter(this);
    connect(
        page_, &GamePage::mainFrameNavigationRequested, this,
        [this](const QUrl& url) { EmitStatusText(url.toString()); }, Qt::QueuedConnection);
    connect(
        page_, &QWebEnginePage::linkHovered, this,
        [this](const QString& url) { EmitStatusText(url); }, Qt::QueuedConnection);
    connect(
        page_, &GamePage::newWindowRefused, this,
        [this] {
            bool cancel = true;
            newWindowRequested(cancel);
        },
        Qt::QueuedConnection);
    connect(page_, &QWebEnginePage::loadStarted, this, [this] { busy_ = true; });
    connect(
        page_, &QWebEnginePage::loadFinished, this,
        [this](bool) {
            busy_ = false;
            loadAsked_ = false;
            EmitStatusText(QString());
            downloadCompleted();
            ReleaseRendererIfIdle();
            ScheduleFollowVisibility();
        },
        Qt::QueuedConnection);
}

void QtWebBrowser::EmitStatusText(const QString& text) { statusTextChanged(text.toStdString()); }

void QtWebBrowser::Navigate(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    if (!url.isValid()) throw BrowserError("Cannot open the address \"" + address + "\"");
    // The empty page is already there in a pane that never loaded one, shown or not, and in a
    // hidden pane showing it: no load and no renderer is started for it.
    const bool neverLoaded = page_->url().isEmpty() && !busy_;
    const bool hiddenBlank =
        page_->url() == QUrl(QString::fromLatin1(kBlankPage)) && !busy_ && !view_->isVisible();
    blankWithoutLoad_ = address == kBlankPage && (neverLoaded || hiddenBlank);
    if (blankWithoutLoad_) {
        navigatedText_ = address;
        navigatedUrl_ = url;
        return;
    }
    navigatedText_ = address;
    navigatedUrl_ = url;
    // The engine reports "http://host" as "http://host/".
    if (navigatedUrl_.path().isEmpty() && !navigatedUrl_.host().isEmpty())
        navigatedUrl_.setPath(QStringLiteral("/"));
    if (page_->lifecycleState() != QWebEnginePage::LifecycleState::Active) {
        page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    }
    loadAsked_ = true;  // the page must not rest before its load has begun and ended
    view_->setUrl(url);
}

void QtWebBrowser::ReleaseRendererIfIdle() {
    // A hidden pane showing the empty page needs no renderer process of its own.
    if (view_->isVisible() || page_->url() != QUrl(QStringLiteral("about:blank"))) return;
    if (page_->lifecycleState() == QWebEnginePage::LifecycleState::Active) {
        page_->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    }
}

bool QtWebBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        switch (event->type()) {
            case QEvent::Resize:
                QTimer::singleShot(0, this, [this] { resized(); });
                break;
            case QEvent::Show:
                // The window that holds the pane is known once it shows; its minimizing counts.
                if (view_->window() != watchedWindow_) {
                    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
                    watchedWindow_ = view_->window();
                    watchedWindow_->installEventFilter(this);
                }
                ScheduleFollowVisibility();
                break;
            case QEvent::Hide:
                ScheduleFollowVisibility();
                break;
            default:
                break;
        }
    } else if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange) {
        ScheduleFollowVisibility();
    }
    return false;
}

bool QtWebBrowser::NobodySees() const {
    return !view_->isVisible() || view_->window()->isMinimized();
}

bool QtWebBrowser::Resting() const {
    return page_->lifecycleState() == QWebEnginePage::LifecycleState::Frozen;
}

void QtWebBrowser::ScheduleFollowVisibility() {
    if (followPending_) return;
    followPending_ = true;
    // Not from inside the widget's own show, hide or state change.
    QTimer::singleShot(0, this, [this] {
        followPending_ = false;
        FollowVisibility();
    });
}

void QtWebBrowser::FollowVisibility() {
    if (!NobodySees()) {
        Wake();
        return;
    }
    // A page still loading, an empty one, or one a script is working on stays as it is.
    if (busy_ || loadAsked_ || operationsRunning_ > 0 || blankWithoutLoad_) return;
    if (page_->lifecycleState() != QWebEnginePage::LifecycleState::Active) return;
    if (page_->url().isEmpty() || page_->url() == QUrl(QString::fromLatin1(kBlankPage))) return;
    // A minimized window's views stay visible to the widgets; the page is told it is not.
    page_->setVisible(false);
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
}

void QtWebBrowser::Wake() {
    if (page_->lifecycleState() == QWebEnginePage::LifecycleState::Frozen) {
        page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    }
    if (!NobodySees()) page_->setVisible(true);
}

void QtWebBrowser::Stop() {
    if (!blankWithoutLoad_) page_->triggerAction(QWebEnginePage::Stop);
}

void QtWebBrowser::Refresh() {
    if (blankWithoutLoad_) return;
    // The refresh in the tray keeps the login alive: a resting page wakes for it and rests again
    // once it has loaded.
    Wake();
    loadAsked_ = true;
    page_->triggerAction(QWebEnginePage::Reload);
}

std::string QtWebBrowser::LocationURL() const {
    if (blankWithoutLoad_) return navigatedText_;
    const QUrl current = page_->url();
    if (current.isEmpty()) return {};
    // QUrl normalises escapes; the program compares with the exact text it navigated to.
    if (current == navigatedUrl_) return navigatedText_;
    return current.toString(QUrl::FullyEncoded).toStdString();
}

int QtWebBrowser::Width() const { return view_->width(); }

int QtWebBrowser::Height() const { return view_->height(); }

namespace {

constexpr int kScriptAnswerWaitMs = 5000;

// One operation's answer: the first of the script's result and the wait's end gives it, once.
class PendingAnswer {
  public:
    PendingAnswer(DocumentAnswer answer, std::string what)
        : answer_(std::move(answer)), what_(std::move(what)) {}

    void Give(const QString& result) {
        if (given_) return;
        given_ = true;
        if (deadline_) {
            deadline_->stop();
            deadline_->deleteLater();
        }
        if (result == QLatin1String("ok")) {
            answer_(DocumentOutcome::Done());
        } else if (result == QLatin1String("element")) {
            answer_(DocumentOutcome::Missing("The page has no element \"" + what_ + "\""));
        } else {
            answer_(
                DocumentOutcome::Missing("The page has no document to find \"" + what_ + "\" in"));
        }
    }
    void SetDeadline(QTimer* deadline) { deadline_ = deadline; }

  private:
    DocumentAnswer answer_;
    std::string what_;
    QPointer<QTimer> deadline_;
    bool given_ = false;
};

}  // namespace

void QtWebBrowser::RunOnElement(const QString& lookup, const std::string& what, const QString& body,
                                DocumentAnswer answer) {
    const QString script =
        QStringLiteral(
            "(function(){if(!document||!document.documentElement)return 'document';"
            "var e=%1;if(!e)return 'element';%2;return 'ok';})()")
            .arg(lookup, body);
    // A resting page wakes for the operation and may rest again once it has answered.
    Wake();
    ++operationsRunning_;
    auto done = [self = QPointer<QtWebBrowser>(this),
                 answer = std::move(answer)](const DocumentOutcome& outcome) {
        if (self) {
            --self->operationsRunning_;
            self->ScheduleFollowVisibility();
        }
        answer(outcome);
    };
    auto pending = std::make_shared<PendingAnswer>(std::move(done), what);
    const QString noDocument = QStringLiteral("document");
    if (page_->lifecycleState() != QWebEnginePage::LifecycleState::Active) {
        // Answered from the event loop, like every answer, not from inside this call.
        QTimer::singleShot(0, this, [pending, noDocument] { pending->Give(noDocument); });
        return;
    }
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [self = QPointer<QtWebBrowser>(this), pending](const QVariant& result) {
                             if (self) pending->Give(result.toString());
                         });
    // The script may never answer (a renderer that hangs or is replaced): the command goes on.
    auto* deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [pending, noDocument] { pending->Give(noDocument); });
    pending->SetDeadline(deadline);
    deadline->start(kScriptAnswerWaitMs);
}

namespace {

QString ById(const std::string& id) {
    return QStringLiteral("document.getElementById(%1)")
        .arg(JavaScriptString(QString::fromStdString(id)));
}

}  // namespace

void QtWebBrowser::SetNamedInputValue(const std::string& name, const std::string& value,
                                      DocumentAnswer answer) {
    const QString n = JavaScriptString(QString::fromStdString(name));
    RunOnElement(
        QStringLiteral("Array.prototype.find.call(document.all,function(x){return x.id===%1||"
                       "x.getAttribute('name')===%1;})")
            .arg(n),
        name, QStringLiteral("e.value=%1").arg(JavaScriptString(QString::fromStdString(value))),
        std::move(answer));
}

void QtWebBrowser::SetElementValue(const std::string& id, const std::string& value,
                                   DocumentAnswer answer) {
    RunOnElement(ById(id), id,
                 QStringLiteral("e.value=%1").arg(JavaScriptString(QString::fromStdString(value))),
                 std::move(answer));
}

void QtWebBrowser::FocusElement(const std::string& id, DocumentAnswer answer) {
    view_->setFocus();
    RunOnElement(ById(id), id, QStringLiteral("e.focus()"), std::move(answer));
}

void QtWebBrowser::ClickElement(const std::string& id, DocumentAnswer answer) {
    RunOnElement(ById(id), id, QStringLiteral("e.click()"), std::move(answer));
}

void QtWebBrowser::SetElementHeight(const std::string& id, int pixels, DocumentAnswer answer) {
    RunOnElement(ById(id), id, QStringLiteral("e.setAttribute('height',%1)").arg(pixels),
                 std::move(answer));
}

void QtWebBrowser::SetElementWidth(const std::string& id, int pixels, DocumentAnswer answer) {
    RunOnElement(ById(id), id, QStringLiteral("e.setAttribute('width',%1)").arg(pixels),
                 std::move(answer));
}

void QtWebBrowser::SetElementStyleWidth(const std::string& id, int pixels, DocumentAnswer answer) {
    RunOnElement(ById(id), id, QStringLiteral("e.style.width='%1px'").arg(pixels),
                 std::move(answer));
}

void QtWebBrowser::FindElements(const std::vector<std::string>& names, DocumentAnswer answer) {
    QStringList list;
    std::string what;
    for (const std::string& name : names) {
        list << JavaScriptString(QString::fromStdString(name));
        what += (what.empty() ? "" : ", ") + name;
    }
    // The element looked up is the first name that has none; there is none when all are there.
    RunOnElement(QStringLiteral("[%1].some(function(n){return !Array.prototype.some.call("
                                "document.all,function(x){return x.id===n||"
                                "x.getAttribute('name')===n;});})?null:document.documentElement")
                     .arg(list.join(QLatin1Char(','))),
                 what, QString(), std::move(answer));
}

QWebEngineProfile* CreateGameProfile(const QString& storagePath, QObject* parent) {
    QWebEngineProfile* profile = nullptr;
    if (storagePath.isEmpty()) {
        profile = new QWebEngineProfile(parent);  // off the record
    } else {
        profile = new QWebEngineProfile(QStringLiteral("HeronFarm"), parent);
        profile->setPersistentStoragePath(storagePath);
        profile->setCachePath(storagePath + QStringLiteral("/Cache"));
        profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    }
    // navigator.languages and Accept-Language: the pages and the Flash player's own texts.
    profile->setHttpAcceptLanguage(QString::fromLatin1(kGamePaneLanguages));
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
    // The Flash player asks for gamepads at every tick, which keeps the engine polling the
    // devices 60 times a second in the browser process; Flash games have no use for them.
    QWebEngineScript noGamepads;
    noGamepads.setName(QStringLiteral("heronfarm-no-gamepads"));
    noGamepads.setInjectionPoint(QWebEngineScript::DocumentCreation);
    noGamepads.setWorldId(QWebEngineScript::MainWorld);
    noGamepads.setRunsOnSubFrames(true);
    noGamepads.setSourceCode(QStringLiteral(
        "if (navigator.getGamepads) navigator.getGamepads = function () { return []; };"));
    profile->scripts()->insert(noGamepads);
    return profile;
}

}  // namespace heronfarm
