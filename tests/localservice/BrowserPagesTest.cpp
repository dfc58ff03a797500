// The pages in a real Chromium: their scripts, the captcha picture and the shared cookie.
#include <gtest/gtest.h>

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <memory>

#include "localservice/qt/LocalLumoService.h"
#include "panes/AddressSet.h"

namespace heronfarm {
namespace {

// The engine reads its flags once, so one service serves the whole program.
LocalLumoService& Service() {
    static LocalLumoService* service = [] {
        auto* s = new LocalLumoService();
        if (!s->Start()) ADD_FAILURE() << "cannot listen";
        s->ApplyToWebEngine();
        return s;
    }();
    return *service;
}

class BrowserPagesTest : public testing::Test {
  protected:
    BrowserPagesTest() {
        Service();
        profile_ = std::make_unique<QWebEngineProfile>();  // off the record: no cookies kept
        page_ = std::make_unique<QWebEnginePage>(profile_.get());
        QObject::connect(page_.get(), &QWebEnginePage::loadFinished, [this](bool) { ++loads_; });
    }
    ~BrowserPagesTest() override {
        page_.reset();
        profile_.reset();
    }

    // Waits for a load started by `start` to finish, following redirects and refreshes until
    // the page's address has the wanted host.
    bool LoadUntilHost(const std::function<void()>& start, const QString& host) {
        start();
        return QTest::qWaitFor([&] { return loads_ > 0 && page_->url().host() == host; }, 20000);
    }
    QVariant Js(const QString& script) {
        QVariant result;
        bool done = false;
        page_->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << script.toStdString();
        return result;
    }
    QString Url(const std::string& address) { return QString::fromStdString(address); }

    const AddressSet addresses_ = AddressSet::Build();
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<QWebEnginePage> page_;
    int loads_ = 0;
};

TEST_F(BrowserPagesTest, LoginRevealsTheFormLogsInAndOpensAFittableGame) {
    ASSERT_TRUE(LoadUntilHost([&] { page_->load(QUrl(Url(addresses_.loginUrlFriends))); },
                              LumoHosts::kLoginHost));
    const QString visible = "getComputedStyle(document.getElementById('web_login')).display";
    EXPECT_EQ(Js(visible).toString(), "none");
    Js("document.getElementById('label_switch_normal').click()");
    Js("document.getElementById('label_switch_normal').click()");
    EXPECT_EQ(Js(visible).toString(), "block") << "a second click keeps the normal login";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Js("document.getElementById('imgVerify').naturalWidth").toInt() == 130; },
        10000))
        << "the captcha picture loads";

    const QString code = QString::fromStdString(Service().Site().LatestCaptcha());
    ASSERT_FALSE(code.isEmpty());
    loads_ = 0;
    ASSERT_TRUE(LoadUntilHost(
        [&] {
            Js("document.all.item('u', 0).value = '886';"
               "document.getElementById('p').value = 'secret';"
               "document.getElementById('verifycode').value = '" +
               code.toLower() +
               "';"
               "document.getElementById('login_button').click()");
        },
        LumoHosts::kFriendsUserHost));
    EXPECT_EQ(page_->url().toString(), "http://user.space.lumo.example/886");

    loads_ = 0;
    ASSERT_TRUE(LoadUntilHost([&] { page_->load(QUrl(Url(addresses_.gamePageFriends))); },
                              LumoHosts::kFriendsFarmHost))
        << "the cookie set on the login host reaches the farm";
    Js("var e = document.getElementById('myContent'); e.height = 321; e.width = 913");
    EXPECT_EQ(Js("var r = document.getElementById('myContent').getBoundingClientRect();"
                 "r.width + 'x' + r.height")
                  .toString(),
              "913x321");
}

TEST_F(BrowserPagesTest, GameWithoutLoginEndsAtThePortal) {
    ASSERT_TRUE(LoadUntilHost([&] { page_->load(QUrl(Url(addresses_.gameMovieSchool))); },
                              LumoHosts::kPortalHost));
    EXPECT_EQ(page_->url().toString(), "http://www.lumo.example/");
}

}  // namespace
}  // namespace heronfarm
