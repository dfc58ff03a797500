// The yardstick for the start-up, memory and idle figures: one plain QWebEngineView showing the
// same friends login page from the same local service, with nothing else around it.
#include <QApplication>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "localservice/qt/LocalLumoService.h"
#include "panes/AddressSet.h"

// Drops --minimized before QApplication sees the arguments, and keeps all other arguments in
// order.
int main(int argc, char** argv) {
    using namespace heronfarm;
    bool minimized = false;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minimized") == 0) {
            minimized = true;
        } else {
            arguments.push_back(argv[i]);
        }
    }
    // The count is taken before the null entry is added; the array ends in nullptr, as argv does.
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    // QApplication keeps references to count and the argument array; both are locals of main and
    // outlive app.
    QApplication app(count, arguments.data());

    LocalLumoService service;
    // Exits with status 1 if the local service cannot start.
    if (!service.Start()) return 1;
    service.ApplyToWebEngine();
    QWebEngineView view;
    bool reported = false;
    // Prints only the first loadFinished, whether or not it succeeded; later loads, such as
    // redirects, are ignored.
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) {
        if (reported) return;
        reported = true;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first-load-epoch-ms %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
        std::fflush(stdout);
    });
    view.resize(928, 680);
    view.setUrl(QUrl(QString::fromStdString(AddressSet::Build().loginUrlFriends)));
    minimized ? view.showMinimized() : view.show();
    return app.exec();
}
