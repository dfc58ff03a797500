/*
 * Implements the benchmark hooks on POSIX systems. The constructor turns the main window's first
 * show, each finished load of the two farm panes and any show of the popup into timestamped lines
 * on standard output through Report. Commands come in through a QSocketNotifier on standard input:
 * readCommands gathers the bytes in pending_ and hands each complete line to runCommand.
 * runCommand acts on the visible farm pane through page JavaScript, or on the main window and its
 * buttons. watchMovie polls the visible pane every 50 ms until its Flash player reports the movie
 * loaded, then prints movie-playing once.
 */
#include "bench/MeasurementHooks.h"

#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWebEnginePage>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <utility>

#include "panes/GamePanes.h"
#include "panes/qt/GamePaneController.h"
#include "panes/qt/QtWebBrowser.h"
#include "shell/qt/HeronFarmProgram.h"
#include "shell/qt/MainWindow.h"

namespace heronfarm {

namespace {

// Prints one line of the form "<event> <ms since the Unix epoch>[ <detail>]"; for example,
// Report("clicked", "Button2") prints "clicked <ms> Button2".
void Report(const char* event, const std::string& detail = {}) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The separating space is printed only when there is a detail, so a line without one ends
    // right after the time.
    std::printf("%s %lld%s%s\n", event, static_cast<long long>(now), detail.empty() ? "" : " ",
                detail.c_str());
    // Flushing at once lets a script reading the pipe see each event as it happens, not when the
    // stdout buffer fills.
    std::fflush(stdout);
}

}  // namespace

MeasurementHooks::MeasurementHooks(HeronFarmProgram& program, std::function<std::string()> captcha,
                                   QObject* parent)
    : QObject(parent), program_(program), captcha_(std::move(captcha)) {
    MainWindow& window = program.mainWindow();
    connect(&window, &MainWindow::firstShown, this, [] { Report("window-shown"); });
    const AddressSet& a = program.gamePanes().panes().Addresses();
    // Pane 0 is checked against the friends addresses and pane 1 against the school ones; for pane
    // 1 the "game" address is the movie address, not a page.
    for (int i = 0; i < 2; ++i) {
        WebBrowser* pane = &program.pane(i);
        const std::string login = i == 0 ? a.loginUrlFriends : a.loginUrlSchool;
        const std::string game = i == 0 ? a.gamePageFriends : a.gameMovieSchool;
        // The handler captures copies of both addresses, because the loop's strings are gone when
        // a load finishes.
        pane->downloadCompleted.Add([pane, i, login, game] {
            const std::string at = pane->LocationURL();
            // The comparison is an exact string match, so any redirect or extra query text reports
            // as "other".
            const char* kind = at == login ? "login" : at == game ? "game" : "other";
            Report("load", std::to_string(i) + " " + kind + " " + at);
        });
    }
    // Show events of the popup, a top-level window of its own.
    qApp->installEventFilter(this);
    // The notifier is parented to the hooks and is deleted with them.
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(input, &QSocketNotifier::activated, this, [this, input] {
        readCommands();
        if (pending_.isNull()) input->setEnabled(false);  // end of input
    });
}

// Returns false in every case, so the event still reaches its widget. Every Show of a widget named
// TForm5 reports again, including a second showing of the same popup.
bool MeasurementHooks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        watched->objectName() == QLatin1String("TForm5")) {
        Report("popup-shown");
    }
    return false;
}

void MeasurementHooks::readCommands() {
    char buffer[256];
    // Reads at most 256 bytes per call, so a command can arrive split across reads. A count of 0
    // (end of file) or a negative count (error) both mark the end of input.
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        pending_ = QByteArray();
        return;
    }
    pending_.append(buffer, static_cast<qsizetype>(count));
    // Runs every complete line now buffered and keeps the rest for the next read; for example,
    // "login\ncli" runs login and leaves "cli" in pending_.
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        // Trimming drops a trailing "\r" or spaces, so "login\r" still matches.
        const QByteArray line = pending_.left(end).trimmed();
        pending_.remove(0, end + 1);
        runCommand(line);
    }
}

