#!/usr/bin/python3
"""Builds Kestrelgen's signal definition files and class files from the GTK
reference manuals (HTML, Debian packages libgtk2.0-doc and libgtk-3-doc) and
the types that the GTK libraries register.

For each major version it reads GTK's and GDK's manual and writes
  Signals<N>.def: every documented signal as a heading, the return type and
                  the prototype, in the layout that SIGDATA reads; the types
                  are named as GLib, GTK and cairo name them (int becomes
                  gint, CairoContext becomes cairo_t), since the manuals'
                  C base types do not exist in FreeBASIC;
  Classes<N>.def: one line per class or interface: the name, its parent and
                  the interfaces it implements (for an interface: its
                  prerequisites), from the manuals' "Object Hierarchy" trees
                  and, for the classes and interfaces that the manuals do not
                  show, from the type lines ("T name parent interfaces") of
                  tests/signals_probe.c built against that GTK version.
The output depends on nothing but the manuals and the probes' type lines:
running it twice gives the same bytes.

usage: make-signals.py [--docs DIR] --types2 FILE --types3 FILE OUTDIR
"""
import glob
import html
import os
import re
import sys

MANUALS = {2: ("gtk2", "gdk2"), 3: ("gtk3", "gdk3")}

# A signal heading: "The “name” signal" (older pages: ASCII quotes, h4),
# followed by the prototype. Property, child-property and style-property
# headings have the same shape but another last word.
HEADING = re.compile(
    r'<h([34])>The (?:<code class="literal">)?[“"]([^”"<]*)[”"](?:</code>)? '
    r'signal</h\1>\s*<pre class="programlisting">(.*?)</pre>(.*?)(?=<h[34]>The |<h[12]>|$)',
    re.S)
FLAGS = re.compile(r'<p>Flags: (.*?)</p>', re.S)
HIERARCHY = re.compile(
    r'\.object-hierarchy"></a><h2>Object Hierarchy</h2>\s*<pre class="screen">(.*?)</pre>',
    re.S)
IMPLEMENTS = re.compile(r'<p>\s*(\w+) (implements|requires)\s(.*?)</p>', re.S)
SECTION = re.compile(r'\.(implemented-interfaces|prerequisites)"></a><h2>[^<]*</h2>(.*?)</div>',
                     re.S)
# Signals that a manual describes only in its text and in the class structure
# of the page, without a signal section of their own: manual -> (page, class,
# signal). The prototype and the parent class are taken from that structure.
FROM_CLASS_STRUCT = {
    'gtk3': [('gtk3-GtkNativeDialog.html', 'GtkNativeDialog', 'response')],
}
IDENT = re.compile(r'^[A-Za-z_][A-Za-z0-9_]*$')
# The manuals' C base types and GLib's names for them; FreeBASIC's GTK binding
# knows only the latter (and a C long is not a FreeBASIC LONG).
BASE_TYPES = {
    'char': 'gchar', 'unsigned char': 'guchar',
    'short': 'gshort', 'unsigned short': 'gushort',
    'int': 'gint', 'unsigned int': 'guint', 'unsigned': 'guint',
    'long': 'glong', 'unsigned long': 'gulong',
    'float': 'gfloat', 'double': 'gdouble',
}


def text(fragment):
    """The plain text of an HTML fragment, non-breaking spaces as blanks."""
    t = html.unescape(re.sub(r'<[^>]*>', '', fragment))
    return t.replace('\u00a0', ' ')


def fail(msg):
    sys.stderr.write('make-signals: %s\n' % msg)
    sys.exit(1)


def cairo_name(name):
    """cairo's C name for the name of one of its GTypes (CairoContext is
    cairo_t, CairoFontOptions is cairo_font_options_t); other names as they
    are."""
    if name == 'CairoContext':
        return 'cairo_t'
    m = re.match(r'^Cairo([A-Z]\w*)$', name)
    if not m:
        return name
    return 'cairo_' + re.sub(r'(?<!^)([A-Z])', r'_\1', m.group(1)).lower() + '_t'


def c_type(words, where, is_return=False):
    """A type of the manual (its words, stars left out) as GLib names it:
    "const char" gives "const gchar", "CairoContext" gives "cairo_t". A
    return type loses its const: the program's reader joins the words of a
    return type into one."""
    const = words[:1] == ['const']
    base = ' '.join(words[1:] if const else words)
    base = cairo_name(BASE_TYPES.get(base, base))
    if not IDENT.match(base.replace('-', '_')):
        fail('%s: odd type %r' % (where, ' '.join(words)))
    return ('const ' if const and not is_return else '') + base


