/*
 * Makes Flash content play in the web engine through Ruffle. A custom scheme, registered before
 * main, serves Ruffle's files from one folder and hands the player's network loads to a
 * PlayerLoader. A script injected when each document is created watches for Flash elements, and
 * only then configures Ruffle, routes its fetches through that scheme and loads it. A download
 * hook turns a movie the engine would save into a page that embeds it at its own address.
 * InstallFlashEmulation ties these to one profile, and FindFlashPlayerFiles locates the folder it
 * serves.
 */
#include "panes/qt/FlashEmulation.h"

#include <QCoreApplication>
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
#include "panes/PlayerLoadRules.h"
#include "panes/qt/PlayerLoader.h"
#include "panes/qt/StillFrames.h"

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
// Q_CONSTRUCTOR_FUNCTION runs the registration during static initialisation, before any
// application object or profile exists.
Q_CONSTRUCTOR_FUNCTION(RegisterFlashPlayerScheme)

QString PlayerAddress() { return QStringLiteral("%1://ruffle/").arg(kFlashPlayerScheme); }

// The scheme's two hosts: "ruffle" for the player's own files and "load" for its network loads,
// which requestStarted tells apart by host.
QString LoaderAddress() { return QStringLiteral("%1://load/").arg(kFlashPlayerScheme); }

// The host rules the engine was given, on the command line after --webEngineArgs or in its
// environment variable.
std::vector<LoopbackRule> EngineLoopbackRules() {
    const std::string flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").toStdString();
    const QStringList arguments = QCoreApplication::arguments();
    const auto engineArguments = arguments.indexOf(QStringLiteral("--webEngineArgs"));
    // The environment variable wins whenever it is set. Only when it is empty are the arguments
    // after --webEngineArgs searched, and the first of them that holds any loopback rule supplies
    // the rules.
    if (engineArguments >= 0 && flags.empty()) {
        for (const QString& argument : arguments.mid(engineArguments + 1)) {
            std::vector<LoopbackRule> rules = LoopbackRulesIn(argument.toStdString());
            if (!rules.empty()) return rules;
        }
    }
    return LoopbackRulesIn(flags);
}

// Serves the files of one folder, by bare name only, and passes the player's loads on.
class FlashPlayerFiles final : public QWebEngineUrlSchemeHandler {
  public:
    // The loader is not owned here; InstallFlashEmulation parents both the loader and this handler
    // to the profile.
    FlashPlayerFiles(QString folder, PlayerLoader* loader, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), folder_(std::move(folder)), loader_(loader) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        if (job->requestUrl().host() == QLatin1String("load")) {
            // Loads must be GET, because the detector script carries a POST's method, body and
            // type in the query; any other method is denied.
            if (job->requestMethod() != "GET") {
                job->fail(QWebEngineUrlRequestJob::RequestDenied);
                return;
            }
            loader_->Start(job);
            return;
        }
        // The path without its leading slash is the file name, so "/ruffle.js" gives "ruffle.js".
        // An empty name, a name with a slash or one starting with a dot is refused, so only plain
        // files directly in the folder are served.
        const QString name = job->requestUrl().path().mid(1);
        if (job->requestMethod() != "GET" || name.isEmpty() || name.contains(QLatin1Char('/')) ||
            name.startsWith(QLatin1Char('.'))) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The file is parented to the job, so it is deleted with the job, also when opening fails
        // and the job is failed.
        auto* file = new QFile(QDir(folder_).filePath(name), job);
        if (!file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(TypeOf(name), file);
    }

  private:
    // Only the gzip-packed WebAssembly and scripts get their own types; the detector script
    // unpacks a ".wasm.gz" itself and labels it application/wasm.
    static QByteArray TypeOf(const QString& name) {
        if (name.endsWith(QLatin1String(".gz"))) return "application/gzip";
        if (name.endsWith(QLatin1String(".js"))) return "text/javascript";
        return "text/plain";
    }

    QString folder_;
    PlayerLoader* loader_;
};

