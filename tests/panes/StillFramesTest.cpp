// A player's still frames do not reach the pane again; every change does. A small stand-in player,
// served in place of Ruffle's files, draws the way Ruffle's canvas renderer does (each animation
// frame covers the whole canvas, then draws the scene, with colour filters from an SVG inside the
// canvas, in a shadow root), so that each kind of change can be made on its own.
#include <QEvent>
#include <QImage>
#include <QTest>
#include <QWebEngineView>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "fakes/FlashPane.h"
#include "fakes/FlashPlayer.h"
#include "fakes/TempDir.h"
#include "panes/qt/FlashEmulation.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

// How long WaitForColourAt keeps grabbing the view before it reports that a change never showed.
constexpr int kChangeWaitMs = 10000;
constexpr const char* kFriendsMovie = "http://imgcache.lumo.example/dorvane/game/friends/farm.swf";

// Draws a 200x100 scene on every animation frame and counts those frames in standIn.frames. First
// a copy-mode fill with the background, then a blue 30x30 square at x..x+30, y 10..40. Then a
// green square at outlineX through a Path2D built for that frame (tinted when standIn.tint is
// set), then the 20x20 bitmap at 110,10. Tests change the scene by setting fields of
// window.standIn.
constexpr const char* kStandInPlayer = R"JS(
(function () {
  var svgNs = 'http://www.w3.org/2000/svg';
  var host = document.createElement('div');
  document.body.appendChild(host);
  var root = host.attachShadow({ mode: 'open' });
  var shown = document.createElement('canvas');
  shown.width = 200;
  shown.height = 100;
  shown.style.cssText = 'position:fixed;left:0;top:0;z-index:10';
  var context = shown.getContext('2d', { alpha: false });
  var svg = document.createElementNS(svgNs, 'svg');
  svg.setAttribute('width', '0');
  svg.setAttribute('height', '0');
  var filter = document.createElementNS(svgNs, 'filter');
  filter.setAttribute('id', '_cm');
  filter.setAttribute('color-interpolation-filters', 'sRGB');
  var tint = document.createElementNS(svgNs, 'feColorMatrix');
  tint.setAttribute('type', 'matrix');
  filter.appendChild(tint);
  svg.appendChild(filter);
  shown.appendChild(svg);
  root.appendChild(shown);
  var square = new Path2D();
  square.rect(0, 0, 1, 1);
  var bitmap = document.createElement('canvas');
  bitmap.width = 20;
  bitmap.height = 20;
  var bitmapContext = bitmap.getContext('2d');
  window.standIn = {
    shown: shown, frames: 0, background: '#f1f3f5', colour: '#1971c2', x: 10,
    outlineX: 60, tint: '', bitmapShown: true,
    paintBitmap: function (colour) {
      bitmapContext.fillStyle = colour;
      bitmapContext.fillRect(0, 0, 20, 20);
    }
  };
  window.standIn.paintBitmap('#5f3dc4');
  function frame() {
    var s = window.standIn;
    context.resetTransform();
    context.fillStyle = s.background;
    context.globalCompositeOperation = 'copy';
    context.fillRect(0, 0, shown.width, shown.height);
    context.globalCompositeOperation = 'source-over';
    context.setTransform(30, 0, 0, 30, s.x, 10);
    context.fillStyle = s.colour;
    context.fill(square);
    // Drawn through a path made for this frame, as the player draws strokes and masks.
    context.resetTransform();
    var outline = new Path2D();
    outline.addPath(square, new DOMMatrix([30, 0, 0, 30, s.outlineX, 10]));
    if (s.tint) {
      tint.setAttribute('values', s.tint);
      context.filter = "url('#_cm')";
    }
    context.fillStyle = '#2f9e44';
    context.fill(outline);
    context.filter = 'none';
    if (s.bitmapShown) context.drawImage(bitmap, 110, 10);
    ++s.frames;
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
})();
)JS";

// Paint events of the widget that shows the page.
class PaintCounter final : public QObject {
  public:
    // The filter stays installed for the counter's life and counts only paints after construction.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        // Passes every event on, so painting itself is unaffected.
        return QObject::eventFilter(watched, event);
    }
};

class StillFramesTest : public FlashPaneTest {
  protected:
    StillFramesTest() : FlashPaneTest(QSize(320, 200)) {}

    void StartStandInPlayer() {
        std::ofstream(playerDir / "ruffle.js") << kStandInPlayer;
        InstallFlashEmulation(&profile, QString::fromStdString(playerDir.path().string()));
        Open("http://www.lumo.example/");
        Js(
            QStringLiteral("var e=document.createElement('embed');e.type='application/"
                           "x-shockwave-flash';e.src='farm.swf';document.body.appendChild(e);1"));
        // With x=10, (20,20) lies inside the blue square (10..40 on both axes), so this colour
        // proves frames are reaching the view.
        ASSERT_TRUE(WaitForColourAt(QPoint(20, 20), "#1971c2"));
    }

