#pragma once

#include <QSize>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "fakes/FlashPlayer.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "panes/qt/QtWebBrowser.h"

namespace heronfarm::testing {

// A pane of an off-the-record profile, shown at `size`, with the shared local service.
class FlashPaneTest : public ::testing::Test {
  protected:
    static constexpr int kPageWaitMs = 30000;

    explicit FlashPaneTest(QSize size) {
        parent.resize(size);
        pane = new QtWebBrowser(&profile, &parent);
        pane->View()->resize(size);
        pane->downloadCompleted.Add([this] { ++downloads; });
        parent.show();
    }

    void Open(const std::string& address) {
        const int before = downloads;
        pane->Navigate(address);
        ASSERT_TRUE(QTest::qWaitFor([&] { return downloads > before; }, kPageWaitMs)) << address;
    }

    QString Js(const QString& script) { return RunScript(pane->Page(), script); }

    // Each colour covers at least 100 pixels of the pane.
    bool WaitForColours(std::initializer_list<const char*> colours) {
        return QTest::qWaitFor(
            [&] {
                for (const char* colour : colours)
                    if (PixelsOfColour(pane->View(), colour) < 100) return false;
                return true;
            },
            kMovieWaitMs);
    }

    // First of all: the engine must learn where the service is before any profile exists.
    LocalLumoService& service = StartServiceOnce();
    QWebEngineProfile profile;  // off the record; outlives the page in `parent`
    QWidget parent;
    QtWebBrowser* pane;
    int downloads = 0;
};

}  // namespace heronfarm::testing