def parse_prototype(proto, where):
    """(return type, [(type words, stars, name)]) of a signal prototype."""
    t = ' '.join(text(proto).split()).rstrip(';').strip()
    if t.count('user_function') != 1:
        fail('%s: no single user_function in %r' % (where, t))
    ret, rest = t.split('user_function')
    rest = rest.strip()
    if not (rest.startswith('(') and rest.endswith(')')):
        fail('%s: parameter list not in parentheses: %r' % (where, rest))
    ret = ret.replace('*', ' * ').split()
    ret = c_type([w for w in ret if w != '*'], where, True) + ' *' * ret.count('*')
    params = []
    for p in rest[1:-1].split(','):
        words = p.replace('*', ' * ').split()
        stars = words.count('*')
        words = [w for w in words if w != '*']
        # Names keep the manual's spelling; "-" in a name (embedder-x) is read
        # as "_" by Kestrelgen.
        if len(words) < 2 or not IDENT.match(words[-1].replace('-', '_')):
            fail('%s: odd parameter %r' % (where, p))
        params.append((c_type(words[:-1], where), stars, words[-1]))
    if params[-1][0] != 'gpointer':
        fail('%s: last parameter is not gpointer user data' % where)
    return ret, params


def class_struct(folder, page, cls, signal, classes):
    """A signal definition from the virtual function of a class structure;
    records the structure's parent class too."""
    with open(os.path.join(folder, page), encoding='utf-8') as f:
        doc = text(f.read())
    m = re.search(r'struct %sClass \{(.*?)\};' % cls, doc, re.S)
    if not m:
        fail('%s: no class structure of %s' % (page, cls))
    parent = re.match(r'\s*(\w+)Class\s+parent_class;', m.group(1))
    fn = re.search(r'([\w ]+?)\s*\(\s*\*\s*%s\s*\)\s*\(([^)]*)\);' % signal.replace('-', '_'),
                   m.group(1))
    if not parent or not fn:
        fail('%s: %s of %s not in the class structure' % (page, signal, cls))
    classes.setdefault(cls, ['-', []])[0] = parent.group(1)
    ret, params = parse_prototype('%s user_function (%s, gpointer user_data)'
                                  % (fn.group(1), fn.group(2)), page + ': ' + signal)
    return (signal, ret, params, '', page + ' (class structure)')


def read_signals(folder, classes):
    """The signals of one manual, page by page in name order."""
    out = []
    extra = FROM_CLASS_STRUCT.get(os.path.basename(folder), [])
    for page in sorted(glob.glob(os.path.join(folder, '*.html'))):
        if os.path.basename(page).startswith('api-index'):
            continue
        with open(page, encoding='utf-8') as f:
            doc = f.read()
        for m in HEADING.finditer(doc):
            name = m.group(2)
            where = '%s: %s' % (os.path.basename(page), name)
            # Sections of private classes name the class: "Class::signal".
            if '::' in name:
                name = name.split('::')[-1]
            if not re.match(r'^[a-z][a-z0-9-]*$', name):
                fail('%s: odd signal name' % where)
            ret, params = parse_prototype(m.group(3), where)
            flags = FLAGS.search(m.group(4))
            out.append((name, ret, params,
                        ' '.join(text(flags.group(1)).split()) if flags else '',
                        os.path.basename(page)))
        for p, cls, signal in extra:
            if p == os.path.basename(page):
                out.append(class_struct(folder, p, cls, signal, classes))
    return out


def read_classes(folder, classes):
    """Adds parent and interfaces of every class in the pages' trees."""
    for page in sorted(glob.glob(os.path.join(folder, '*.html'))):
        with open(page, encoding='utf-8') as f:
            doc = f.read()
        for m in HIERARCHY.finditer(doc):
            stack = []  # (column, name)
            for line in text(m.group(1)).split('\n'):
                stripped = line.lstrip(' ╰├│─')
                if not stripped.strip():
                    continue
                name = stripped.split()[0]
                col = len(line) - len(stripped)
                while stack and stack[-1][0] >= col:
                    stack.pop()
                parent = stack[-1][1] if stack else '-'
                entry = classes.setdefault(name, ['-', []])
                if parent != '-':
                    if entry[0] not in ('-', parent):
                        fail('%s: %s has the parents %s and %s'
                             % (page, name, entry[0], parent))
                    entry[0] = parent
                stack.append((col, name))
        for s in SECTION.finditer(doc):
            for m in IMPLEMENTS.finditer(s.group(2)):
                names = re.split(r',| and ', ' '.join(text(m.group(3)).split()).rstrip('.'))
                entry = classes.setdefault(m.group(1), ['-', []])
                for n in (x.strip() for x in names):
                    if not IDENT.match(n):
                        fail('%s: odd interface name %r' % (page, n))
                    if n not in entry[1]:
                        entry[1].append(n)


