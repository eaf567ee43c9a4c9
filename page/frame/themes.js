// Appearances ("looks"): applied from the head before the first paint, then the look buttons and menu.
(function () {
  'use strict';
  var KEY = 'kx:look';
  var LOOKS = [
    { id: 'notebook', name: 'Τετράδιο', sw: ['#F6F2E9', '#2A55C9', '#F2C14E'] },
    { id: 'sticker', name: 'Αυτοκόλλητα', sw: ['#F2C14E', '#8EC5FF', '#1B1F2E'] },
    { id: 'aegean', name: 'Αιγαίο', sw: ['#1F4E8C', '#C2511A', '#F2F5F9'] },
  ];
  var FONT = 'https://fonts.googleapis.com/css2?family=Noto+Serif:wght@600;700&display=swap';
  var root = document.documentElement;

  function valid(id) {
    for (var i = 0; i < LOOKS.length; i++) if (LOOKS[i].id === id) return true;
    return false;
  }
  function stored() {
    try {
      var v = localStorage.getItem(KEY);
      return valid(v) ? v : 'notebook';
    } catch (e) {
      return 'notebook';
    }
  }
  var forced = null;
  try {
    var q = new URLSearchParams(location.search).get('look');
    if (valid(q)) forced = q;
  } catch (e) {
    /* no query support: no forced look */
  }
  var current = forced || stored();

  function apply(id) {
    current = id;
    if (id === 'sticker') root.removeAttribute('data-look');
    else root.setAttribute('data-look', id);
    if (id === 'notebook' && !document.querySelector('link[data-look-font="notebook"]')) {
      var l = document.createElement('link');
      l.rel = 'stylesheet';
      l.href = FONT;
      l.setAttribute('data-look-font', 'notebook');
      (document.head || root).appendChild(l);
    }
    var items = document.querySelectorAll('.lookmenu [role="menuitemradio"]');
    for (var i = 0; i < items.length; i++) items[i].setAttribute('aria-checked', String(items[i].dataset.look === id));
  }
  apply(current);

  addEventListener('storage', function (e) {
    if (forced) return;
    if (e.key === KEY || e.key === null) apply(stored());
  });

  var PALETTE =
    '<svg viewBox="0 0 24 24" aria-hidden="true" width="18" height="18"><path d="M12 3a9 9 0 1 0 0 18c1.1 0 1.7-.8 1.7-1.6 0-.9-.7-1.3-.7-2.1 0-.9.7-1.5 1.6-1.5H17a4 4 0 0 0 4-4C21 6.8 17 3 12 3Z" fill="none" stroke="currentColor" stroke-width="2"/><circle cx="7.5" cy="11" r="1.4" fill="currentColor"/><circle cx="10" cy="7" r="1.4" fill="currentColor"/><circle cx="14.5" cy="7" r="1.4" fill="currentColor"/></svg>';
  var menu = null,
    owner = null;

  function close(refocus) {
    if (!menu) return;
    menu.remove();
    menu = null;
    if (owner) owner.setAttribute('aria-expanded', 'false');
    if (refocus && owner) owner.focus();
    owner = null;
    removeEventListener('resize', onAway);
    removeEventListener('scroll', onAway, true);
    document.removeEventListener('pointerdown', onPress, true);
  }
  function onAway() {
    close(false);
  }
  function onPress(e) {
    if (menu && !menu.contains(e.target) && !(owner && owner.contains(e.target))) close(false);
  }
  function place(btn) {
    var r = btn.getBoundingClientRect();
    var w = menu.offsetWidth;
    var vw = document.documentElement.clientWidth;
    var left = r.right - w;
    left = Math.max(8, Math.min(left, vw - 8 - w));
    menu.style.left = left + 'px';
    menu.style.top = r.bottom + 8 + 'px';
  }
  function open(btn) {
    close(false);
    owner = btn;
    menu = document.createElement('div');
    menu.className = 'lookmenu';
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', 'Εμφάνιση');
    var h = document.createElement('div');
    h.className = 'lm-h';
    h.textContent = 'Εμφάνιση';
    menu.appendChild(h);
    LOOKS.forEach(function (look) {
      var it = document.createElement('button');
      it.type = 'button';
      it.className = 'lm-i';
      it.setAttribute('role', 'menuitemradio');
      it.setAttribute('aria-checked', String(look.id === current));
      it.dataset.look = look.id;
      var sw = document.createElement('span');
      sw.className = 'lm-sw';
      look.sw.forEach(function (c) {
        var d = document.createElement('i');
        d.style.background = c;
        sw.appendChild(d);
      });
      var nm = document.createElement('span');
      nm.className = 'lm-n';
      nm.textContent = look.name;
      var ck = document.createElement('span');
      ck.className = 'lm-c';
      ck.setAttribute('aria-hidden', 'true');
      ck.textContent = '✓';
      it.append(sw, nm, ck);
      it.addEventListener('click', function () {
        try {
          localStorage.setItem(KEY, look.id);
        } catch (e) {
          /* the look then lasts for this page */
        }
        forced = null;
        apply(look.id);
        close(true);
      });
      menu.appendChild(it);
    });
    var note = document.createElement('p');
    note.className = 'lm-note';
    note.textContent = 'Ισχύει σε όλα τα μαθήματα. Το σκοτεινό ακολουθεί τη συσκευή.';
    menu.appendChild(note);
    menu.addEventListener('keydown', onKey);
    document.body.appendChild(menu);
    place(btn);
    btn.setAttribute('aria-expanded', 'true');
    var items = menu.querySelectorAll('[role="menuitemradio"]');
    var on = menu.querySelector('[aria-checked="true"]') || items[0];
    on.focus();
    addEventListener('resize', onAway);
    addEventListener('scroll', onAway, true);
    document.addEventListener('pointerdown', onPress, true);
  }
  function onKey(e) {
    var items = Array.prototype.slice.call(menu.querySelectorAll('[role="menuitemradio"]'));
    var i = items.indexOf(document.activeElement);
    if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      close(true);
    } else if (e.key === 'ArrowDown' || e.key === 'ArrowRight') {
      e.preventDefault();
      items[(i + 1) % items.length].focus();
    } else if (e.key === 'ArrowUp' || e.key === 'ArrowLeft') {
      e.preventDefault();
      items[(i - 1 + items.length) % items.length].focus();
    } else if (e.key === 'Home') {
      e.preventDefault();
      items[0].focus();
    } else if (e.key === 'End') {
      e.preventDefault();
      items[items.length - 1].focus();
    }
    // Focus goes back to the button first, so that the browser's own Tab moves on from there
    // instead of from the removed menu (which would restart at the top of the page).
    else if (e.key === 'Tab') close(true);
  }
  function wire(btn) {
    btn.setAttribute('aria-haspopup', 'menu');
    btn.setAttribute('aria-expanded', 'false');
    btn.addEventListener('click', function () {
      if (menu && owner === btn) close(true);
      else open(btn);
    });
  }
  function buttons() {
    var found = document.querySelectorAll('.lookbtn');
    if (found.length) {
      for (var i = 0; i < found.length; i++) wire(found[i]);
      return;
    }
    var homes = document.querySelectorAll('a.orlalink');
    for (var j = 0; j < homes.length; j++) {
      var b = document.createElement('button');
      b.type = 'button';
      b.className = 'orlalink lookbtn';
      b.title = 'Εμφάνιση';
      b.setAttribute('aria-label', 'Εμφάνιση');
      b.innerHTML = PALETTE;
      homes[j].parentNode.insertBefore(b, homes[j]);
      wire(b);
    }
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', buttons);
  else buttons();
})();
