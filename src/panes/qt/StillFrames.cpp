/*
 * StillFrameScript returns, as text, an uncalled JavaScript function expression that takes a
 * `fromPlayer` predicate; it sees only objects created after it runs, so an earlier Path2D counts
 * by identity and version alone. It wraps the 2D context, Path2D, gradient, pattern and SVG-filter
 * attribute methods so that each change bumps a version. A 2D context asked for with options on a
 * canvas that has none yet, while `fromPlayer()` holds, gets a hidden child canvas and a proxy
 * that records each call as a text key. The calls of one task form a frame: its first call queues
 * a microtask that compares it with the last shown frame.
 */
#include "panes/qt/StillFrames.h"

namespace heronfarm {

// Ruffle redraws its whole canvas at every frame of the movie, also when nothing moved; each
// redraw then goes through the page's compositor and into the pane. Here the player draws on a
// canvas of its own instead (a child of the shown one, so that its colour filters resolve in the
// same tree), and a frame is copied to the shown canvas only when it could look different from
// the one shown. Two frames look the same when each covers the whole canvas first, both start
// from the same drawing state and make the same calls with the same arguments: numbers and text
// by value, paths by how they were built (or by identity and version), canvases by identity and
// how often they were drawn on, matrices by value. Anything whose content cannot be compared
// (images, videos, image data, text, other kinds of contexts) makes the frame shown. While the
// scene keeps changing, the player draws on the shown canvas itself, so a moving scene costs no
// copy; the first frame that repeats the one before sends the drawing aside again.
QString StillFrameScript() {
    // A frame can be skipped only when its first drawing call covers the canvas: clearRect, or
    // fillRect under 'copy', with an identity transform, e.g. clearRect(0,0,800,600) on an 800×600
    // canvas; text, a root clip, an open save or unknown SVG values also make it shown. Keys carry
    // lengths, so 's2:ab' cannot match a longer string. After three copied frames in a row,
    // kMovingFrames sends drawing to the shown canvas, but only at the next frame's start with no
    // save open and no root clip; there, one frame equal to its predecessor sends it aside again.
    return QStringLiteral(R"JS(
(function (fromPlayer) {
  var Context = CanvasRenderingContext2D.prototype;
  var CanvasElement = HTMLCanvasElement.prototype;
  var original = {};
  Object.getOwnPropertyNames(Context).forEach(function (name) {
    original[name] = Object.getOwnPropertyDescriptor(Context, name);
  });
  function invoke(name, target, args) { return original[name].value.apply(target, args); }

  var ids = new WeakMap(), versions = new WeakMap(), nextId = 1;
  function idOf(o) { var i = ids.get(o); if (!i) { i = nextId++; ids.set(o, i); } return i; }
  function versionOf(o) { return versions.get(o) || 0; }
  function changed(o) { if (o) versions.set(o, versionOf(o) + 1); }
  var contextTypes = new WeakMap();   // canvas -> the kind of context it has
  var patternKeys = new WeakMap();    // pattern -> its source and transform, or null: not comparable
  var pathSteps = new WeakMap();      // path -> {steps, key}: how it was built, while short
  var kMaxPathSteps = 32, kMaxPathKey = 4096;
  var kMovingFrames = 3;              // frames in a row that changed: the scene is moving
  var svgValues = new Map();          // attributes the page set on SVG elements (colour filters)

  function matrixKey(m) {
    if (!m) return 'm';
    if (m.is2D === false) return 'M' + [m.m11, m.m12, m.m13, m.m14, m.m21, m.m22, m.m23, m.m24,
        m.m31, m.m32, m.m33, m.m34, m.m41, m.m42, m.m43, m.m44].join(',');
    var a = 'a' in m ? m.a : m.m11, b = 'b' in m ? m.b : m.m12, c = 'c' in m ? m.c : m.m21;
    var d = 'd' in m ? m.d : m.m22, e = 'e' in m ? m.e : m.m41, f = 'f' in m ? m.f : m.m42;
    return 'm' + [a, b, c, d, e, f].join(',');
  }
  // A text that is the same for two arguments exactly when drawing with either gives the same
  // pixels; null when that cannot be known.
  function key(v) {
    switch (typeof v) {
      case 'number': return 'n' + v;
      case 'string': return 's' + v.length + ':' + v;
      case 'boolean': case 'undefined': return String(v);
      case 'object': break;
      default: return null;
    }
    if (v === null) return 'null';
    if (v instanceof Path2D) {
      var built = pathSteps.get(v);
      if (!built) return 'p' + idOf(v) + '.' + versionOf(v);
      if (built.key === null) built.key = 'p[' + built.steps.join(';') + ']';
      return built.key;
    }
    if (v instanceof HTMLCanvasElement) {
      var type = contextTypes.get(v);
      if (type !== undefined && type !== '2d') return null;
      return 'c' + idOf(v) + '.' + versionOf(v);  // a new size counts as a change too
    }
    if (v instanceof CanvasGradient) return 'g' + idOf(v) + '.' + versionOf(v);
    if (v instanceof CanvasPattern) {
      var pattern = patternKeys.get(v);
      return pattern ? 'P' + idOf(v) + pattern : null;
    }
    if (typeof DOMMatrixReadOnly === 'function' && v instanceof DOMMatrixReadOnly) return matrixKey(v);
    if (typeof ImageBitmap === 'function' && v instanceof ImageBitmap) return 'b' + idOf(v) + '.' + v.width;
    if (Object.getPrototypeOf(v) === Object.prototype) {
      try {
        var text = JSON.stringify(v);
        return 'o' + text.length + ':' + text;
      } catch (e) {
        return null;
      }
    }
    return null;
  }

  // Paths: how each was built, while that is short; longer ones count by identity and version.
  var RealPath2D = window.Path2D;
  function described(path, step) {
    var built = pathSteps.get(path);
    changed(path);
    if (!built) return;
    if (step === null || built.steps.length >= kMaxPathSteps || step.length > kMaxPathKey) {
      pathSteps.delete(path);
      return;
    }
    built.steps.push(step);
    built.key = null;
  }
  function builtFrom(steps) { return { steps: steps, key: null }; }
  var Path = function Path2D(source) {
    if (!new.target) throw new TypeError("Failed to construct 'Path2D': Please use the 'new' operator.");
    var path = Reflect.construct(RealPath2D, arguments, new.target);
    if (arguments.length === 0 || source === undefined) pathSteps.set(path, builtFrom([]));
    else if (source instanceof RealPath2D && pathSteps.has(source))
      pathSteps.set(path, builtFrom(pathSteps.get(source).steps.slice()));
    else if (typeof source === 'string' && source.length < kMaxPathKey) pathSteps.set(path, builtFrom(['S' + source]));
    return path;
  };
  Path.prototype = RealPath2D.prototype;
  Object.setPrototypeOf(Path, RealPath2D);
  Object.getOwnPropertyNames(RealPath2D.prototype).forEach(function (name) {
    var descriptor = Object.getOwnPropertyDescriptor(RealPath2D.prototype, name);
    if (name === 'constructor' || typeof descriptor.value !== 'function') return;
    var method = descriptor.value;
    RealPath2D.prototype[name] = function () {
      var parts = [name];
      for (var i = 0; i < arguments.length; ++i) {
        var part = key(arguments[i]);
        if (part === null) { parts = null; break; }
        parts.push(part);
      }
      var result = method.apply(this, arguments);
      described(this, parts && parts.join(','));
      return result;
    };
  });
  window.Path2D = Path;

  var addColorStop = CanvasGradient.prototype.addColorStop;
  CanvasGradient.prototype.addColorStop = function () {
    changed(this);
    return addColorStop.apply(this, arguments);
  };
  var setPatternTransform = CanvasPattern.prototype.setTransform;
  CanvasPattern.prototype.setTransform = function (m) {
    var pattern = patternKeys.get(this);
    if (pattern) patternKeys.set(this, pattern.replace(/\|.*$/, '') + '|' + matrixKey(m));
    return setPatternTransform.apply(this, arguments);
  };
  // Patterns copy their source when made, so a canvas counts as it was then.
  function madePattern(pattern, source) {
    var sourceKey = source instanceof HTMLCanvasElement ? key(source) :
        (typeof ImageBitmap === 'function' && source instanceof ImageBitmap) ? key(source) : null;
    if (pattern) patternKeys.set(pattern, sourceKey === null ? null : ':' + sourceKey);
    return pattern;
  }

  var svgUnknown = false;
  ['setAttribute', 'setAttributeNS', 'removeAttribute'].forEach(function (name) {
    var method = Element.prototype[name];
    Element.prototype[name] = function () {
      var result = method.apply(this, arguments);
      if (this instanceof SVGElement) {
        if (!this.closest('filter')) return result;
        var entry = idOf(this) + ':' + String(arguments[name === 'setAttributeNS' ? 1 : 0]);
        var value = name === 'removeAttribute' ? '' : String(arguments[arguments.length - 1]);
        svgValues.set(entry, value);
        if (svgValues.size > 64) { svgValues.clear(); svgUnknown = true; }
        svgChanged('svg,' + entry + ',' + key(value));
      }
      return result;
    };
  });

  var readers = { getImageData: 1, measureText: 1, isPointInPath: 1, isPointInStroke: 1,
    getTransform: 1, getLineDash: 1, getContextAttributes: 1, createImageData: 1,
    createLinearGradient: 1, createRadialGradient: 1, createConicGradient: 1, createPattern: 1,
    isContextLost: 1, canvas: 1, constructor: 1 };
  var drawing = { fill: 1, stroke: 1, fillRect: 1, strokeRect: 1, clearRect: 1, drawImage: 1,
    putImageData: 1, fillText: 1, strokeText: 1, drawFocusIfNeeded: 1, reset: 1 };
  // Text looks different once its font has loaded, with the same calls.
  var uncomparable = { fillText: 1, strokeText: 1 };
  var stateNames = ['globalAlpha', 'globalCompositeOperation', 'fillStyle', 'strokeStyle',
    'lineWidth', 'lineCap', 'lineJoin', 'miterLimit', 'lineDashOffset', 'shadowOffsetX',
    'shadowOffsetY', 'shadowBlur', 'shadowColor', 'font', 'textAlign', 'textBaseline', 'direction',
    'imageSmoothingEnabled', 'imageSmoothingQuality', 'filter', 'fontKerning', 'letterSpacing',
    'wordSpacing'].filter(function (name) { return original[name] && original[name].get; });

  // Other canvases the player draws on (its bitmaps): each change makes them count as new.
  Object.keys(original).forEach(function (name) {
    var descriptor = original[name];
    if (readers[name]) return;
    if (typeof descriptor.value === 'function') {
      Object.defineProperty(Context, name, { configurable: true, writable: true,
        value: function () { changed(this.canvas); return descriptor.value.apply(this, arguments); } });
    } else if (descriptor.set) {
      Object.defineProperty(Context, name, { configurable: true, enumerable: descriptor.enumerable,
        get: descriptor.get, set: function (v) { changed(this.canvas); descriptor.set.call(this, v); } });
    }
  });
  Context.createPattern = function (source) {
    return madePattern(invoke('createPattern', this, arguments), source);
  };
  ['width', 'height'].forEach(function (name) {
    var descriptor = Object.getOwnPropertyDescriptor(CanvasElement, name);
    Object.defineProperty(CanvasElement, name, { configurable: true, enumerable: descriptor.enumerable,
      get: descriptor.get,
      set: function (v) {
        changed(this);
        var player = players.get(this);
        if (player) {
          player.resized = true;
          // A new size empties the canvas and its drawing state, clips included.
          if (player.direct) {
            player.depth = 0;
            player.clippedAtRoot = false;
          }
        }
        descriptor.set.call(this, v);
      } });
  });

  var players = new WeakMap();   // shown canvas -> the player's drawing on it
  var active = [];               // the players' drawings, of canvases still in a document
  function svgChanged(step) {
    active = active.filter(function (p) { return p.shown.isConnected || !p.shownOnce; });
    active.forEach(function (p) {
      if (!p.frame) begin(p);
      p.frame.push(step);
    });
  }

  function stateKey(p) {
    var context = p.target, parts = [];
    stateNames.forEach(function (name) {
      var value = original[name].get.call(context);
      parts.push(key(value));
    });
    parts.push(matrixKey(invoke('getTransform', context, [])));
    parts.push(invoke('getLineDash', context, []).join(','));
    svgValues.forEach(function (value, entry) { parts.push(entry + '=' + key(value)); });
    return parts.join('|');
  }

  // Drawing moves between the two canvases only between frames and outside any clip.
  function moveState(from, to) {
    stateNames.forEach(function (name) { original[name].set.call(to, original[name].get.call(from)); });
    invoke('setTransform', to, [invoke('getTransform', from, [])]);
    invoke('setLineDash', to, [invoke('getLineDash', from, [])]);
  }

  function begin(p) {
    var shown = p.shown, own = p.canvas;
    if (own.width !== shown.width || own.height !== shown.height) {
      var ownState = p.target === p.context;
      own.width = shown.width;
      own.height = shown.height;
      if (ownState) {
        p.depth = 0;
        p.clippedAtRoot = false;
      }
    }
    if (p.switchTo && p.depth === 0 && !p.clippedAtRoot) {
      moveState(p.target, p.switchTo);
      p.target = p.switchTo;
      p.direct = p.target === p.shownContext;
      p.switchTo = null;
    }
    p.frame = [stateKey(p)];
    p.comparable = p.depth === 0 && !p.clippedAtRoot && !svgUnknown;
    p.covered = null;
    queueMicrotask(function () { present(p); });
  }

  function covers(p, name, args) {
    if (name !== 'clearRect' &&
        !(name === 'fillRect' && original.globalCompositeOperation.get.call(p.target) === 'copy'))
      return false;
    if (!invoke('getTransform', p.target, []).isIdentity) return false;
    var x = args[0], y = args[1], w = args[2], h = args[3];
    return x <= 0 && y <= 0 && x + w >= p.shown.width && y + h >= p.shown.height;
  }

  function record(p, name, args) {
    if (!p.frame) begin(p);
    if (uncomparable[name]) p.comparable = false;
    var parts = [name];
    for (var i = 0; i < args.length; ++i) {
      var part = key(args[i]);
      if (part === null) { p.comparable = false; break; }
      parts.push(part);
    }
    p.frame.push(parts.join(','));
    if (drawing[name] && p.covered === null) p.covered = covers(p, name, args);
    if (name === 'save') ++p.depth;
    else if (name === 'restore') { if (p.depth > 0) --p.depth; }
    else if (name === 'clip' && p.depth === 0) p.clippedAtRoot = true;
    else if (name === 'reset') { p.depth = 0; p.clippedAtRoot = false; }
  }

  function sameFrame(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function present(p) {
    var frame = p.frame;
    p.frame = null;
    if (!frame) return;
    var comparable = p.comparable && p.covered === true;
    var same = comparable && !p.resized && sameFrame(frame, p.shownFrame);
    p.shownOnce = p.shownOnce || p.shown.isConnected;
    if (p.direct) {
      // Drawn on the shown canvas already; once the scene stands still, frames are drawn aside.
      p.resized = false;
      p.shownFrame = comparable ? frame : null;
      if (same) p.switchTo = p.context;
      return;
    }
    if (same) {
      p.changedRun = 0;
      return;
    }
    p.resized = false;
    p.shownFrame = comparable ? frame : null;
    var shownContext = p.shownContext;
    invoke('save', shownContext, []);
    invoke('resetTransform', shownContext, []);
    original.globalAlpha.set.call(shownContext, 1);
    original.globalCompositeOperation.set.call(shownContext, 'copy');
    if (original.filter) original.filter.set.call(shownContext, 'none');
    original.shadowColor.set.call(shownContext, 'transparent');
    // A canvas without pixels cannot be drawn from; the shown one is empty then too.
    if (p.canvas.width > 0 && p.canvas.height > 0) invoke('drawImage', shownContext, [p.canvas, 0, 0]);
    invoke('restore', shownContext, []);
    // A scene that keeps moving is drawn on the shown canvas straight away, without the copy.
    if (++p.changedRun >= kMovingFrames) {
      p.switchTo = shownContext;
      p.changedRun = 0;
    }
  }

  function playerContext(shown, type, options) {
    var shownContext = realGetContext.call(shown, type, options);
    if (!shownContext) return shownContext;
    var own = document.createElement('canvas');
    own.setAttribute('aria-hidden', 'true');
    own.width = shown.width;
    own.height = shown.height;
    shown.appendChild(own);
    var context = realGetContext.call(own, type, options);
    var p = { shown: shown, canvas: own, context: context, shownContext: shownContext,
      target: context, direct: false, switchTo: null, changedRun: 0, frame: null,
      shownFrame: null, depth: 0, clippedAtRoot: false, covered: null, comparable: true,
      resized: true };
    // Everything goes to the canvas drawn on now; what changes pixels is recorded on the way.
    Object.keys(original).forEach(function (name) {
      var descriptor = original[name];
      if (name === 'constructor' || name === 'canvas') return;
      if (typeof descriptor.value === 'function') {
        var method = descriptor.value, records = !readers[name];
        Object.defineProperty(context, name, { configurable: true, writable: true,
          value: function () {
            if (records) record(p, name, arguments);
            return method.apply(p.target, arguments);
          } });
      } else if (descriptor.get) {
        Object.defineProperty(context, name, { configurable: true,
          get: function () { return descriptor.get.call(p.target); },
          set: descriptor.set && function (v) { record(p, '=' + name, [v]); descriptor.set.call(p.target, v); } });
      }
    });
    Object.defineProperty(context, 'createPattern', { configurable: true, writable: true,
      value: function (source) { return madePattern(invoke('createPattern', p.target, arguments), source); } });
    Object.defineProperty(context, 'canvas', { configurable: true, get: function () { return shown; } });
    players.set(shown, p);
    contextTypes.set(shown, '2d');
    contextTypes.set(own, '2d');
    active.push(p);
    return context;
  }

  var realGetContext = CanvasElement.getContext;
  CanvasElement.getContext = function (type, options) {
    var p = players.get(this);
    if (p && type === '2d') return p.context;
    if (type === '2d' && arguments.length > 1 && !contextTypes.has(this) && fromPlayer())
      return playerContext(this, type, options);
    var context = realGetContext.apply(this, arguments);
    if (context && !contextTypes.has(this)) contextTypes.set(this, String(type));
    return context;
  };
  // A canvas drawn on from elsewhere (a worker) changes without a call seen here.
  var transferControl = CanvasElement.transferControlToOffscreen;
  if (transferControl) {
    CanvasElement.transferControlToOffscreen = function () {
      contextTypes.set(this, 'offscreen');
      return transferControl.apply(this, arguments);
    };
  }
})
)JS");
}

}  // namespace heronfarm
