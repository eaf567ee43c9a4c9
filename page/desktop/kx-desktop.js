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

  // ---- MCP: the page half of the assistants' server -------------------------------------------
  // The shell hands every request that passed its checks to __kxMCP with an id of its own and waits
  // for mcp_reply with that id. The answerer reads the JSON-RPC message; the laboratory's tools do
  // the work.
  var VERSIONS = ['2025-06-18', '2025-03-26', '2024-11-05'];
  var def = null;
  var waiting = [];

  function allTools() {
    if (!def) return [];
    var list = (def.tools || []).slice();
    if (pdfTool) list.push(pdfTool);
    return list;
  }

  function rpc(id, result) {
    return JSON.stringify({ jsonrpc: '2.0', id: id, result: result });
  }

  function rpcError(id, code, message) {
    return JSON.stringify({ jsonrpc: '2.0', id: id, error: { code: code, message: message } });
  }

  function has(o, k) {
    return Object.prototype.hasOwnProperty.call(o, k);
  }

  function contentOf(value) {
    var items = Array.isArray(value) ? value : [value];
    var out = [];
    items.forEach(function (v) {
      if (v == null) return;
      if (typeof v === 'string') out.push({ type: 'text', text: v });
      else if (typeof v === 'object' && typeof v.image === 'string' && v.image.length > 0) {
        out.push({ type: 'image', data: v.image, mimeType: v.mimeType || 'image/png' });
      } else if (typeof v === 'object' && v.text != null) out.push({ type: 'text', text: String(v.text) });
      else out.push({ type: 'text', text: JSON.stringify(v, null, 1) });
    });
    return out;
  }

  // Up to its first wait this runs at once, so a queued request sees the tools of the moment it starts.
  async function answer(body) {
    var msg;
    try {
      msg = JSON.parse(body);
    } catch (e) {
      return rpcError(null, -32700, 'Parse error');
    }
    if (Array.isArray(msg)) return rpcError(null, -32600, 'Batches are not supported');
    // The literal null has no members to ask about: that failure is the answerer's own (-32603).
    if (msg === null) throw new TypeError("Cannot read 'id' of null");
    if (typeof msg !== 'object' || !has(msg, 'id')) return undefined;
    var id = msg.id;
    var method = msg.method;
    var params = msg.params;
    var p = params == null ? {} : params;
    switch (method) {
      case 'initialize': {
        var asked = p.protocolVersion;
        return rpc(id, {
          protocolVersion: VERSIONS.indexOf(asked) >= 0 ? asked : VERSIONS[0],
          capabilities: { tools: { listChanged: false }, prompts: { listChanged: false } },
          serverInfo: {
            name: APP.slug || 'app',
            title: (APP.title || '') + ' (' + (APP.product || '') + ')',
            version: APP.version || '0',
          },
          instructions: (def && def.instructions) || '',
        });
      }
      case 'ping':
        return rpc(id, {});
      case 'tools/list':
        return rpc(id, {
          tools: allTools().map(function (t) {
            var entry = {
              name: t.name,
              title: t.title,
              description: t.description,
              inputSchema: t.inputSchema || { type: 'object', properties: {} },
            };
            if (t.annotations) entry.annotations = t.annotations;
            return entry;
          }),
        });
      case 'tools/call': {
        var name = p.name;
        var tool = allTools().find(function (t) {
          return t.name === name;
        });
        if (!tool) return rpcError(id, -32602, 'Unknown tool: ' + name);
        var args = p.arguments == null ? {} : p.arguments;
        try {
          var out = await tool.run(args);
          return rpc(id, { content: contentOf(out), isError: false });
        } catch (e) {
          var text = e != null && e.message !== undefined ? String(e.message) : String(e);
          return rpc(id, { content: [{ type: 'text', text: text }], isError: true });
        }
      }
      case 'prompts/list':
        return rpc(id, {
          prompts: ((def && def.prompts) || []).map(function (q) {
            return { name: q.name, title: q.title, description: q.description, arguments: q.arguments || [] };
          }),
        });
      case 'prompts/get': {
        var prompt = ((def && def.prompts) || []).find(function (q) {
          return q.name === p.name;
        });
        if (!prompt) return rpcError(id, -32602, 'Unknown prompt');
        var said = await prompt.text(p.arguments == null ? {} : p.arguments);
        return rpc(id, {
          description: prompt.description,
          messages: [{ role: 'user', content: { type: 'text', text: said } }],
        });
      }
      case 'resources/list':
        return rpc(id, { resources: [] });
      case 'resources/templates/list':
        return rpc(id, { resourceTemplates: [] });
      default:
        return rpcError(id, -32601, 'Method not found: ' + method);
    }
  }

  async function reply(id, body) {
    var text;
    try {
      text = await answer(body);
    } catch (e) {
      text = rpcError(null, -32603, errText(e));
    }
    // A shell that stopped waiting for this id drops the answer; nothing to do about it here.
    invoke('mcp_reply', { id: id, body: text === undefined ? null : text }).catch(function () {});
  }

  window.__kxMCP = function (id, body) {
    if (def) reply(id, body);
    else waiting.push([id, body]);
  };

  function registerMcp(definition) {
    def = definition;
    var queued = waiting;
    waiting = [];
    queued.forEach(function (w) {
      reply(w[0], w[1]);
    });
  }

  // HTML to plain text for the desktop modules: sup/sub as ^x/_x, block ends as line breaks.
  function plain(html) {
    if (html == null) return '';
    var s = String(html)
      .replace(/<sup>([^<\n]*)<\/sup>/g, '^$1')
      .replace(/<sub>([^<\n]*)<\/sub>/g, '_$1')
      .replace(/<br\s*\/?>|<\/(?:p|div|li|tr|h[1-6])>/g, '\n');
    var doc = new DOMParser().parseFromString('<!doctype html><body>' + s, 'text/html');
    var text = doc.body ? doc.body.textContent || '' : '';
    return text
      .replace(/[ \t]+\n/g, '\n')
      .replace(/\n{3,}/g, '\n\n')
      .trim();
  }

  // ---- The MCP settings dialog ----------------------------------------------------------------
  var MIN_PORT = 1024;
  var MAX_PORT = 65535;

  function el(tag, props, kids) {
    var e = document.createElement(tag);
    Object.keys(props || {}).forEach(function (k) {
      if (k === 'class') e.className = props[k];
      else if (k === 'text') e.textContent = props[k];
      else e[k] = props[k];
    });
    (kids || []).forEach(function (c) {
      e.appendChild(c);
    });
    return e;
  }

  function copyTexts(st) {
    var name = st.name || APP.slug;
    var exe = st.exe || '';
    var desktop = { mcpServers: {} };
    desktop.mcpServers[name] = { command: exe, args: ['--mcp-bridge'] };
    return [
      [
        'Claude Desktop',
        JSON.stringify(desktop, null, 2),
        6,
        'Στο Claude Desktop: Settings → Developer → Edit Config, και βάλε αυτό μέσα στο claude_desktop_config.json (αν έχει ήδη mcpServers, μόνο τη γραμμή της εφαρμογής). Η εφαρμογή ανοίγει μόνη της όταν τη χρειαστεί ο βοηθός.',
      ],
      ['Claude Code', 'claude mcp add ' + name + ' -- "' + exe + '" --mcp-bridge', 0, 'Στο τερματικό, μία φορά.'],
      [
        'Άλλοι βοηθοί (HTTP, π.χ. LM Studio)',
        JSON.stringify(
          { url: 'http://127.0.0.1:' + st.port + '/mcp', headers: { Authorization: 'Bearer ' + st.key } },
          null,
          2,
        ),
        5,
        'Η διεύθυνση και το κλειδί, για βοηθούς που μιλούν απευθείας HTTP.',
      ],
    ];
  }

  function copyField(field, button) {
    field.focus();
    field.select();
    var done = function () {
      button.textContent = 'Αντιγράφηκε';
    };
    var fallback = function () {
      try {
        if (document.execCommand) document.execCommand('copy');
      } catch (e) {
        /* nothing more to try */
      }
      done();
    };
    var cb = navigator.clipboard;
    if (!cb || typeof cb.writeText !== 'function') return fallback();
    try {
      cb.writeText(field.value).then(done, fallback);
    } catch (e) {
      fallback();
    }
  }

  // Halves round upward; anything outside the port range is no port.
  function portOf(text) {
    var n = Math.floor(Number(String(text).trim() === '' ? NaN : text) + 0.5);
    return Number.isFinite(n) && n >= MIN_PORT && n <= MAX_PORT ? n : null;
  }

  function showMcp() {
    return invoke('mcp_settings', {}).then(
      function (status) {
        openMcpDialog(status);
      },
      function (e) {
        message('Ο διακομιστής MCP δεν είναι διαθέσιμος: ' + errText(e));
      },
    );
  }

  function openMcpDialog(first) {
    var status = first;
    box(function (inner, closeBox) {
      function apply(change) {
        return invoke('mcp_configure', {
          enabled: change.enabled !== undefined ? change.enabled : status.enabled,
          port: change.port !== undefined ? change.port : status.port,
          renew: change.renew === true,
        })
          .then(
            function (s) {
              status = s;
            },
            function (e) {
              status = Object.assign({}, status, { error: errText(e) });
            },
          )
          .then(render);
      }

      function render() {
        inner.textContent = '';
        inner.appendChild(el('h3', { text: 'Βοηθοί AI (MCP)' }));
        inner.appendChild(
          el('p', {
            text:
              'Βοηθοί AI όπως το Claude (Desktop ή Code) ή το LM Studio χρησιμοποιούν τον ' +
              (APP.title || 'βοηθό') +
              ' ως εργαλείο: του ζητούν να λύσει ή να δείξει κάτι, και παίρνουν πίσω τα βήματα όπως τα δίνει η εφαρμογή. Μόνο από αυτόν τον υπολογιστή, με το κλειδί της εφαρμογής.',
          }),
        );
        var sw = el('input', { type: 'checkbox', checked: !!status.enabled });
        sw.addEventListener('change', function () {
          apply({ enabled: sw.checked });
        });
        inner.appendChild(el('label', { class: 'kxd-sw' }, [sw, document.createTextNode('Διακομιστής MCP')]));
        var line = status.error ? status.error : status.listening ? 'Ακούει στο 127.0.0.1:' + status.port : 'Κλειστός';
        inner.appendChild(el('div', { class: status.error ? 'kxd-st bad' : 'kxd-st', text: line }));
        copyTexts(status).forEach(function (c) {
          var field = c[2]
            ? el('textarea', { rows: c[2], readOnly: true, value: c[1] })
            : el('input', { type: 'text', readOnly: true, value: c[1] });
          var btn = el('button', { type: 'button', text: 'Αντιγραφή' });
          btn.addEventListener('click', function () {
            copyField(field, btn);
          });
          inner.appendChild(el('h4', { text: c[0] }));
          inner.appendChild(el('div', { class: 'kxd-copy' }, [field, btn]));
          inner.appendChild(el('small', { text: c[3] }));
        });
        inner.appendChild(el('h4', { text: 'Προχωρημένα' }));
        var port = el('input', { type: 'text', inputMode: 'numeric', value: String(status.port) });
        port.style.width = '7em';
        port.style.flex = 'none';
        port.addEventListener('change', function () {
          var n = portOf(port.value);
          if (n === null) port.value = String(status.port);
          else apply({ port: n });
        });
        var renew = el('button', { type: 'button', text: 'Νέο κλειδί' });
        renew.addEventListener('click', function () {
          apply({ renew: true });
        });
        inner.appendChild(el('div', { class: 'kxd-copy' }, [document.createTextNode('Θύρα '), port, renew]));
        inner.appendChild(
          el('small', {
            text: 'Με νέο κλειδί, οι βοηθοί που ρύθμισες με HTTP θέλουν το νέο· η γέφυρα (Claude Desktop, Claude Code) το βρίσκει μόνη της.',
          }),
        );
        var ok = el('button', { type: 'button', class: 'kxd-ok', text: 'Κλείσιμο' });
        ok.addEventListener('click', closeBox);
        inner.appendChild(el('div', { class: 'kxd-row' }, [ok]));
      }
      render();
    });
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
    showMcp: showMcp,
    plain: plain,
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
    plain: plain,
    toSite: toSite,
    mcp: registerMcp,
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
