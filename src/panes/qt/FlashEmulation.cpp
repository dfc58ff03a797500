#include "panes/qt/FlashEmulation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "panes/FlashContent.h"

namespace heronfarm {
namespace {

// Custom schemes must be known before the browser engine starts, so this runs before main() in
// every program that uses the emulation. Ruffle fetches its WebAssembly from http pages (CORS),
// and a page's content security policy must not keep the player out.
void RegisterFlashPlayerScheme() {
    QWebEngineUrlScheme scheme(kFlashPlayerScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                    QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}
Q_CONSTRUCTOR_FUNCTION(RegisterFlashPlayerScheme)

QString PlayerAddress() { return QStringLiteral("%1://ruffle/").arg(kFlashPlayerScheme); }

// Serves the files of one folder, by bare name only.
class FlashPlayerFiles final : public QWebEngineUrlSchemeHandler {
  public:
    FlashPlayerFiles(QString folder, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), folder_(std::move(folder)) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QString name = job->requestUrl().path().mid(1);
        if (job->requestMethod() != "GET" || name.isEmpty() || name.contains(QLatin1Char('/')) ||
            name.startsWith(QLatin1Char('.'))) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* file = new QFile(QDir(folder_).filePath(name), job);
        if (!file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(TypeOf(name), file);
    }

  private:
    static QByteArray TypeOf(const QString& name) {
        if (name.endsWith(QLatin1String(".gz"))) return "application/gzip";
        if (name.endsWith(QLatin1String(".js"))) return "text/javascript";
        return "text/plain";
    }

    QString folder_;
};

// Runs at the creation of every document, in the page's own world (Ruffle replaces the page's
// elements and answers its scripts there). It only watches: Ruffle is loaded once the document
// holds an <embed> or <object> with Flash content, so other pages pay nothing more.
QString DetectorScript() {
    return QStringLiteral(R"JS(
(function () {
  if (window.__heronfarmFlash) return;
  window.__heronfarmFlash = true;
  var loaded = false;
  function isFlash(e) {
    var type = (e.getAttribute('type') || '').toLowerCase();
    if (type === 'application/x-shockwave-flash' || type === 'application/futuresplash') return true;
    var source = e.getAttribute(e.tagName === 'OBJECT' ? 'data' : 'src') || '';
    if (/\.swf([?#]|$)/i.test(source)) return true;
    if (e.tagName !== 'OBJECT') return false;
    if ((e.getAttribute('classid') || '').toLowerCase() ===
        'clsid:d27cdb6e-ae6d-11cf-96b8-444553540000') return true;
    var movie = e.querySelector('param[name="movie" i],param[name="src" i]');
    return !!movie && /\.swf([?#]|$)/i.test(movie.getAttribute('value') || '');
  }
  function holdsFlash(node) {
    if (node.nodeType !== 1) return false;
    if ((node.tagName === 'EMBED' || node.tagName === 'OBJECT') && isFlash(node)) return true;
    var inner = node.querySelectorAll ? node.querySelectorAll('embed,object') : [];
    for (var i = 0; i < inner.length; ++i) if (isFlash(inner[i])) return true;
    return false;
  }
  function load() {
    if (loaded) return;
    loaded = true;
    observer.disconnect();
    window.RufflePlayer = window.RufflePlayer || {};
    window.RufflePlayer.config = {
      publicPath: '%1',
      polyfills: true,
      autoplay: 'on',
      unmuteOverlay: 'hidden',
      splashScreen: false,
      contextMenu: 'off',
      showSwfDownload: false,
      warnOnUnsupportedContent: false,
      upgradeToHttps: false,
      preferredRenderer: 'canvas',
      logLevel: 'error'
    };
    // This engine's fetch() knows only web schemes; the player fetches its WebAssembly from ours,
    // which XMLHttpRequest reaches. The WebAssembly is stored gzip-compressed and unpacked here, as
    // application/wasm so that it compiles while streaming. Every other request goes to the page's
    // own fetch untouched.
    var pageFetch = window.fetch;
    window.fetch = function (resource, init) {
      var url = typeof resource === 'string' ? resource : String(resource && resource.url || resource);
      if (url.indexOf('%1') !== 0) return pageFetch.apply(this, arguments);
      var packed = /\.wasm$/.test(url);
      return new Promise(function (resolve, reject) {
        var request = new XMLHttpRequest();
        request.open('GET', packed ? url + '.gz' : url);
        request.responseType = 'arraybuffer';
        request.onload = function () {
          if (request.status !== 200) {
            reject(new TypeError('Failed to fetch ' + url));
          } else if (packed) {
            var body = new Blob([request.response]).stream()
                .pipeThrough(new DecompressionStream('gzip'));
            resolve(new Response(body, { headers: { 'Content-Type': 'application/wasm' } }));
          } else {
            resolve(new Response(request.response, { headers: {
              'Content-Type': request.getResponseHeader('Content-Type') || '' } }));
          }
        };
        request.onerror = function () { reject(new TypeError('Failed to fetch ' + url)); };
        request.send();
      });
    };
    var script = document.createElement('script');
    script.src = '%1ruffle.js';
    (document.head || document.documentElement).appendChild(script);
  }
  var observer = new MutationObserver(function (records) {
    for (var r = 0; r < records.length; ++r) {
      var added = records[r].addedNodes;
      for (var i = 0; i < added.length; ++i) if (holdsFlash(added[i])) { load(); return; }
    }
  });
  observer.observe(document, { childList: true, subtree: true });
  // An <object> may name its movie only in the <param> elements parsed after it.
  document.addEventListener('DOMContentLoaded', function () {
    if (document.documentElement && holdsFlash(document.documentElement)) load();
  });
})();
)JS")
        .arg(PlayerAddress());
}

// A movie opened on its own: the document's address is the movie's, so the embed names it.
constexpr const char* kMoviePage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
    "html,body{margin:0;width:100%;height:100%;overflow:hidden;background:#000}"
    "#movie{display:block;width:100%;height:100%}</style></head><body>"
    "<embed id=\"movie\" type=\"application/x-shockwave-flash\" width=\"100%\" height=\"100%\">"
    "<script>document.getElementById('movie').setAttribute('src',document.URL);</script>"
    "</body></html>";

}  // namespace

QString FindFlashPlayerFiles(const QString& programDir) {
    const QDir dir(programDir);
    for (const QString& candidate : {dir.filePath(QStringLiteral("ruffle")),
                                     dir.filePath(QStringLiteral("../share/heronfarm/ruffle"))}) {
        if (QFileInfo::exists(candidate + QStringLiteral("/ruffle.js")))
            return QDir::cleanPath(candidate);
    }
    return {};
}

void InstallFlashEmulation(QWebEngineProfile* profile, const QString& filesDir) {
    profile->installUrlSchemeHandler(kFlashPlayerScheme, new FlashPlayerFiles(filesDir, profile));

    QWebEngineScript detector;
    detector.setName(QStringLiteral("heronfarm-flash-detector"));
    detector.setInjectionPoint(QWebEngineScript::DocumentCreation);
    detector.setWorldId(QWebEngineScript::MainWorld);
    detector.setRunsOnSubFrames(true);
    detector.setSourceCode(DetectorScript());
    profile->scripts()->insert(detector);

    // Without a plugin the engine would download a movie; the pane shows it under its address.
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) {
                         QPointer<QWebEnginePage> page = download->page();
                         const QUrl url = download->url();
                         if (!page || !IsFlashMovie(download->mimeType().toStdString(),
                                                    url.path(QUrl::FullyEncoded).toStdString())) {
                             return;
                         }
                         download->cancel();
                         // Not from inside the engine's own callback.
                         QTimer::singleShot(0, page, [page, url] {
                             if (page) page->setHtml(QString::fromLatin1(kMoviePage), url);
                         });
                     });
}

}  // namespace heronfarm
