#pragma once

#include <QString>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <string>

#include <gtest/gtest.h>

#include "panes/WebBrowser.h"

namespace heronfarm::testing {

// Runs `script` in `page` and waits for its result, as text.
inline QString RunScript(QWebEnginePage* page, const QString& script, int waitMs = 10000) {
    QString result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value.toString();
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, waitMs)) << script.toStdString();
    return result;
}

// Waits until `pane` is at `address` and has finished loading it.
inline bool WaitForLocation(WebBrowser& pane, const std::string& address, int waitMs) {
    return QTest::qWaitFor([&] { return pane.LocationURL() == address && !pane.Busy(); }, waitMs);
}

}  // namespace heronfarm::testing