def read_types(path, classes):
    """Adds the classes and interfaces of the probe's type lines that the
    manuals do not show; returns how many. Their interfaces are sorted, so
    that the order in which the library registered them does not matter."""
    added = seen = 0
    try:
        with open(path, encoding='utf-8') as f:
            lines = f.read().split('\n')
    except OSError as e:
        fail('%s: %s' % (path, e.strerror))
    for line in lines:
        words = line.split()
        if not words or words[0] != 'T':
            continue
        seen += 1
        if len(words) != 4 or not all(IDENT.match(w) for w in words[1:3]):
            fail('%s: odd type line %r' % (path, line))
        name, parent, ifaces = words[1], words[2], words[3]
        ifaces = [] if ifaces == '-' else ifaces.split(',')
        if not all(IDENT.match(i) for i in ifaces):
            fail('%s: odd type line %r' % (path, line))
        if name not in classes:
            classes[name] = [parent, sorted(ifaces)]
            added += 1
    if seen == 0:
        fail('%s: no type lines' % path)
    return added


def signals_file(version, titles, signals):
    lines = ['Signal definitions of GTK %d, taken from the %s.' % (version, ' and the '.join(titles)),
             'Written by tools/signals/make-signals.sh; edit the converter, not this file.',
             'Each definition: its heading, the return type and the prototype; the first',
             'parameter is the class that emits the signal, the last is the user data.',
             'Types are named as GLib, GTK and cairo name them (gint for the manuals\' int,',
             'cairo_t for CairoContext).',
             '']
    for name, ret, params, flags, page in signals:
        lines.append('The "%s" signal' % name)
        lines.append(ret)
        indent = ' ' * len('user_function (')
        for i, (typ, stars, pname) in enumerate(params):
            head = 'user_function (' if i == 0 else indent
            tail = ')' if i == len(params) - 1 else ','
            lines.append('%s%s %s%s%s' % (head, typ, '*' * stars, pname, tail))
        lines.append(('Flags: %s; ' % flags if flags else '') + 'from ' + page)
        lines.append('')
    return '\n'.join(lines)


def classes_file(version, titles, classes):
    lines = ['# Classes and interfaces of GTK %d with their parents and interfaces,' % version,
             '# taken from the "Object Hierarchy" and "Implemented Interfaces" sections',
             '# of the %s;' % ' and the '.join(titles),
             '# the classes that the manuals do not show, from the types that the GTK %d' % version,
             '# libraries register.',
             '# Written by tools/signals/make-signals.sh; edit the converter, not this file.',
             '# Each line: name, parent ("-" for none), implemented interfaces (for an',
             '# interface: the types it requires).']
    for name in sorted(classes):
        parent, ifaces = classes[name]
        lines.append(' '.join([name, parent] + ifaces))
    return '\n'.join(lines) + '\n'


def main(argv):
    docs = '/usr/share/gtk-doc/html'
    types = {}
    while len(argv) >= 2 and argv[0] in ('--docs', '--types2', '--types3'):
        if argv[0] == '--docs':
            docs = argv[1]
        else:
            types[int(argv[0][-1])] = argv[1]
        argv = argv[2:]
    if len(argv) != 1 or sorted(types) != sorted(MANUALS):
        fail('usage: make-signals.py [--docs DIR] --types2 FILE --types3 FILE OUTDIR')
    outdir = argv[0]
    for version, manuals in sorted(MANUALS.items()):
        signals, classes, titles = [], {}, []
        for manual in manuals:
            folder = os.path.join(docs, manual)
            book = os.path.join(folder, manual + '.devhelp2')
            if not os.path.isfile(book):
                fail('manual %s not found (install libgtk2.0-doc and libgtk-3-doc)' % folder)
            with open(book, encoding='utf-8') as f:
                titles.append(re.search(r'<book [^>]*title="([^"]*)"', f.read()).group(1))
            read_classes(folder, classes)
            signals += read_signals(folder, classes)
        shown = len(classes)
        added = read_types(types[version], classes)
        for name, data in (('Signals%d.def' % version, signals_file(version, titles, signals)),
                           ('Classes%d.def' % version, classes_file(version, titles, classes))):
            with open(os.path.join(outdir, name), 'w', encoding='utf-8', newline='\n') as f:
                f.write(data)
        print('GTK %d: %d signals, %d classes (%d from the manuals, %d from the type system)'
              % (version, len(signals), len(classes), shown, added))


if __name__ == '__main__':
    main(sys.argv[1:])
