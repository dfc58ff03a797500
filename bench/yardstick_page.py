#!/usr/bin/env python3
"""The page Chromium shows as the benchmark's second yardstick, on 127.0.0.1 only.

Serves /movie.html, which loads the program's own Ruffle files and embeds the friends movie of
the local stand-in service; the movie is passed through from the stand-in's static host so that
page, player and movie share one origin (Ruffle fetches the movie with CORS). The movie's own
loads from the game host (Chromium maps that host here) are answered too, with the header that
lets this page's player read them: the crops' movie from the stand-in, and the farm's variables
as the stand-in gives them to a logged-in player. The page reports when the player
has loaded its movie, by the same test as the program's measurement hooks (readyState 2).

Usage: yardstick_page.py RUFFLE_DIR SERVICE_PORT STATIC_HOST PORT_FILE LOG_FILE
Log lines: "request <epoch-ms> <path>" and "drawn <epoch-ms> <ms-after-load> <width>x<height>".
"""
import gzip
import http.client
import http.server
import os
import sys
import time
import urllib.parse

ruffle_dir, service_port, static_host, port_file, log_file = sys.argv[1:6]
MOVIE_PATH = "/farm.swf"
MOVIE_SOURCE = "/dorvane/game/friends/farm.swf"  # on the static host
GAME_HOST = "farm.space.lumo.example"
CROPS_PATH = "/farm/crops.swf"
FARM_INFO_PATH = "/farm/info"
FARM_INFO = b"farmName=Farm%2010001&level=12"

# The same player configuration as the program's game panes (src/panes/qt/FlashEmulation.cpp),
# except publicPath; autoplay without a gesture is granted by Chromium's command line.
PAGE = b"""<!DOCTYPE html><html><head><meta charset="utf-8"><style>
html,body{margin:0;width:100%;height:100%;overflow:hidden;background:#fff}
#movie{display:block;width:calc(100% - 5px);height:100%}</style>
<script>
window.RufflePlayer = {config: {
  publicPath: '/ruffle/', polyfills: true, autoplay: 'on', unmuteOverlay: 'hidden',
  splashScreen: false, contextMenu: 'off', showSwfDownload: false,
  warnOnUnsupportedContent: false, upgradeToHttps: false, preferredRenderer: 'canvas',
  logLevel: 'error'}};
</script><script src="/ruffle/ruffle.js"></script></head><body>
<object id="movie" type="application/x-shockwave-flash" data="/farm.swf" width="100%"
 height="100%"><param name="movie" value="/farm.swf"></object>
<script>
var watch = setInterval(function () {
  var p = document.querySelector('ruffle-object,ruffle-embed');
  if (!p || p.readyState !== 2) return;
  clearInterval(watch);
  var t = performance.timing;
  var afterLoad = t.loadEventEnd > 0 ? Date.now() - t.loadEventEnd : -1;
  fetch('/drawn?after=' + afterLoad + '&size=' + p.clientWidth + 'x' + p.clientHeight);
}, 50);
</script></body></html>"""


def log(line):
    with open(log_file, "a", encoding="utf-8") as out:
        out.write(line + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, kind, body, shared=False):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        if shared:
            self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def pass_on(self, host, path, shared):
        service = http.client.HTTPConnection("127.0.0.1", int(service_port), timeout=10)
        service.request("GET", path, headers={"Host": host})
        reply = service.getresponse()
        self.answer(reply.status, reply.getheader("Content-Type", ""), reply.read(), shared)

    def do_GET(self):
        now = int(time.time() * 1000)
        url = urllib.parse.urlsplit(self.path)
        log(f"request {now} {url.path}")
        if url.path == "/movie.html":
            self.answer(200, "text/html; charset=utf-8", PAGE)
        elif url.path == "/drawn":
            query = urllib.parse.parse_qs(url.query)
            log(f"drawn {now} {query.get('after', ['-1'])[0]} {query.get('size', ['?'])[0]}")
            self.answer(204, "text/plain", b"")
        elif url.path == MOVIE_PATH:
            self.pass_on(static_host, MOVIE_SOURCE, False)
        elif url.path == CROPS_PATH:
            self.pass_on(GAME_HOST, CROPS_PATH, True)
        elif url.path == FARM_INFO_PATH:
            self.answer(200, "text/plain; charset=utf-8", FARM_INFO, True)
        elif url.path.startswith("/ruffle/") and "/" not in url.path[8:] and url.path[8:9] != ".":
            name = os.path.join(ruffle_dir, url.path[8:])
            kind = "application/wasm" if name.endswith(".wasm") else "text/javascript"
            try:
                if os.path.exists(name + ".gz"):  # the program stores its WebAssembly packed
                    with gzip.open(name + ".gz") as packed:
                        body = packed.read()
                else:
                    with open(name, "rb") as plain:
                        body = plain.read()
            except OSError:
                self.answer(404, "text/plain", b"")
                return
            self.answer(200, kind, body)
        else:
            self.answer(404, "text/plain", b"")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".part", "w", encoding="utf-8") as out:
    out.write(str(server.server_address[1]))
os.replace(port_file + ".part", port_file)
server.serve_forever()
