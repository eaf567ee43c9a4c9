// The laboratory's assistant tools and document part, for the desktop shell only. They register with
// KxDesktop (defined by the bridge script only inside the shell); on the web this script does nothing.
(function () {
  'use strict';
  if (!window.KxDesktop) return;
  var K = window.KxDesktop;
  var APP = K.app || {};

  // --- documents ---------------------------------------------------------------------------------
  // A document is the shown bench's snapshot with the product's slug in front; opening one takes the
  // road of a share link, so that a document and a link open exactly alike.

  var LABEL = {};
  (window.VIEWS || []).forEach(function (v) {
    LABEL[v[0]] = v[1];
  });

  var has = function (o, k) {
    return !!o && Object.prototype.hasOwnProperty.call(o, k);
  };

  K.file({
    save: function () {
      var b = window.Nav && window.Nav.v;
      // Only a state that Share can check on the way back in is written out.
      if (has(window.Bench && window.Bench.GS, b) && !has(window.Share.FORMS, b)) {
        K.message('Αυτός ο πάγκος δεν αποθηκεύεται ακόμα σε αρχείο.');
        return null;
      }
      var s = has(window.Bench && window.Bench.GS, b) ? window.Bench.get(b) : null;
      if (s == null) {
        K.message('Δεν υπάρχει κάτι για αποθήκευση σε αυτόν τον πάγκο.');
        return null;
      }
      return {
        name: (APP.title || 'Vintrelle') + ' ' + (LABEL[b] || b),
        data: { app: APP.slug, v: 1, l: window.Level.id, b: b, s: s },
      };
    },
    open: function (data) {
      var snap = window.Share.doc(data, APP.slug);
      return window.Share.pack(snap).then(function (text) {
        return window.Route.go(text);
      });
    },
  });

  // --- PDF ---------------------------------------------------------------------------------------
  // The print view: the shown bench under a heading that says what it is, without the page's
  // controls.

  var PRINT_CSS = [
    '#kxPdfHead,img.kx-pdf-still{display:none}',
    '@media print{',
    'html.kx-pdf,html.kx-pdf body{background:#fff!important;overflow:visible!important;height:auto!important}',
    'html.kx-pdf body>main#main{display:block!important}',
    'html.kx-pdf body>:not(main){display:none!important}',
    'html.kx-pdf #printView{display:none!important}',
    'html.kx-pdf main>header.hd,html.kx-pdf .navrow,html.kx-pdf main>.gr,html.kx-pdf .lab-tabs,html.kx-pdf .lab-items,html.kx-pdf .lab-maker,html.kx-pdf .lab-sel,html.kx-pdf .lab-amts,html.kx-pdf main select,html.kx-pdf #nav,html.kx-pdf #ws,html.kx-pdf .shelf,' +
      'html.kx-pdf main button,html.kx-pdf main input,html.kx-pdf .opts,html.kx-pdf .kbar,html.kx-pdf main footer,' +
      'html.kx-pdf .x-garland,html.kx-pdf #shr,html.kx-pdf #shM{display:none!important}',
    'html.kx-pdf #kxPdfHead{display:block!important;border-bottom:1.5pt solid #000;padding-bottom:4pt;margin-bottom:10pt}',
    'html.kx-pdf #kxPdfHead h1{font:800 18pt/1.2 "Commissioner",sans-serif;margin:0}',
    'html.kx-pdf #kxPdfHead p{font-size:9.5pt;color:#444;margin:0}',
    'html.kx-pdf .card{break-inside:avoid;box-shadow:none!important}',
    'html.kx-pdf canvas.kx-pdf-live{display:none!important}',
    'html.kx-pdf img.kx-pdf-still{display:block!important}',
    'html.kx-pdf *{-webkit-print-color-adjust:exact;print-color-adjust:exact}',
    '@page{margin:14mm 12mm}',
    '}',
  ].join('\n');

  function esc(t) {
    return String(t).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  }

  function pressedLabel(groupId) {
    var group = document.getElementById(groupId);
    var on = group && group.querySelector('[aria-pressed="true"]');
    if (!on) return '';
    return (on.getAttribute('aria-label') || on.textContent || '').trim();
  }

  function shownBench() {
    var main = document.querySelector('main');
    if (!main) return null;
    var views = main.querySelectorAll('[id^="v-"]');
    for (var i = 0; i < views.length; i++) if (!views[i].hidden) return views[i];
    return null;
  }

  // The web view prints a drawn canvas as a black box: each one is printed as a picture of itself.
  function stillCanvases(view) {
    var made = [];
    view.querySelectorAll('canvas').forEach(function (c) {
      var box = c.getBoundingClientRect();
      if (!box.width || !box.height) return;
      var img = document.createElement('img');
      try {
        img.src = c.toDataURL('image/png');
      } catch (e) {
        return;
      }
      // The canvas's own classes give the picture the canvas's place in the layout.
      img.className = c.className + ' kx-pdf-still';
      img.alt = '';
      img.style.objectFit = 'contain';
      c.parentNode.insertBefore(img, c);
      c.classList.add('kx-pdf-live');
      made.push([img, c]);
    });
    return function () {
      made.forEach(function (m) {
        m[0].remove();
        m[1].classList.remove('kx-pdf-live');
      });
    };
  }

  function printStyle() {
    if (document.getElementById('kxPdfCss')) return;
    var st = document.createElement('style');
    st.id = 'kxPdfCss';
    st.textContent = PRINT_CSS;
    document.head.appendChild(st);
  }

  K.pdf({
    print: function () {
      var view = shownBench();
      if (!view) return 'Δεν φαίνεται κάποιος πάγκος για PDF.';
      printStyle();
      var restoreCanvases = stillCanvases(view);
      var bench = pressedLabel('nav') || 'Ποτήρι';
      var grade = pressedLabel('grd');
      var date = new Date().toLocaleDateString('el-GR', { dateStyle: 'short' });
      var site = String(APP.site || '').replace(/^[a-z][a-z0-9+.-]*:\/\//i, '');
      var main = document.querySelector('main');
      var head = document.createElement('header');
      head.id = 'kxPdfHead';
      head.innerHTML =
        '<h1>' +
        esc('Vintrelle · ' + bench) +
        '</h1><p>' +
        esc((grade ? grade + ' · ' : '') + date + ' · ' + site) +
        '</p>';
      main.insertBefore(head, main.firstChild);
      var root = document.documentElement;
      var title = document.title;
      root.classList.add('kx-pdf');
      document.title = 'Vintrelle, ' + bench;
      addEventListener(
        'afterprint',
        function () {
          head.remove();
          restoreCanvases();
          root.classList.remove('kx-pdf');
          document.title = title;
        },
        { once: true },
      );
      window.print();
    },
  });
})();
