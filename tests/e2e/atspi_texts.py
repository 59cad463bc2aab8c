#!/usr/bin/python3
# What a screen reader finds in one program over AT-SPI, one line per accessible object,
# "role|name|description":
#   atspi_texts.py PID             its windows, walked, indented by depth
#   atspi_texts.py PID --focus S   every object that takes the focus in the next S seconds
#                                  (popup menus are not in the tree; their entries are
#                                  announced as the keyboard reaches them)
#   atspi_texts.py PID --find ROLE NAME
#                                  where the first object of that role (pyatspi's name
#                                  without ROLE_, e.g. PUSH_BUTTON: the role's text differs
#                                  between releases) and name is on the screen,
#                                  "x y width height"; fails when there is none
#   atspi_texts.py PID --press ROLE NAME
#                                  runs that object's "Press" action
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


def find(accessible, role, name):
    if accessible.getRole() == role and accessible.name == name:
        return accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


pid = int(sys.argv[1])
if len(sys.argv) > 4 and sys.argv[2] in ("--find", "--press"):
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            found = find(application, getattr(pyatspi, "ROLE_" + sys.argv[3]), sys.argv[4])
            if found is None:
                continue
            if sys.argv[2] == "--find":
                box = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(box.x, box.y, box.width, box.height)
                sys.exit(0)
            actions = found.queryAction()
            names = [actions.getName(i) for i in range(actions.nActions)]
            if "Press" in names and actions.doAction(names.index("Press")):
                sys.exit(0)
            sys.exit(f"no Press among the actions {names}")
    sys.exit(f"no {sys.argv[3]} '{sys.argv[4]}' in process {pid}")
if len(sys.argv) > 3 and sys.argv[2] == "--focus":
    follow_focus(pid, float(sys.argv[3]))
    sys.exit(0)
for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.get_process_id() == pid:
        walk(application, 0)
        sys.exit(0)
sys.exit(f"no application with process id {pid} on the accessibility bus")