    // Paint events are counted on the view's focus proxy when there is one, otherwise on the view
    // itself.
    QWidget* ShownWidget() {
        QWebEngineView* view = pane->View();
        return view->focusProxy() ? view->focusProxy() : view;
    }

    // The frame count comes back as text; toInt gives 0 if it cannot be parsed.
    int Frames() { return Js(QStringLiteral("String(standIn.frames)")).toInt(); }

    bool WaitForColourAt(QPoint point, const char* hex) {
        const QRgb wanted = QColor(QString::fromLatin1(hex)).rgb();
        return QTest::qWaitFor(
            [&] {
                const QImage image = pane->View()->grab().toImage();
                // Forcing the alpha byte to opaque compares RGB only, against QColor::rgb(), which
                // is opaque too; there is no tolerance.
                return (image.pixel(point) | 0xFF000000) == wanted;
            },
            kChangeWaitMs);
    }

    TempDir playerDir;
};

TEST_F(StillFramesTest, AStillSceneIsNotDrawnAgainWhileThePlayerGoesOnDrawing) {
    StartStandInPlayer();
    // The counter is created after this pause, so paints of the first frames are not counted.
    QTest::qWait(500);
    const PaintCounter paints(ShownWidget());
    const int framesBefore = Frames();
    QTest::qWait(1500);
    // More than 20 new frames shows the player kept drawing, so zero paints means repeated frames
    // were not shown, not that drawing stopped.
    EXPECT_GT(Frames() - framesBefore, 20);
    EXPECT_EQ(paints.count, 0);
    // The page's own reading of the canvas sees the scene.
    EXPECT_EQ(Js(QStringLiteral("String(standIn.shown.getContext('2d').getImageData(20,20,1,1)"
                                ".data.slice(0,3))")),
              QStringLiteral("25,113,194"));
}

// One scene change: its trace label, the script that makes it, and the pixel and colour that must
// appear.
struct Change {
    const char* what;
    const char* script;
    QPoint point;
    const char* colour;
};

// Each change after the one before, on the same page; each would leave the same calls with the
// same arguments if only those were compared.
const Change kChanges[] = {
    {"fill colour", "standIn.colour='#e03131'", {20, 20}, "#e03131"},
    {"transform", "standIn.x=40", {45, 20}, "#e03131"},
    {"a path made for the frame, from another matrix", "standIn.outlineX=80", {100, 20}, "#2f9e44"},
    {"the content of a canvas drawn from", "standIn.paintBitmap('#f08c00')", {120, 20}, "#f08c00"},
    {"the colour filter's values",
     "standIn.tint='0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0'",
     {100, 20},
     "#ff0000"},
    {"the colour filter's values again, same calls",
     "standIn.tint='0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 1 0'",
     {100, 20},
     "#0000ff"},
    {"the canvas made wider", "standIn.shown.width=300", {250, 50}, "#f1f3f5"},
    {"nothing drawn from the canvas", "standIn.bitmapShown=false", {120, 20}, "#f1f3f5"},
    // Drawn straight on the shown canvas while it moves, aside again once it stands still.
    {"a scene that moves for a while, then stops (in another colour)",
     "(function(){var n=0;(function move(){standIn.x=10+n;if(++n<60)requestAnimationFrame(move);"
     "else standIn.colour='#0c8599';})()})()",
     {72, 20},
     "#0c8599"},
};

// Changes are applied in order, each from the state left by the one before. For example, x=40
// moves the red square to 40..70, so (45,20) turns red. After the moving script, x ends at
// 10+59=69, so (72,20) shows the new colour.
TEST_F(StillFramesTest, EveryChangeOfTheSceneIsShown) {
    StartStandInPlayer();
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        // The appended 1 makes the page return a plain number instead of whatever the change's
        // expression yields.
        Js(QString::fromLatin1(change.script) + QStringLiteral(";1"));
        EXPECT_TRUE(WaitForColourAt(change.point, change.colour));
    }
    // Once every change has been applied the scene is still again, so no further paints may
    // arrive.
    QTest::qWait(500);
    const PaintCounter paints(ShownWidget());
    QTest::qWait(1500);
    EXPECT_EQ(paints.count, 0);
}

TEST_F(StillFramesTest, TheStillFriendsMovieIsNotDrawnAgain) {
    InstallTestFlashPlayer(&profile);
    Open(kFriendsMovie);
    ASSERT_TRUE(WaitForColours({kFriendsSky, kFriendsSoil}));
    QTest::qWait(1000);
    const PaintCounter paints(ShownWidget());
    QTest::qWait(2000);
    EXPECT_EQ(paints.count, 0);
    // More than 1000 sky pixels shows the movie is still on screen although nothing was painted.
    EXPECT_GT(PixelsOfColour(pane->View(), kFriendsSky), 1000);
}

}  // namespace
}  // namespace heronfarm