void MeasurementHooks::runCommand(const QByteArray& line) {
    MainWindow& window = program_.mainWindow();
    if (line == "login") {
        const int pane = window.visibleFarmPane();
        // With no farm pane visible (a negative index), the command does nothing and prints
        // nothing.
        if (pane < 0) return;
        // Fills the fields with ids u, p and verifycode, then clicks login_button. The script runs
        // asynchronously, and no line is printed for it.
        program_.pane(pane).Page()->runJavaScript(
            QStringLiteral("document.getElementById('u').value='886';"
                           "document.getElementById('p').value='secret';"
                           "document.getElementById('verifycode').value='%1';"
                           "document.getElementById('login_button').click();")
                .arg(QString::fromStdString(captcha_())));
    } else if (line.startsWith("store ")) {
        // A value in the visible page's local storage and in a lasting cookie of its site.
        const int pane = window.visibleFarmPane();
        if (pane < 0) return;
        // mid(6) drops the "store " prefix; the rest becomes %1 in the script.
        const QString value = QString::fromUtf8(line.mid(6));
        // The script's last expression reads the item back, so "stored" reports what the page
        // actually holds.
        program_.pane(pane).Page()->runJavaScript(
            QStringLiteral("localStorage.setItem('heronfarm-probe','%1');"
                           "document.cookie='heronfarm-probe=%1; max-age=86400; path=/';"
                           "localStorage.getItem('heronfarm-probe')")
                .arg(value),
            [](const QVariant& stored) { Report("stored", stored.toString().toStdString()); });
    } else if (line == "read") {
        const int pane = window.visibleFarmPane();
        if (pane < 0) return;
        // A missing item or cookie reads as "(none)". The fallback array [0,'(none)'] gives index
        // 1 the same shape as the regex match, whose capture group is element 1.
        program_.pane(pane).Page()->runJavaScript(
            QStringLiteral("(localStorage.getItem('heronfarm-probe')||'(none)')+' '+"
                           "((document.cookie.match(/heronfarm-probe=([^;]*)/)||[0,'(none)'])[1])"),
            [](const QVariant& read) { Report("read", read.toString().toStdString()); });
    } else if (line == "watch-movie") {
        watchMovie();
    } else if (line == "minimize") {
        window.showMinimized();
        // Printed right after the request, not after the window manager has acted on it.
        Report("minimized");
    } else if (line.startsWith("click ")) {
        // findChild searches all descendants by object name. An unknown name is ignored and prints
        // no "clicked" line.
        auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(line.mid(6)));
        if (!button) return;
        button->click();
        Report("clicked", line.mid(6).toStdString());
    }
}

void MeasurementHooks::watchMovie() {
    // A second watch-movie while one is running does nothing; once the movie has reported,
    // movieWatch_ is null again and a new watch can start.
    if (movieWatch_) return;
    movieWatch_ = new QTimer(this);
    // Only while a measurement waits for it, and stopped once the player has loaded its movie.
    movieWatch_->setInterval(50);
    // Each tick sends an asynchronous script, so several answers can be pending at once. If no
    // farm pane is visible, the tick is skipped and the timer keeps running.
    connect(movieWatch_, &QTimer::timeout, this, [this] {
        const int pane = program_.mainWindow().visibleFarmPane();
        if (pane < 0) return;
        program_.pane(pane).Page()->runJavaScript(
            QStringLiteral("(function(){var p=document.querySelector('ruffle-object,ruffle-embed');"
                           "return !!(p&&p.readyState===2);})()"),
            [this](const QVariant& loaded) {
                // The null check makes only the first true answer report; later answers from
                // earlier ticks return here.
                if (!loaded.toBool() || !movieWatch_) return;
                movieWatch_->deleteLater();
                movieWatch_ = nullptr;
                Report("movie-playing");
            });
    });
    movieWatch_->start();
}

}  // namespace heronfarm
