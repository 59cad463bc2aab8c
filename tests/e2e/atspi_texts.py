#!/usr/bin/python3
# What a screen reader finds in one program over AT-SPI, one line per accessible object,
# "role|name|description":
#   atspi_texts.py PID             its windows, walked, indented by depth
#   atspi_texts.py PID --focus S   every object that takes the focus in the next S seconds
#                                  (popup menus are not in the tree; their entries are
#                                  announced as the keyboard reaches them)
import sys

import pyatspi


def line(accessible):
    return f"{accessible.getRoleName()}|{accessible.name}|{accessible.description}"


def walk(accessible, depth):
    print("  " * depth + line(accessible))
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1)


def follow_focus(pid, seconds):
    from gi.repository import GLib

    def on_focus(event):
        if event.detail1 == 1 and event.source.get_process_id() == pid:
            print(line(event.source), flush=True)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()


pid = int(sys.argv[1])
if len(sys.argv) > 3 and sys.argv[2] == "--focus":
    follow_focus(pid, float(sys.argv[3]))
    sys.exit(0)
for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.get_process_id() == pid:
        walk(application, 0)
        sys.exit(0)
sys.exit(f"no application with process id {pid} on the accessibility bus")
