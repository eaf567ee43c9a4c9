// The laboratory's assistant tools and document part, for the desktop shell only. They register with
// KxDesktop (defined by the bridge script only inside the shell); on the web this script does nothing.
(function () {
  'use strict';
  if (!window.KxDesktop) return;
  var K = window.KxDesktop;
  var APP = K.app || {};

  // ---- Texts for assistants -------------------------------------------------------------------

  var LEVELS = { b: 'Β΄ Γυμνασίου', g: 'Γ΄ Γυμνασίου', l1: 'Α΄ Λυκείου', l2: 'Β΄ Λυκείου', l3: 'Γ΄ Λυκείου' };

  /**
   * Number text: exponential from 10^4 up and below 10^-3, else d significant digits in the shortest
   * plain form; a decimal comma.
   * @param {number} x @param {number} [d] significant digits
   */
  function fmt(x, d) {
    var digits = d || 3;
    var v = Number(x);
    if (Number.isNaN(v)) return 'NaN';
    if (v === 0) return '0';
    var a = Math.abs(v);
    var s;
    if (a >= 1e4 || a < 1e-3) {
      s = v.toExponential(2).replace(/e([+-])0*(\d)/, 'e$1$2');
    } else {
      s = String(Number(v.toPrecision(digits)));
    }
    return s.replace('.', ',');
  }

  var SUB = '₀₁₂₃₄₅₆₇₈₉';
  var SUP = '⁰¹²³⁴⁵⁶⁷⁸⁹';
  var digitsIn = function (table) {
    return function (t) {
      return t.replace(/\d/g, function (c) {
        return table[+c];
      });
    };
  };
  var subDigits = digitsIn(SUB);
  var supDigits = digitsIn(SUP);

  /** Formula text: H2SO4 → H₂SO₄; a hydrate ".5H2O" → "·5H₂O" with the multiplier kept. */
  function chem(f) {
    var parts = String(f == null ? '' : f).split('.');
    return parts
      .map(function (p, i) {
        if (i === 0) return subDigits(p);
        var m = /^(\d*)(.*)$/.exec(p);
        return '·' + m[1] + subDigits(m[2]);
      })
      .join('');
  }

  /** A formula with its charge after "^": SO4^2- → SO₄²⁻. */
  function ionText(f) {
    var at = f.indexOf('^');
    if (at < 0) return chem(f);
    var q = f.slice(at + 1);
    return chem(f.slice(0, at)) + supDigits(q).replace(/\+/g, '⁺').replace(/-/g, '⁻');
  }

  /** The beaker's species as text, from its formula (the id when it has none). */
  function species(id) {
    var sp = window.Vintrix.SP[id];
    return ionText(sp && sp.f ? sp.f : id);
  }

  /** Engine HTML to plain text: fractions as (a)/(b), sub/sup as _x/^x, line breaks kept. */
  function plainHtml(html) {
    if (html == null) return '';
    return String(html)
      .replace(/<span class="?fr"?>\s*<span>([\s\S]*?)<\/span>\s*<span>([\s\S]*?)<\/span>\s*<\/span>/g, '($1)/($2)')
      .replace(/<sub>([\s\S]*?)<\/sub>/g, '_$1')
      .replace(/<sup>([\s\S]*?)<\/sup>/g, '^$1')
      .replace(/<br\s*\/?>/gi, '\n')
      .replace(/<[^>]*>/g, '')
      .replace(/&nbsp;/g, ' ')
      .replace(/&lt;/g, '<')
      .replace(/&gt;/g, '>')
      .replace(/&amp;/g, '&');
  }

  function fail(text) {
    throw new Error(text);
  }

  /** Runs an engine call; its failure becomes the tool's, with the engine's message flattened. */
  function guard(f) {
    try {
      return f();
    } catch (e) {
      throw new Error(plainHtml(e != null && e.message !== undefined ? e.message : String(e)), { cause: e });
    }
  }

  /** The solver's answer as text: numbered steps, the answers, the check. */
  function solutionText(r) {
    var lines = ['Λύση βήμα βήμα:'];
    (r.steps || []).forEach(function (st, i) {
      lines.push(i + 1 + '. ' + plainHtml(st.t));
      var m = st.m == null ? [] : Array.isArray(st.m) ? st.m : [st.m];
      m.forEach(function (l) {
        lines.push('   ' + plainHtml(l));
      });
    });
    var ans = r.ans || [];
    if (ans.length) {
      lines.push(
        '',
        'Απάντηση: ' +
          ans
            .map(function (a) {
              if (typeof a === 'string') return plainHtml(a);
              return plainHtml(a.n) + ' = ' + fmt(a.v, a.s || 3) + (a.u ? ' ' + a.u : '');
            })
            .join(', '),
      );
    }
    if (r.chk) lines.push('Έλεγχος: ' + plainHtml(r.chk));
    return lines.join('\n');
  }

  // ---- The computed beaker --------------------------------------------------------------------

  var SOLID_MIN = 1e-7; // mol
  var DISSOLVED_MIN = 1e-4; // M
  var GAS_MIN = 1e-6; // mol
  var HEAT_MIN = 0.4; // °C
  var COLOURED = 0.05; // total absorbance
  var MAX_SPECIES = 10;

  function hasEquation(e) {
    return !!(e.eq && e.eq.L && Object.keys(e.eq.L).length);
  }

  function events(rep) {
    var V = window.Vintrix;
    var out = [];
    if (rep) {
      (rep.ev || []).filter(hasEquation).forEach(function (e) {
        var ionic = V.eqText(e.eq);
        if (e.mol) out.push('   Αντίδραση: ' + e.mol + '\n   Ιοντική: ' + ionic);
        else out.push('   Αντίδραση: ' + ionic);
      });
      var gas = rep.gas || {};
      var gone = Object.keys(gas).filter(function (g) {
        return gas[g] > GAS_MIN;
      });
      if (gone.length) {
        out.push(
          '   Αέρια που φεύγουν: ' +
            gone
              .map(function (g) {
                var sp = V.SP[g];
                return chem(sp && sp.f ? sp.f : g) + ' ' + fmt(gas[g]) + ' mol';
              })
              .join(', '),
        );
      }
      if (Math.abs(rep.dT || 0) > HEAT_MIN) {
        out.push('   ' + (rep.dT > 0 ? 'Εξώθερμη' : 'Ενδόθερμη') + ': ΔT = ' + fmt(rep.dT, 2) + ' °C');
      }
    }
    if (!out.length) out.push('   (καμία αντίδραση)');
    return out;
  }

  function hex(c) {
    var v = Math.round(Math.max(0, Math.min(255, c)));
    return (v < 16 ? '0' : '') + v.toString(16);
  }

  // Indicators are measured in drops (the engine's unit for them), not in grams.
  function unitOf(r) {
    return r.kind === 'l' ? 'mL' : r.kind === 'i' ? 'σταγόνες' : 'g';
  }

  function kindText(r) {
    return r.kind === 'l' ? 'υγρό, mL' : r.kind === 'i' ? 'δείκτης, σταγόνες' : 'στερεό, g';
  }

  function reagentText(r) {
    var f = r.f ? chem(r.f) : '';
    if (r.kind === 'l' && r.M) f += (f ? ', ' : '') + fmt(r.M) + ' M';
    return f;
  }

  /** Runs the steps in a fresh computed beaker and tells what happened and what it holds. */
  function beaker(steps) {
    var V = window.Vintrix;
    var shelf = {};
    V.SHELF.forEach(function (r) {
      shelf[r.id] = r;
    });
    var st = V.empty();
    var lines = [];
    (steps || []).forEach(function (s) {
      var res;
      if (s && s.heat != null) {
        var t = Number(s.heat);
        if (!Number.isFinite(t)) fail('Η θερμοκρασία πρέπει να είναι αριθμός (°C).');
        res = V.heatTo(st, t);
        lines.push('Θέρμανση στους ' + fmt(t) + ' °C');
      } else {
        var id = s && s.id;
        var r = Object.prototype.hasOwnProperty.call(shelf, id) ? shelf[id] : null;
        if (!r) fail('Άγνωστο αντιδραστήριο «' + id + '». Δες το list_reagents.');
        var amount = Number(s.amount);
        if (!Number.isFinite(amount) || amount < 0) {
          fail('Η ποσότητα του «' + id + '» πρέπει να είναι αριθμός ≥ 0 (' + unitOf(r) + ').');
        }
        res = V.pour(st, [V.portion(r, amount)]);
        if (res.rep && !res.rep.ok) {
          fail(
            'Το ' +
              r.name +
              ' (' +
              fmt(amount) +
              ' ' +
              unitOf(r) +
              ') δεν υπολογίστηκε σε αυτό το ποτήρι. Δοκίμασε άλλη ποσότητα.',
          );
        }
        var what = reagentText(r);
        lines.push('Ρίχνω ' + fmt(amount) + ' ' + unitOf(r) + ' ' + r.name + (what ? ' (' + what + ')' : ''));
      }
      st = res.st;
      lines.push.apply(lines, events(res.rep));
    });
    lines.push('', 'Στο ποτήρι τώρα:');
    var eq = st.eq;
    if (!eq || !(st.V > 0)) return lines.join('\n');
    lines.push('- pH ' + fmt(eq.pH) + ', θερμοκρασία ' + fmt(st.t) + ' °C, όγκος ' + fmt(st.V * 1000) + ' mL');
    var s = eq.s || {};
    var solids = Object.keys(s).filter(function (id) {
      return s[id] > SOLID_MIN;
    });
    if (solids.length) {
      lines.push(
        '- Στερεά (ίζημα ή αδιάλυτο): ' +
          solids
            .map(function (id) {
              return species(id) + ' ' + fmt(s[id]) + ' mol';
            })
            .join(', '),
      );
    }
    var aq = eq.aq || {};
    var big = Object.keys(aq)
      .filter(function (id) {
        return aq[id] > DISSOLVED_MIN;
      })
      .sort(function (a, b) {
        return aq[b] - aq[a];
      })
      .slice(0, MAX_SPECIES);
    if (big.length) {
      lines.push(
        '- Κυριότερα διαλυμένα είδη: ' +
          big
            .map(function (id) {
              return species(id) + ' ' + fmt(aq[id]) + ' M';
            })
            .join(', '),
      );
    }
    var A = V.color(st, true);
    if (A[0] + A[1] + A[2] > COLOURED) {
      lines.push('- Χρώμα του διαλύματος: #' + V.color(st).map(hex).join(''));
    } else lines.push('- Το διάλυμα είναι άχρωμο.');
    (V.limits(st) || []).forEach(function (l) {
      var t = typeof l === 'string' ? l : l && l.t != null ? l.t : JSON.stringify(l);
      lines.push('- Όριο του μοντέλου: ' + plainHtml(t));
    });
    return lines.join('\n');
  }

  function report(steps) {
    return guard(function () {
      return beaker(steps);
    });
  }

  // ---- Schemas --------------------------------------------------------------------------------

  var LEVEL = {
    type: 'string',
    enum: ['b', 'g', 'l1', 'l2', 'l3'],
    description: 'Τάξη: b = Β΄ Γυμνασίου, g = Γ΄ Γυμνασίου, l1/l2/l3 = Α΄/Β΄/Γ΄ Λυκείου',
  };
  var STEPS = {
    type: 'array',
    description:
      'Με τη σειρά: {id, amount} ρίχνει αντιδραστήριο (mL για υγρά, g για στερεά), {heat: θερμοκρασία °C} θερμαίνει.',
    items: {
      type: 'object',
      properties: { id: { type: 'string' }, amount: { type: 'number' }, heat: { type: 'number' } },
    },
  };
  var QFORM = [
    'Μορφές του q ανά mode (όπως οι ασκήσεις του Vintrelle):',
    'rx (στοιχειομετρία): {"E":{"L":["C3H8","O2"],"R":["CO2","H2O"]},"given":[{"i":3,"u":"g","v":7.2}],"want":[{"i":1,"u":"gas"}]}',
    '  i = θέση της ουσίας στο L και μετά στο R· u: g, mol, gas (λίτρα σε STP), sol (mL διαλύματος, με v2 = M).',
    '  Καθαρότητα: "pur":{"i":0,"p":80} (%)· απόδοση: "yld":90 (%)· το E το δίνει και το balance_equation.',
    'sub (ουσία): {"f":"NaOH","given":{"n":0.25},"want":["m"],"stp":true}· μεγέθη n, m, N, V.',
    'sol με sb "sol" (ένα διάλυμα): {"f":"NaCl","u":"M","given":{"m":5.85,"V":500},"want":["C"]}· u: M, wv (% w/v) ή ww (% w/w).',
    'sol με sb "dil" (αραίωση): {"u":"M","given":{"C1":2,"V1":200,"C2":1},"want":["Vw"]}',
    'sol με sb "mix" (ανάμειξη διαλυμάτων): {"f":"C12H22O11","u":"M","given":{"C1":2,"V1":300,"C2":1,"V2":300},"want":["C3"]}',
    'ph (pH, Γ΄ Λυκείου): {"mode":"one","K":0.00001,"s":[{"f":"CH3COONa","C":0.1}]}· mode one, same ή mix· K είναι Ka ή Kb.',
    'Αν δεν είσαι σίγουρος για τη μορφή, ζήτα πρώτα practice_problem με το ίδιο mode: δείχνει ένα q που δουλεύει.',
  ].join('\n');

  function object(properties, required) {
    var s = { type: 'object', properties: properties };
    if (required && required.length) s.required = required;
    return s;
  }

  // ---- The tools ------------------------------------------------------------------------------

  function stepsOf(a) {
    if (a.steps == null) return [];
    if (!Array.isArray(a.steps)) fail('Τα βήματα (steps) πρέπει να είναι λίστα.');
    return a.steps;
  }

  function gradeOf(level) {
    return level == null ? 'l1' : level;
  }

  function termsText(list, k) {
    return list
      .map(function (f, i) {
        var c = k ? k[i] : 1;
        return (c > 1 ? c + ' ' : '') + chem(f);
      })
      .join(' + ');
  }

  function equationText(e) {
    var n = e.L.length;
    var k = e.k || [];
    return termsText(e.L, k.slice(0, n)) + ' → ' + termsText(e.R, k.slice(n));
  }

  var tools = [
    {
      name: 'list_reagents',
      title: 'Αντιδραστήρια του ραφιού',
      description: 'Τα αντιδραστήρια (id, όνομα, τύπος, συγκέντρωση), προαιρετικά μόνο όσα έχει η τάξη.',
      inputSchema: object({ level: LEVEL }),
      run: function (a) {
        var cfg = window.Level.CFG[a.level];
        var ids = cfg && cfg.ids ? cfg.ids : null;
        return window.Vintrix.SHELF.filter(function (r) {
          return !ids || ids.indexOf(r.id) >= 0;
        })
          .map(function (r) {
            var what = reagentText(r);
            return r.id + ': ' + r.name + ' (' + (what ? what + ', ' : '') + kindText(r) + ')';
          })
          .join('\n');
      },
    },
    {
      name: 'mix',
      title: 'Ανάμειξη σε ποτήρι',
      description:
        'Ρίχνει αντιδραστήρια σε ένα ποτήρι με τη σειρά (και θέρμανση) και λέει τι έγινε: αντιδράσεις (μοριακή και ιοντική εξίσωση), αέρια, θερμοκρασία, pH, ιζήματα, χρώμα, όρια του μοντέλου. Δεν αλλάζει το παράθυρο.',
      inputSchema: object({ steps: STEPS }, ['steps']),
      run: function (a) {
        return report(stepsOf(a));
      },
    },
    {
      name: 'show_mix_in_app',
      title: 'Ανάμειξη στο παράθυρο',
      description:
        'Ανοίγει τον πάγκο «Ποτήρι» της τάξης στο παράθυρο και ρίχνει εκεί τα αντιδραστήρια (με εξηγήσεις και κίνηση), για τον μαθητή.',
      inputSchema: object({ steps: STEPS, level: Object.assign({}, LEVEL, { default: 'l1' }) }, ['steps']),
      run: async function (a) {
        var grade = gradeOf(a.level);
        var steps = stepsOf(a);
        if (window.Level.CFG[grade].bench.indexOf('potiri') < 0) fail('Αυτή η τάξη δεν έχει ποτήρι.');
        location.hash = '#/' + grade + '/potiri';
        // Navigation draws the bench on the hash change; other requests are answered meanwhile.
        await new Promise(function (r) {
          setTimeout(r, 150);
        });
        if (!window.Lab) fail('Το ποτήρι δεν είναι έτοιμο.');
        window.Lab.set({
          s: steps.map(function (s) {
            return s && s.heat != null ? ['t', s.heat] : [s && s.id, s && s.amount];
          }),
        });
        return 'Άνοιξε στο παράθυρο (' + LEVELS[grade] + ', Ποτήρι).\n\n' + report(steps);
      },
    },
    {
      name: 'balance_equation',
      title: 'Ισοστάθμιση εξίσωσης',
      description:
        'Διαβάζει μια χημική εξίσωση («Fe + HCl → FeCl2 + H2») ή μόνο τα αντιδρώντα («Fe + HCl»: τα προϊόντα τα βρίσκει) και την ισοσταθμίζει.',
      inputSchema: object({ text: { type: 'string' } }, ['text']),
      run: function (a) {
        var S = window.Solve;
        var e = guard(function () {
          return S.equation(String(a.text == null ? '' : a.text));
        });
        return (
          equationText(e) +
          (e.auto ? '\n(Τα προϊόντα συμπληρώθηκαν από τη μηχανή.)' : '') +
          '\n\nΓια το chem_problem (rx): ' +
          JSON.stringify({ L: e.L, R: e.R, k: e.k })
        );
      },
    },
    {
      name: 'chem_problem',
      title: 'Άσκηση χημείας βήμα βήμα',
      description:
        'Λύνει βήμα βήμα άσκηση στοιχειομετρίας, ουσίας, διαλύματος, αραίωσης, ανάμειξης ή pH, όπως ο «Λύτης» του Vintrelle.\n' +
        QFORM,
      inputSchema: object(
        {
          mode: { type: 'string', enum: ['rx', 'sub', 'sol', 'ph'] },
          sb: { type: 'string', enum: ['sol', 'dil', 'mix'], description: 'Μόνο για mode sol' },
          q: { type: 'object' },
        },
        ['mode', 'q'],
      ),
      run: function (a) {
        var S = window.Solve;
        var q = a.q;
        if (a.mode === 'rx' && q && q.E && !q.E.k) {
          var E = q.E;
          var text = [].concat(E.L || []).join(' + ') + ' → ' + [].concat(E.R || []).join(' + ');
          var bal = guard(function () {
            return S.equation(text);
          });
          q = Object.assign({}, q, { E: Object.assign({}, bal, E, { k: bal.k }) });
        }
        var req = { m: a.mode, sb: a.mode === 'sol' ? a.sb || 'sol' : undefined, q: q };
        return solutionText(
          guard(function () {
            return S.run(req);
          }),
        );
      },
    },
    {
      name: 'practice_problem',
      title: 'Άσκηση για εξάσκηση',
      description:
        'Μια τυχαία άσκηση της τάξης (εκφώνηση) και η λύση της βήμα βήμα. mode: eq (ισοστάθμιση), rx, sub, sol, ph (ό,τι έχει η τάξη).',
      inputSchema: object(
        {
          mode: { type: 'string', enum: ['eq', 'rx', 'sub', 'sol', 'ph'] },
          level: Object.assign({}, LEVEL, { default: 'l1' }),
        },
        ['mode'],
      ),
      run: function (a) {
        var grade = gradeOf(a.level);
        var modes = window.Level.CFG[grade].lys || [];
        if (modes.indexOf(a.mode) < 0) fail('Η ' + LEVELS[grade] + ' έχει: ' + modes.join(', ') + '.');
        var S = window.Solve;
        var x = guard(function () {
          return S.quiz(a.mode, grade, Math.random);
        });
        if (a.mode === 'eq') {
          var E = x.q.E;
          if (!E.k) {
            E = guard(function () {
              return S.equation(E.L.join(' + ') + ' → ' + E.R.join(' + '));
            });
          }
          return (
            'Άσκηση: ' +
            plainHtml(x.t) +
            ' ' +
            plainHtml(S.skel(E)) +
            '\nΛύση (συντελεστές): ' +
            JSON.stringify({ L: E.L, R: E.R, k: E.k })
          );
        }
        var rec = { mode: x.m, sb: x.sb, q: x.q };
        return (
          'Άσκηση (' +
          LEVELS[grade] +
          '): ' +
          plainHtml(x.t) +
          '\n\nΣτο chem_problem: ' +
          JSON.stringify(rec) +
          '\n\n' +
          solutionText(
            guard(function () {
              return S.run(x);
            }),
          )
        );
      },
    },
    {
      name: 'element',
      title: 'Στοιχείο του περιοδικού πίνακα',
      description:
        'Στοιχεία ενός χημικού στοιχείου (σύμβολο ή ατομικός αριθμός): όνομα, μάζα, ηλεκτρονιακή δόμηση, στιβάδες, περίοδος, ομάδα, ηλεκτραρνητικότητα, ενέργεια ιοντισμού, ακτίνα.',
      inputSchema: object({ element: { type: 'string', description: 'π.χ. Na, Fe ή 26' } }, ['element']),
      run: function (a) {
        var A = window.Atom;
        var text = String(a.element == null ? '' : a.element).trim();
        var e = A.EL.find(function (x) {
          return String(x.z) === text || x.s.toLowerCase() === text.toLowerCase();
        });
        if (!e) fail('Άγνωστο στοιχείο: ' + text);
        var conf = A.conf(e.z);
        var shells = A.shells(e.z) || [];
        return [
          e.n + ' (' + e.s + '), Z = ' + e.z + ', Ar = ' + fmt(e.w, 4),
          'Ηλεκτρονιακή δόμηση: ' +
            Object.keys(conf)
              .map(function (k) {
                return k + supDigits(String(conf[k]));
              })
              .join(' '),
          shells.length ? 'Στιβάδες (K, L, M, …): ' + shells.join(', ') : '',
          'Περίοδος ' + A.per(e.z) + ', ομάδα ' + A.grp(e.z),
          e.x != null ? 'Ηλεκτραρνητικότητα (Pauling): ' + fmt(e.x) : '',
          e.ie != null ? '1η ενέργεια ιοντισμού: ' + e.ie + ' kJ/mol' : '',
          e.r != null ? 'Ατομική ακτίνα: ' + e.r + ' pm' : '',
        ]
          .filter(Boolean)
          .join('\n');
      },
    },
    {
      name: 'bond',
      title: 'Δεσμός δύο στοιχείων',
      description:
        'Τι ένωση κάνουν δύο στοιχεία: ιοντική ή ομοιοπολική, τύπος, πολικότητα, διαφορά ηλεκτραρνητικότητας (και πότε ο κανόνας της οκτάδας δεν φτάνει).',
      inputSchema: object({ a: { type: 'string' }, b: { type: 'string' } }, ['a', 'b']),
      run: function (a) {
        var A = window.Atom;
        var b = guard(function () {
          return A.bond(a.a, a.b);
        });
        if (!b) fail('Δεν βγαίνει ένωση από αυτά τα δύο.');
        return [
          b.f ? 'Ένωση: ' + chem(b.f) : '',
          b.t ? 'Δεσμός: ' + (b.t === 'ion' ? 'ιοντικός' : b.t === 'cov' ? 'ομοιοπολικός' : b.t) : '',
          b.d != null ? 'Διαφορά ηλεκτραρνητικότητας: ' + fmt(b.d) : '',
          b.n ? 'Σημείωση: ' + plainHtml(b.n) : '',
          'Λεπτομέρειες: ' + JSON.stringify(b),
        ]
          .filter(Boolean)
          .join('\n');
      },
    },
    {
      name: 'oxidation_numbers',
      title: 'Αριθμοί οξείδωσης',
      description: 'Οι αριθμοί οξείδωσης των στοιχείων μιας ένωσης ή ιόντος, με τα βήματα.',
      inputSchema: object({ formula: { type: 'string', description: 'π.χ. H2SO4, KMnO4, Cr2O7^2-' } }, ['formula']),
      run: function (a) {
        var A = window.Atom;
        var o = guard(function () {
          return A.oxi(String(a.formula == null ? '' : a.formula));
        });
        if (!o || !o.v) fail('Δεν διαβάστηκε ο τύπος.');
        var signed = function (n) {
          return (n > 0 ? '+' : '') + (Number.isInteger(n) ? String(n) : fmt(n));
        };
        // In a salt of a polyatomic ion one element may stand in both ions with different numbers.
        var nums = Object.keys(o.v)
          .map(function (el) {
            var n = o.v[el];
            if (Array.isArray(n)) return el + ': ' + signed(n[0]) + ' στο κατιόν, ' + signed(n[1]) + ' στο ανιόν';
            return el + ': ' + signed(n);
          })
          .join(', ');
        return [nums, '', 'Βήματα:']
          .concat(
            (o.st || []).map(function (s, i) {
              return i + 1 + '. ' + plainHtml(s);
            }),
          )
          .join('\n');
      },
    },
    {
      name: 'organic',
      title: 'Οργανική ένωση',
      description:
        'Όνομα (ελληνική IUPAC), συντακτικός και μοριακός τύπος οργανικής ένωσης χωρίς δακτυλίους. Γραφή όπως το SMILES: C, O, N, Cl, Br, I, = διπλός, # τριπλός, () διακλάδωση. Π.χ. CCO (αιθανόλη), C=CC (προπένιο), CC(C)C, CC(=O)O.',
      inputSchema: object({ smiles: { type: 'string' } }, ['smiles']),
      run: function (a) {
        var O = window.Org;
        // Outside text is read strictly: what the ring-free engine cannot name truly is refused.
        var m = guard(function () {
          return O.parse(String(a.smiles == null ? '' : a.smiles), { strict: true });
        });
        if (!m.a.length) fail('Δεν διαβάστηκε.');
        var flat = function (v) {
          return v == null ? '' : typeof v === 'string' ? plainHtml(v) : JSON.stringify(v);
        };
        var name = O.name(m);
        var lines = ['Όνομα: ' + (name == null ? '(η μηχανή δεν δίνει όνομα σε αυτό το μόριο)' : flat(name))];
        lines.push('Συντακτικός τύπος: ' + flat(O.cond(m)));
        lines.push('Μοριακός τύπος: ' + flat(O.formula(m)));
        return lines.join('\n');
      },
    },
  ];

  var INSTRUCTIONS =
    'Vintrelle: εργαστήριο χημείας Γυμνασίου–Λυκείου. mix: ό,τι θέλεις σε ένα ποτήρι, με τις αντιδράσεις, το pH, τα ιζήματα και τα αέρια, από μηχανή ισορροπίας (όχι έτοιμα πειράματα)· ' +
    'show_mix_in_app: το ίδιο στο παράθυρο, για τον μαθητή. balance_equation, chem_problem, practice_problem: λύτης ασκήσεων βήμα βήμα (στοιχειομετρία, διαλύματα, pH). ' +
    'element, bond, oxidation_numbers: στοιχεία, δεσμοί, αριθμοί οξείδωσης. organic: όνομα και τύπος οργανικής ένωσης. Γράφε στον μαθητή στα ελληνικά.';

  // In this order: the tools, then the document definition, then the PDF definition.
  // `helpers` is not read by the answerer: the engine tests and the benchmark reach the texts there.
  K.mcp({
    instructions: INSTRUCTIONS,
    tools: tools,
    helpers: {
      fmt: fmt,
      chem: chem,
      species: species,
      plainHtml: plainHtml,
      solutionText: solutionText,
      beaker: beaker,
    },
  });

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