// Runs at the creation of every document, in the page's own world (Ruffle replaces the page's
// elements and answers its scripts there). It only watches: Ruffle is loaded once the document
// holds an <embed> or <object> with Flash content, so other pages pay nothing more.
QString DetectorScript() {
    // In the script, %1 is the player's folder address, %2 the loader address and %3 the
    // still-frame script, which is called with fromPlayer. The window flag keeps a second
    // injection into one window from running, and load() runs at most once. fromPlayer looks for
    // the player's address in the call stack. Each loader answer starts with a 4-byte big-endian
    // length, then that many bytes of JSON head, then the body: a length of 32 puts the body at
    // byte 36. The first answer marked as a movie becomes pageMovie, which later loads send as
    // "f".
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
    // application/wasm so that it compiles while streaming.
    function playerFile(url) {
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
    }
    // The player's own loads go through the program, which makes them as the Flash plugin did
    // (movies from any host, data where the host's policy file agrees); the page's scripts keep
    // the browser's rules. A load is the player's when the player's code made the call.
    var StackError = Error;
    function fromPlayer() {
      var stack = String(new StackError().stack || '');
      return stack.indexOf('%1') >= 0;
    }
    var pageMovie = '';
    function showNotice(message) {
      var notice = document.getElementById('heronfarm-player-notice');
      if (!notice) {
        notice = document.createElement('div');
        notice.id = 'heronfarm-player-notice';
        notice.setAttribute('role', 'alert');
        notice.setAttribute('lang', 'zh-CN');
        notice.style.cssText = 'position:fixed;left:0;right:0;top:0;z-index:2147483647;' +
            'padding:6px 36px 6px 10px;background:#fff4ce;color:#222;border-bottom:1px solid #c9a227;' +
            'font:14px/1.5 sans-serif;word-break:break-all';
        var text = document.createElement('span');
        notice.appendChild(text);
        var close = document.createElement('button');
        close.type = 'button';
        close.textContent = '\u00d7';
        close.title = '\u5173\u95ed';
        close.setAttribute('aria-label', '\u5173\u95ed');
        close.style.cssText = 'position:absolute;right:6px;top:4px;border:0;background:none;' +
            'font:18px/1 sans-serif;cursor:pointer';
        close.onclick = function () { notice.remove(); };
        notice.appendChild(close);
        (document.body || document.documentElement).appendChild(notice);
      }
      notice.firstChild.textContent = message;
    }
    function toBase64(buffer) {
      var bytes = new Uint8Array(buffer), text = '';
      for (var i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }
    function playerLoad(request) {
      var sendsBody = request.method !== 'GET' && request.method !== 'HEAD';
      return (sendsBody ? request.arrayBuffer() : Promise.resolve(null)).then(function (body) {
        var query = 'u=' + encodeURIComponent(request.url);
        if (sendsBody) {
          query += '&m=POST&b=' + encodeURIComponent(toBase64(body)) +
              '&t=' + encodeURIComponent(request.headers.get('Content-Type') || '');
        }
        if (pageMovie) query += '&f=' + encodeURIComponent(pageMovie);
        return new Promise(function (resolve, reject) {
          var load = new XMLHttpRequest();
          load.open('GET', '%2?' + query);
          load.responseType = 'arraybuffer';
          load.onload = function () {
            if (load.status !== 200) { reject(new TypeError('Failed to fetch ' + request.url)); return; }
            var bytes = new Uint8Array(load.response);
            var length = ((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]) >>> 0;
            var head = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
            if (head.notice) showNotice(head.notice);
            if (!(head.status >= 200 && head.status <= 599)) {
              reject(new TypeError('Failed to fetch ' + request.url));
              return;
            }
            if (head.movie && !pageMovie) pageMovie = head.url;
            var empty = [204, 205, 304].indexOf(head.status) >= 0;
            var response = new Response(empty ? null : bytes.subarray(4 + length),
                { status: head.status, headers: { 'Content-Type': head.type || '' } });
            Object.defineProperty(response, 'url', { value: head.url });
            resolve(response);
          };
          load.onerror = function () { reject(new TypeError('Failed to fetch ' + request.url)); };
          load.send();
        });
      });
    }
    var pageFetch = window.fetch;
    window.fetch = function (resource, init) {
      var url = typeof resource === 'string' ? resource : String(resource && resource.url || resource);
      if (url.indexOf('%1') === 0) return playerFile(url);
      if (!fromPlayer()) return pageFetch.apply(this, arguments);
      var request;
      try { request = new Request(resource, init); } catch (e) { return pageFetch.apply(this, arguments); }
      if (!/^https?:/i.test(request.url)) return pageFetch.apply(this, arguments);
      return playerLoad(request);
    };
    (%3)(fromPlayer);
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
        .arg(PlayerAddress(), LoaderAddress(), StillFrameScript());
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

// Looks beside the program first, then in "../share/heronfarm/ruffle", and takes the first folder
// that holds ruffle.js. A program in "/opt/x/bin" with only the second folder gives
// "/opt/x/share/heronfarm/ruffle" after cleanPath, and no folder at all gives an empty string.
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
    // The loader gets the engine's loopback rules so the player's loads resolve like the engine's
    // own; it and the scheme handler are children of the profile and live as long as it.
    auto* loader = new PlayerLoader(profile, EngineLoopbackRules(), profile);
    profile->installUrlSchemeHandler(kFlashPlayerScheme,
                                     new FlashPlayerFiles(filesDir, loader, profile));

    QWebEngineScript detector;
    detector.setName(QStringLiteral("heronfarm-flash-detector"));
    detector.setInjectionPoint(QWebEngineScript::DocumentCreation);
    detector.setWorldId(QWebEngineScript::MainWorld);
    // The script is injected at document creation, in the page's main world, and in sub frames as
    // well, so framed games get the player too.
    detector.setRunsOnSubFrames(true);
    detector.setSourceCode(DetectorScript());
    profile->scripts()->insert(detector);

    // Without a plugin the engine would download a movie; the pane shows it under its address.
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) {
                         // The page is held weakly because setHtml runs later, by which time the
                         // page may be gone.
                         QPointer<QWebEnginePage> page = download->page();
                         const QUrl url = download->url();
                         // Only downloads that IsFlashMovie accepts by MIME type and encoded path
                         // are taken; every other download goes ahead untouched.
                         if (!page || !IsFlashMovie(download->mimeType().toStdString(),
                                                    url.path(QUrl::FullyEncoded).toStdString())) {
                             return;
                         }
                         download->cancel();
                         // Not from inside the engine's own callback.
                         QTimer::singleShot(0, page, [page, url] {
                             // The movie's address is given as the page's base address, which the
                             // page's script copies into the embed's src, and the detector then
                             // sees the embed.
                             if (page) page->setHtml(QString::fromLatin1(kMoviePage), url);
                         });
                     });
}

}  // namespace heronfarm
