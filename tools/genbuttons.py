#!/usr/bin/env python3
"""genbuttons.py: write a GtkBuilder file with N named buttons, each with a
handler of its own, for the benchmark (tools/bench.sh).

    tools/genbuttons.py N OUT.ui

One window holds a box; each button carries a label, a few properties like
those the Glade designer writes, and a clicked signal whose handler is named
after the button.
"""
import sys


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: genbuttons.py N OUT.ui", file=sys.stderr)
        return 2
    n = int(sys.argv[1])
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                  '<interface>\n'
                  '  <requires lib="gtk+" version="3.20"/>\n'
                  '  <object class="GtkWindow" id="window1">\n'
                  '    <property name="can_focus">False</property>\n'
                  '    <signal name="destroy" handler="on_window1_destroy" swapped="no"/>\n'
                  '    <child>\n'
                  '      <object class="GtkBox" id="box1">\n'
                  '        <property name="visible">True</property>\n'
                  '        <property name="orientation">vertical</property>\n')
        for i in range(1, n + 1):
            out.write('        <child>\n'
                      f'          <object class="GtkButton" id="btn_{i}">\n'
                      f'            <property name="label" translatable="yes">Button {i}</property>\n'
                      '            <property name="visible">True</property>\n'
                      '            <property name="can_focus">True</property>\n'
                      '            <property name="receives_default">True</property>\n'
                      f'            <signal name="clicked" handler="on_btn_{i}_clicked" swapped="no"/>\n'
                      '          </object>\n'
                      '          <packing>\n'
                      '            <property name="expand">False</property>\n'
                      '            <property name="fill">True</property>\n'
                      f'            <property name="position">{i - 1}</property>\n'
                      '          </packing>\n'
                      '        </child>\n')
        out.write('      </object>\n'
                  '    </child>\n'
                  '  </object>\n'
                  '</interface>\n')
    return 0


if __name__ == "__main__":
    sys.exit(main())
