// Seasonal decoration: a garland over the page and hats on the home links, 27 November to 7 January.
(function () {
  'use strict';
  var NS = 'http://www.w3.org/2000/svg';
  var COLOURS = ['#e23b3b', '#f2c14e', '#2fa84f', '#2a7de1', '#c25bd6', '#ff8a2a'];

  /** month × 100 + day inside 1127..1231 or 101..107 (the season wraps the year end). */
  function season(date) {
    var md = (date.getMonth() + 1) * 100 + date.getDate();
    return md >= 1127 || md <= 107;
  }
  function active(date, search) {
    var q = null;
    try {
      q = new URLSearchParams(search).get('xmas');
    } catch (e) {
      /* no query support */
    }
    if (q === '1') return true;
    if (q === '0') return false;
    return season(date);
  }

  /** The garland for a content width W (px): one SVG path per segment, bulbs along them, hooks. */
  function geometry(W) {
    var n = Math.max(2, Math.round(W / 240));
    var seg = W / n;
    var top = 5;
    var narrow = W < 560;
    var sag = narrow ? 13 : 26;
    var height = top + sag + (narrow ? 24 : 30);
    var cy = top + 2 * sag;
    var k = Math.max(3, Math.round(seg / 52));
    var segs = [],
      bulbs = [],
      hooks = [],
      c = 0;
    for (var i = 0; i < n; i++) {
      var x0 = i * seg,
        x1 = x0 + seg,
        cx = x0 + seg / 2;
      segs.push({ x0: x0, x1: x1, cx: cx, cy: cy, y: top });
      for (var j = 1; j <= k; j++) {
        var t = j / (k + 1),
          u = 1 - t;
        bulbs.push({
          x: u * u * x0 + 2 * u * t * cx + t * t * x1,
          y: u * u * top + 2 * u * t * cy + t * t * top,
          rot: (t - 0.5) * -30,
          colour: COLOURS[c++ % COLOURS.length],
        });
      }
    }
    for (var h = 0; h <= n; h++) hooks.push({ x: h * seg, y: top });
    return { W: W, n: n, seg: seg, top: top, sag: sag, height: height, k: k, segs: segs, bulbs: bulbs, hooks: hooks };
  }

  function el(name, attrs) {
    var e = document.createElementNS(NS, name);
    for (var a in attrs) e.setAttribute(a, attrs[a]);
    return e;
  }

  function contentWidth(main) {
    var cs = getComputedStyle(main);
    return main.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
  }

  function draw() {
    var main = document.querySelector('main');
    if (!main) return;
    var W = contentWidth(main);
    var old = main.querySelector(':scope > .x-garland');
    if (!(W > 0)) return;
    var g = geometry(W);
    var box = document.createElement('div');
    box.className = 'x-garland';
    box.setAttribute('aria-hidden', 'true');
    var svg = el('svg', { width: W, height: g.height, viewBox: '0 0 ' + W + ' ' + g.height });
    g.segs.forEach(function (s) {
      svg.appendChild(
        el('path', { class: 'x-wire', d: 'M' + s.x0 + ' ' + s.y + 'Q' + s.cx + ' ' + s.cy + ' ' + s.x1 + ' ' + s.y }),
      );
    });
    g.bulbs.forEach(function (b) {
      var gr = el('g', {
        class: 'x-bulb',
        transform: 'translate(' + b.x.toFixed(2) + ' ' + b.y.toFixed(2) + ') rotate(' + b.rot.toFixed(2) + ')',
      });
      gr.appendChild(el('rect', { x: -2.5, y: 0, width: 5, height: 4, rx: 1, class: 'x-cap' }));
      gr.appendChild(el('ellipse', { cx: 0, cy: 10, rx: 5, ry: 7, fill: b.colour }));
      svg.appendChild(gr);
    });
    g.hooks.forEach(function (h) {
      svg.appendChild(el('circle', { class: 'x-hook', cx: h.x, cy: h.y, r: 3 }));
    });
    box.appendChild(svg);
    if (old) old.replaceWith(box);
    else main.insertBefore(box, main.firstChild);
  }

  function hats() {
    var links = document.querySelectorAll('a.orlalink');
    for (var i = 0; i < links.length; i++) {
      if (links[i].querySelector('.x-hat')) continue;
      var hat = document.createElement('span');
      hat.className = 'x-hat';
      hat.setAttribute('aria-hidden', 'true');
      hat.innerHTML =
        '<svg viewBox="0 0 34 34"><path d="M4 27C9 17 15 8 26 5c-2 6-1 13 3 20Z" fill="#d62f2f"/><circle cx="27" cy="5" r="3.6" fill="#fff" stroke="#b9bfcc" stroke-width="1"/><rect x="2" y="24" width="29" height="7" rx="3.5" fill="#fff" stroke="#b9bfcc" stroke-width="1"/></svg>';
      links[i].appendChild(hat);
    }
  }

  window.KxXmas = { season: season, active: active, geometry: geometry };
  if (!active(new Date(), location.search)) return;

  document.documentElement.classList.add('xmas');
  hats();
  draw();
  var timer = 0,
    lastW = 0;
  addEventListener('resize', function () {
    clearTimeout(timer);
    timer = setTimeout(draw, 150);
  });
  // Drawn again when the main element comes back from being hidden (its width was 0 meanwhile).
  var main = document.querySelector('main');
  if (main && 'ResizeObserver' in window) {
    new ResizeObserver(function () {
      var w = main.clientWidth;
      if (w > 0 && lastW === 0) draw();
      lastW = w;
    }).observe(main);
  }
})();
