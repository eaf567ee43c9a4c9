// Desktop bridge: inside the shell, what a browser tab would do by itself (dialogs, downloads, printing,
// new windows, service worker, sharing) becomes a call of the shell's commands. On the web it does nothing.
(function () {
  'use strict';
  var SCHEME = 'vintrelle:';
  var PAGE_HOST = 'vintrelle.localhost';
  var inShell = location.protocol === SCHEME || location.hostname === PAGE_HOST || !!window.__KX_IPC__;
  if (!inShell) return;

  var APP = window.__KX_APP__ || {};
  var SITE = APP.site || '';
  var EXT = (APP.file && APP.file.ext) || '';
  // The application's own addresses: the page scheme's localhost, or http(s) on the page host, ending
  // there (vintrelle.localhost.example.org is somebody else's host).
  var LOCAL = /(?:vintrelle:\/\/localhost|https?:\/\/vintrelle\.localhost(?::\d+)?)(?![\w.:-])\/?/g;

  document.documentElement.classList.add('desktop-app');

  function invoke(command, args, options) {
    var ipc = window.__KX_IPC__;
    if (!ipc || typeof ipc.invoke !== 'function') return Promise.reject(new Error('no shell channel'));
    try {
      return Promise.resolve(ipc.invoke(command, args, options));
    } catch (e) {
      return Promise.reject(e);
    }
  }

  function toSite(text) {
    if (!SITE || typeof text !== 'string') return text;
    return text.replace(LOCAL, SITE + '/');
  }

  function errText(e) {
    return (e && e.message) || String(e);
  }

  var CSS = [
    '.kxd-wrap{position:fixed;inset:0;z-index:2147483000;display:grid;place-items:center;background:rgba(10,14,24,.45);font:15px/1.5 system-ui,sans-serif}',
    '.kxd{background:#fff;color:#141826;border-radius:14px;box-shadow:0 18px 50px rgba(0,0,0,.3);padding:20px 22px;width:min(560px,calc(100vw - 32px));max-height:calc(100vh - 40px);overflow:auto;box-sizing:border-box}',
    '.kxd h3{font-size:18px;margin:0 0 10px}',
    '.kxd p{white-space:pre-wrap;margin:0 0 12px}',
    '.kxd-row{display:flex;flex-wrap:wrap;justify-content:flex-end;gap:8px;margin-top:12px}',
    '.kxd button{font:inherit;padding:8px 14px;border-radius:9px;border:1px solid #c9cfdc;background:#f4f6fa;color:inherit;cursor:pointer}',
    '.kxd button.kxd-ok{background:#2f6fde;border-color:#2f6fde;color:#fff}',
    '.kxd input[type=text],.kxd input:not([type]),.kxd textarea{width:100%;box-sizing:border-box;font:13px/1.4 ui-monospace,monospace;padding:8px;border:1px solid #c9cfdc;border-radius:8px;background:#f8f9fc;color:inherit}',
    '.kxd textarea{resize:vertical;min-height:64px}',
    '.kxd-sw{display:flex;gap:10px;align-items:center;font-weight:600}',
    '.kxd-st{font-size:13px;color:#4a5570}',
    '.kxd-st.bad{color:#b3261e}',
    '.kxd h4{font-size:14px}',
    '.kxd small{color:#4a5570}',
    '.kxd-copy{display:flex;gap:8px}',
    '.kxd-copy>:first-child{flex:1}',
    '@media (prefers-color-scheme:dark){.kxd{background:#1d2230;color:#e8ecf4}.kxd button{background:#2a3142;border-color:#3a4256}.kxd input[type=text],.kxd input:not([type]),.kxd textarea{background:#151925;border-color:#3a4256}.kxd small,.kxd-st{color:#a9b3c8}}',
  ].join('\n');

  function box(build) {
    if (!document.getElementById('kxd-css')) {
      var st = document.createElement('style');
      st.id = 'kxd-css';
      st.textContent = CSS;
      (document.head || document.documentElement).appendChild(st);
    }
    var wrap = document.createElement('div');
    wrap.className = 'kxd-wrap';
    var inner = document.createElement('div');
    inner.className = 'kxd';
    inner.setAttribute('role', 'dialog');
    inner.setAttribute('aria-modal', 'true');
    wrap.appendChild(inner);
    function onKey(e) {
      if (e.key === 'Escape') {
        e.preventDefault();
        close();
      }
    }
    function close() {
      wrap.remove();
      document.removeEventListener('keydown', onKey, true);
    }
    build(inner, close);
    (document.body || document.documentElement).appendChild(wrap);
    document.addEventListener('keydown', onKey, true);
    return close;
  }

  function message(text, value) {
    var field = null;
    box(function (inner, close) {
      var p = document.createElement('p');
      p.textContent = text == null ? '' : String(text);
      inner.appendChild(p);
      if (value !== undefined) {
        field = document.createElement('input');
        field.type = 'text';
        field.readOnly = true;
        field.value = toSite(value == null ? '' : String(value));
        inner.appendChild(field);
      }
      var row = document.createElement('div');
      row.className = 'kxd-row';
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.className = 'kxd-ok';
      ok.textContent = 'OK';
      ok.addEventListener('click', close);
      row.appendChild(ok);
      inner.appendChild(row);
      setTimeout(function () {
        if (field) {
          field.focus();
          field.select();
        } else ok.focus();
      }, 0);
    });
  }

  // 1. Dialogs that would block the page become the page's own boxes.
  try {
    window.alert = function (text) {
      message(text);
    };
    window.prompt = function (text, value) {
      message(text, value == null ? '' : value);
      return null;
    };
  } catch (e) {
    /* keep the browser's */
  }

  // 2. Every file already comes from the executable: no offline cache.
  try {
    var SWC = window.ServiceWorkerContainer;
    if (SWC && SWC.prototype.register) {
      SWC.prototype.register = function () {
        return new Promise(function () {});
      };
    }
    if (navigator.serviceWorker && navigator.serviceWorker.getRegistrations) {
      navigator.serviceWorker.getRegistrations().then(
        function (all) {
          all.forEach(function (r) {
            r.unregister().catch(function () {});
          });
        },
        function () {},
      );
    }
  } catch (e) {
    /* no service workers here */
  }

  // 3. Copied addresses point at the public site; no share sheet, so the page copies links instead.
  try {
    var CB = window.Clipboard;
    if (CB && CB.prototype.writeText) {
      var writeText = CB.prototype.writeText;
      CB.prototype.writeText = function (t) {
        return writeText.call(this, toSite(t));
      };
    }
  } catch (e) {
    /* no clipboard */
  }
  try {
    delete Navigator.prototype.share;
    Object.defineProperty(Navigator.prototype, 'share', { value: undefined, configurable: true, writable: true });
  } catch (e) {
    /* no share sheet */
  }

  // 4. Downloads go to the save dialog. Blobs are remembered so that a download of a revoked URL still works.
  var blobs = new Map();
  var REVOKE_LATER = 60000; // ms: a page may revoke right after click()
  try {
    var create = URL.createObjectURL;
    var revoke = URL.revokeObjectURL;
    URL.createObjectURL = function (obj) {
      var url = create.call(URL, obj);
      if (obj instanceof Blob) blobs.set(url, obj);
      return url;
    };
    URL.revokeObjectURL = function (url) {
      revoke.call(URL, url);
      setTimeout(function () {
        blobs.delete(url);
      }, REVOKE_LATER);
    };
  } catch (e) {
    /* no object URLs */
  }

  function fileName(name) {
    if (EXT && /\.json$/i.test(name)) return name.replace(/(?:\.\p{L}+)?\.json$/iu, '.' + EXT);
    return name;
  }

  function save(href, name) {
    var fname = fileName(name || '') || APP.slug || 'file';
    var blob = blobs.get(href);
    var bytes = blob
      ? blob.arrayBuffer()
      : fetch(href).then(function (r) {
          return r.arrayBuffer();
        });
    return bytes
      .then(function (buf) {
        return invoke('save_file', new Uint8Array(buf), { headers: { 'X-File-Name': encodeURIComponent(fname) } });
      })
      .catch(function (e) {
        message('Η αποθήκευση δεν έγινε: ' + errText(e));
      });
  }

  // 5. Links that would open a tab open a window of the shell or the system browser.
  function openPage(href) {
    var url;
    try {
      url = new URL(href, location.href).href;
    } catch (e) {
      return;
    }
    invoke('open_page', { url: url }).catch(function () {});
  }

  function route(a) {
    var href = a.getAttribute('href');
    if (href == null) return false;
    if (a.hasAttribute('download') && /^(blob|data):/i.test(a.href)) {
      save(a.href, a.getAttribute('download'));
      return true;
    }
    if (a.target === '_blank') {
      openPage(a.href);
      return true;
    }
    return false;
  }

  try {
    var click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!route(this)) click.call(this);
    };
  } catch (e) {
    /* keep the browser's */
  }
  document.addEventListener(
    'click',
    function (e) {
      if (e.defaultPrevented) return;
      var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;
      if (a && route(a)) e.preventDefault();
    },
    true,
  );
  try {
    window.open = function (url) {
      if (url) openPage(String(url));
      return null;
    };
  } catch (e) {
    /* keep the browser's */
  }

  // Documents: the laboratory's handler (KxDesktop.file) reads and writes them; the shell shows the
  // dialogs and touches the files.
  var fileDef = null;

  function readFile(name, text) {
    if (!fileDef || typeof fileDef.open !== 'function') {
      message('Η εφαρμογή δεν ανοίγει ακόμα αρχεία.');
      return;
    }
    var data;
    try {
      data = JSON.parse(text);
    } catch (e) {
      message('Το «' + name + '» δεν διαβάζεται: δεν είναι αρχείο .' + EXT + '.');
      return;
    }
    var def = fileDef;
    Promise.resolve()
      .then(function () {
        return def.open(data, name);
      })
      .catch(function (e) {
        message('Το «' + name + '» δεν άνοιξε: ' + (e && e.message !== undefined ? e.message : e));
      });
  }

  function openFile() {
    if (!EXT) return;
    invoke('open_file', { extensions: [EXT] }).then(
      function (picked) {
        if (picked) readFile(picked[0], picked[1]);
      },
      function (e) {
        message('Το άνοιγμα δεν έγινε: ' + errText(e));
      },
    );
  }

  // What a file name may not hold, turned into look-alikes or blanks; at most 80 characters.
  function cleanFileName(name) {
    var s = String(name)
      .replace(/<=/g, '≤')
      .replace(/>=/g, '≥')
      .replace(/</g, '＜')
      .replace(/>/g, '＞')
      .replace(/\//g, '∕')
      .replace(/\*/g, '·')
      .replace(/:/g, '')
      .replace(/[\\?"|#\n]/g, ' ')
      .replace(/\s+/g, ' ')
      .trim();
    s = Array.from(s).slice(0, 80).join('');
    return s || 'arxeio';
  }

  function saveFile() {
    if (!fileDef || typeof fileDef.save !== 'function') {
      message('Η εφαρμογή δεν αποθηκεύει ακόμα αρχεία.');
      return Promise.resolve();
    }
    var def = fileDef;
    return Promise.resolve()
      .then(function () {
        return def.save();
      })
      .then(function (r) {
        if (!r) return;
        var name = cleanFileName(r.name || APP.title || 'arxeio');
        var bytes = new TextEncoder().encode(JSON.stringify(r.data, null, 1));
        return invoke('save_file', bytes, { headers: { 'X-File-Name': encodeURIComponent(name + '.' + EXT) } });
      })
      .catch(function (e) {
        message('Η αποθήκευση δεν έγινε: ' + errText(e));
      });
  }

  function openWaiting() {
    if (!fileDef) return Promise.resolve();
    return invoke('opened_files', {}).then(
      function (list) {
        (list || []).forEach(function (entry) {
          if (entry[2]) message('Το «' + entry[0] + '» δεν διαβάστηκε: ' + entry[2]);
          else readFile(entry[0], entry[1]);
        });
      },
      function () {},
    );
  }

  // The page's own file inputs for JSON open documents through the shell's dialog.
  document.addEventListener(
    'click',
    function (e) {
      var input = e.target;
      if (!EXT || !(input instanceof HTMLInputElement) || input.type !== 'file') return;
      if (!/json/i.test(input.accept || '')) return;
      e.preventDefault();
      e.stopPropagation();
      invoke('open_file', { extensions: [EXT] }).then(
        function (picked) {
          if (!picked) return;
          var dt = new DataTransfer();
          dt.items.add(new File([picked[1]], picked[0], { type: 'application/json' }));
          input.files = dt.files;
          input.dispatchEvent(new Event('change', { bubbles: true }));
        },
        function (err) {
          message('Το άνοιγμα δεν έγινε: ' + errText(err));
        },
      );
    },
    true,
  );

  // PDF: the laboratory's print handler (KxDesktop.pdf) prepares its print view and calls
  // window.print, which hands a pending request to the shell instead of the printer.
  var pdfDef = null;
  var pendingPdf = null;
  var PDF_WAIT = 15000; // ms for the page to call window.print once asked to

  function pdfName() {
    var s = String(document.title || APP.title || 'PDF')
      .replace(/<=/g, '≤')
      .replace(/>=/g, '≥')
      .replace(/[\\/:*?"<>|#\n]/g, ' ')
      .replace(/\s+/g, ' ')
      .trim();
    return Array.from(s).slice(0, 80).join('');
  }

  function dropPdf(req) {
    if (pendingPdf !== req) return false;
    pendingPdf = null;
    clearTimeout(req.timer);
    return true;
  }

  function makePdf(args) {
    if (!pdfDef || typeof pdfDef.print !== 'function')
      return Promise.reject(new Error('Η εφαρμογή δεν βγάζει ακόμα PDF.'));
    if (pendingPdf) return Promise.reject(new Error('Ετοιμάζεται ήδη ένα PDF.'));
    return new Promise(function (resolve, reject) {
      var req = { args: args || {}, resolve: resolve, reject: reject, timer: null };
      pendingPdf = req;
      var def = pdfDef;
      Promise.resolve()
        .then(function () {
          return def.print();
        })
        .then(
          function (r) {
            if (typeof r === 'string') {
              dropPdf(req);
              reject(new Error(r));
            } else if (pendingPdf === req) {
              req.timer = setTimeout(function () {
                if (dropPdf(req)) reject(new Error('Δεν υπάρχει κάτι για PDF σε αυτή τη σελίδα.'));
              }, PDF_WAIT);
            }
          },
          function (e) {
            dropPdf(req);
            reject(e instanceof Error ? e : new Error(errText(e)));
          },
        );
    });
  }

  function sendPdf(req) {
    var a = req.args;
    invoke('pdf_page', {
      name: a.name || pdfName(),
      path: a.path == null ? null : String(a.path),
      dialog: !!a.dialog,
      open: !!a.open,
    }).then(
      function (path) {
        dispatchEvent(new Event('afterprint'));
        req.resolve(path);
      },
      function (e) {
        dispatchEvent(new Event('afterprint'));
        req.reject(new Error(errText(e)));
      },
    );
  }

  function exportPdf() {
    return makePdf({ dialog: true, open: false, path: null }).catch(function (e) {
      message('Το PDF δεν έγινε: ' + errText(e));
    });
  }

  // The assistants' tool; the answerer lists pdfTool after the laboratory's tools, and it is set
  // while a print handler is registered.
  // eslint-disable-next-line no-unused-vars -- read by the answerer
  var pdfTool = null;
  var PDF_TOOL = {
    name: 'export_pdf',
    title: 'Εξαγωγή σε PDF',
    description:
      'Γράφει σε αρχείο PDF (A4) ό,τι δείχνει τώρα το παράθυρο της εφαρμογής, όπως η εκτύπωσή του. ' +
      'Άνοιξε πρώτα με τα εργαλεία που δείχνουν κάτι στο παράθυρο αυτό που θέλεις να μπει στο PDF. ' +
      'Χωρίς path το αρχείο πάει στον φάκελο Έγγραφα, στον φάκελο της εφαρμογής, με όνομα τον τίτλο της άσκησης. ' +
      'Επιστρέφει τη διαδρομή του αρχείου.',
    inputSchema: {
      type: 'object',
      properties: {
        path: {
          type: 'string',
          description: 'Διαδρομή του αρχείου: απόλυτη ή "~/…", μέσα στον φάκελο του χρήστη, με κατάληξη .pdf.',
        },
        open: { type: 'boolean', default: false, description: 'Να ανοίξει το PDF μόλις γραφτεί.' },
      },
    },
    annotations: { readOnlyHint: false, destructiveHint: false, openWorldHint: false },
    run: function (input) {
      var a = input || {};
      return makePdf({ dialog: false, open: a.open === true, path: a.path == null ? null : String(a.path) }).then(
        function (path) {
          return path ? 'Γράφτηκε το PDF: ' + path : 'Το PDF δεν γράφτηκε.';
        },
      );
    },
  };

  // 6. Printing goes through the shell; while a PDF is wanted, to the PDF instead of the printer.
  var AFTER_PRINT = 1500; // ms after the shell answers, when the page may restore its view
  try {
    window.print = function () {
      dispatchEvent(new Event('beforeprint'));
      var req = pendingPdf;
      if (req && dropPdf(req)) {
        sendPdf(req);
        return;
      }
      var done = function () {
        setTimeout(function () {
          dispatchEvent(new Event('afterprint'));
        }, AFTER_PRINT);
      };
      invoke('print_page', {}).then(done, done);
    };
  } catch (e) {
    /* keep the browser's */
  }

  // Updates: the shell answers only the window "main"; automatic checks stay silent.
  var DOWNLOAD = APP.download || '';
  var UCSS = [
    '.kxu{position:fixed;right:16px;bottom:16px;z-index:2147482000;width:min(360px,calc(100vw - 32px));box-sizing:border-box;background:#fff;color:#141826;border-radius:14px;box-shadow:0 12px 36px rgba(0,0,0,.28);padding:14px 16px;font:14px/1.45 system-ui,sans-serif}',
    '.kxu b{display:block;font-size:15px;margin:0 0 4px}',
    '.kxu p{margin:0 0 6px;color:#4a5570}',
    '.kxu .kxu-notes{white-space:pre-wrap;max-height:120px;overflow:auto}',
    '.kxu-row{display:flex;justify-content:flex-end;gap:8px;margin-top:10px}',
    '.kxu button{font:inherit;padding:7px 13px;border-radius:9px;border:1px solid #c9cfdc;background:#f4f6fa;color:inherit;cursor:pointer}',
    '.kxu button.kxu-ok{background:#2f6fde;border-color:#2f6fde;color:#fff}',
    '.kxu-bar{height:6px;border-radius:3px;background:#e3e7ef;overflow:hidden}',
    '.kxu-bar i{display:block;height:100%;width:0;background:#2f6fde;transition:width .2s}',
    '.kxu .bad{color:#b3261e}',
    '@media (prefers-color-scheme:dark){.kxu{background:#1d2230;color:#e8ecf4}.kxu p{color:#a9b3c8}.kxu button{background:#2a3142;border-color:#3a4256}.kxu-bar{background:#2a3142}}',
  ].join('\n');
  var MiB = 1048576;
  var card = null;
  var status = null; // the install card's status line
  var bar = null; // the install card's progress bar
  var checking = false;
  var installing = false;

  function updateCard() {
    if (!document.getElementById('kxu-css')) {
      var st = document.createElement('style');
      st.id = 'kxu-css';
      st.textContent = UCSS;
      (document.head || document.documentElement).appendChild(st);
    }
    if (!card) {
      card = document.createElement('div');
      card.className = 'kxu';
      card.setAttribute('role', 'status');
      (document.body || document.documentElement).appendChild(card);
    }
    card.textContent = '';
    status = bar = null;
    return card;
  }

  function closeCard() {
    if (card) card.remove();
    card = status = bar = null;
  }

  function part(parent, tag, cls, text) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text != null) e.textContent = text;
    parent.appendChild(e);
    return e;
  }

  function buttons(parent, list) {
    var row = part(parent, 'div', 'kxu-row');
    return list.map(function (b) {
      var btn = part(row, 'button', b[2] || '', b[0]);
      btn.type = 'button';
      btn.addEventListener('click', b[1]);
      return btn;
    });
  }

  function showOffer(version, notes) {
    var c = updateCard();
    part(c, 'b', '', 'Νέα έκδοση ' + version);
    part(
      c,
      'p',
      '',
      'Υπάρχει νεότερη έκδοση του ' +
        (APP.title || 'προγράμματος') +
        ' (έχετε την ' +
        (APP.version || 'παλιότερη') +
        '). Με την ενημέρωση η εφαρμογή κλείνει και ξανανοίγει: αποθηκεύστε πρώτα ό,τι δουλεύετε.',
    );
    if (notes) part(c, 'p', 'kxu-notes', notes);
    var b = buttons(c, [
      ['Αργότερα', closeCard],
      [
        'Ενημέρωση',
        function () {
          install(version);
        },
        'kxu-ok',
      ],
    ]);
    b[1].focus();
  }

  function install(version) {
    var c = updateCard();
    part(c, 'b', '', 'Ενημέρωση στην έκδοση ' + version);
    var line = (status = part(c, 'p', '', 'Κατεβαίνει…'));
    bar = part(part(c, 'div', 'kxu-bar'), 'i');
    installing = true;
    invoke('update_install', {}).then(
      function () {
        installing = false;
        line.textContent = 'Η εφαρμογή ξανανοίγει…';
      },
      function (e) {
        installing = false;
        var f = updateCard();
        part(f, 'b', '', 'Η ενημέρωση δεν έγινε');
        part(f, 'p', 'bad', errText(e));
        part(
          f,
          'p',
          '',
          'Μπορείτε να κατεβάσετε τη νέα έκδοση από το ' + DOWNLOAD.replace(/^[a-z][\w+.-]*:\/\//i, '') + '.',
        );
        buttons(f, [
          ['Κλείσιμο', closeCard],
          [
            'Σελίδα λήψης',
            function () {
              openPage(DOWNLOAD);
              closeCard();
            },
            'kxu-ok',
          ],
        ]);
      },
    );
  }

  function updateProgress(got, total) {
    if (!bar || !status) return;
    if (total != null) {
      var p = Math.min(100, Math.round((got * 100) / (total || 1)));
      bar.style.width = p + '%';
      status.textContent = p < 100 ? 'Κατεβαίνει… ' + p + '%' : 'Εγκαθίσταται…';
    } else {
      status.textContent = 'Κατεβαίνει… ' + (got / MiB).toFixed(1) + ' MB';
    }
  }

  function checkUpdate(manual) {
    // An installation under way keeps its card: an offer arriving now would replace its progress.
    if (checking || installing) return;
    checking = true;
    invoke('update_check', { auto: !manual }).then(
      function (offer) {
        checking = false;
        if (offer == null) {
          if (manual) {
            message(
              'Έχετε την τελευταία έκδοση του ' + (APP.title || 'προγράμματος') + ' (' + (APP.version || '') + ').',
            );
          }
          return;
        }
        showOffer(offer[0], offer[1]);
      },
      function (e) {
        checking = false;
        if (manual) {
          message('Ο έλεγχος για ενημερώσεις δεν έγινε. Είστε συνδεδεμένοι στο internet;\n\n' + errText(e));
        }
      },
    );
  }
  window.__kxDesktop = {
    toSite: toSite,
    message: message,
    openFile: openFile,
    saveFile: saveFile,
    openWaiting: openWaiting,
    exportPdf: exportPdf,
    checkUpdate: checkUpdate,
    updateProgress: updateProgress,
  };
  window.KxDesktop = {
    app: APP,
    toSite: toSite,
    message: message,
    file: function (def) {
      fileDef = def || null;
      return openWaiting();
    },
    pdf: function (def) {
      pdfDef = def || null;
      pdfTool = pdfDef ? PDF_TOOL : null;
    },
    makePdf: makePdf,
  };

  var AUTO_CHECK = 5000; // ms after load
  addEventListener('load', function () {
    setTimeout(function () {
      checkUpdate(false);
    }, AUTO_CHECK);
  });
})();
