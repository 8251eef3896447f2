#!/usr/bin/env bash
# Rebuilds data/Signals2.def, data/Signals3.def and their class files
# (data/Classes2.def, data/Classes3.def) from the GTK reference manuals of the
# Debian packages libgtk2.0-doc and libgtk-3-doc; needs python3. The same
# manuals always give the same bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exec python3 "$root/tools/signals/make-signals.py" --docs /usr/share/gtk-doc/html "$root/data"
