// Serves the local Lumo pages until killed, for trying them in an ordinary browser.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "localservice/Captcha.h"
#include "localservice/HostRules.h"
#include "localservice/qt/LocalLumoService.h"

// Exits with 2 on a bad option value, 1 when the port cannot be taken, and otherwise serves until
// the process is killed.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("heronfarm-localservice");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Serves the local stand-in of the Lumo service on 127.0.0.1.\n"
        "Start a Chromium browser with the printed --host-resolver-rules argument to visit it.\n"
        "Stop it with Ctrl+C.");
    parser.addHelpOption();
    QCommandLineOption portOption("port", "Listen on <port> (default: any free port).", "port",
                                  "0");
    QCommandLineOption captchaOption(
        "captcha", "Show <code> in every captcha instead of a random code per session.", "code");
    QCommandLineOption policyOption(
        "game-host-policy",
        "What the friends game host's /crossdomain.xml grants: \"static\" (the static host, "
        "default), \"none\" (no policy file) or \"other\" (another host only).",
        "grant", "static");
    parser.addOption(portOption);
    parser.addOption(captchaOption);
    parser.addOption(policyOption);
    // Handles --help and unknown options itself, exiting before the checks below.
    parser.process(app);

    QTextStream err(stderr);
    bool portOk = false;
    // The range check matters because the cast to quint16 would wrap: 65536 would become 0 and
    // quietly listen on any free port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "Not a port number: " << parser.value(portOption) << "\n";
        return 2;
    }
    heronfarm::LumoSiteOptions options;
    if (parser.isSet(captchaOption)) {
        // Upper-cased first, so "ab12" passes the alphabet check as "AB12" when the alphabet holds
        // upper-case letters. The code must then have exactly kCaptchaLength characters, all from
        // kCaptchaAlphabet.
        const std::string code = parser.value(captchaOption).toUpper().toStdString();
        if (code.size() != heronfarm::kCaptchaLength ||
            code.find_first_not_of(heronfarm::kCaptchaAlphabet) != std::string::npos) {
            err << "A captcha code is " << heronfarm::kCaptchaLength << " characters of "
                << QString::fromStdString(std::string(heronfarm::kCaptchaAlphabet)) << "\n";
            return 2;
        }
        options.fixedCaptcha = code;
    }

    // "static" sets nothing and leaves the policy at the LumoSiteOptions default. Any word other
    // than the three exits with 2.
    const QString policy = parser.value(policyOption);
    if (policy == "none") {
        options.gameHostPolicy = heronfarm::GameHostPolicy::kMissing;
    } else if (policy == "other") {
        options.gameHostPolicy = heronfarm::GameHostPolicy::kOtherHostOnly;
    } else if (policy != "static") {
        err << "Not a game host policy: " << policy << " (static, none or other)\n";
        return 2;
    }

    heronfarm::LocalLumoService service(options);
    // With port 0 the system picks the port, so failure here means a fixed port was taken or
    // refused.
    if (!service.Start(static_cast<quint16>(port))) {
        err << "Cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    QTextStream out(stdout);
    // Port() gives the port actually bound, which differs from the request when 0 was asked. The
    // second line is the browser flag text built from empty flags and that port.
    out << "Lumo local service on 127.0.0.1:" << service.Port() << "\n"
        << QString::fromStdString(heronfarm::ChromiumFlagsWithHostRules("", service.Port()))
        << "\n";
    // QTextStream buffers, and exec() does not return, so without this flush the address would not
    // reach a pipe while the service runs.
    out.flush();
    return app.exec();
}
