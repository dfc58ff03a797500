#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

namespace heronfarm {

class HeronFarmProgram;

// What bench/run_benchmarks.sh needs from a running program, built into bench/heronfarm-bench only.
// Prints "<event> <epoch-ms> [detail]" lines: window-shown; "load <pane> login|game|other
// <address>" for each finished load of a farm pane; popup-shown; "clicked <objectName>". Reads
// commands from standard input, one a line: "login" fills the visible farm's login form with the
// captcha it shows and submits it; "click <objectName>" clicks that button of the main window
// (Button2 is F2's command); "watch-movie" prints movie-playing once the Flash player in the
// visible farm pane has loaded its movie; "minimize" minimizes the main window; "store <value>"
// puts a value in the visible page's local storage and a cookie ("stored <value>"), "read" prints
// both ("read <storage> <cookie>").
class MeasurementHooks final : public QObject {
  public:
    // `captcha` answers the code of the login page last shown.
    MeasurementHooks(HeronFarmProgram& program, std::function<std::string()> captcha,
                     QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void readCommands();
    void runCommand(const QByteArray& line);
    void watchMovie();

    HeronFarmProgram& program_;
    std::function<std::string()> captcha_;
    QByteArray pending_;
    QTimer* movieWatch_ = nullptr;
};

}  // namespace heronfarm
