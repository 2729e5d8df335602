#!/usr/bin/python3
"""The window as the desktop's screen reader reads it, through pyatspi on the
real accessibility bus.

  screen_reader_client.py check WINDOW_ID   the checks (xvfb_screen_reader_test.sh)
  screen_reader_client.py absent            the program is not on the bus
  screen_reader_client.py dump              the tree, one node a line
  screen_reader_client.py listen STOP_FILE  every event, counted (the storm's listener)
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

events = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump(seconds):
    """Lets the bus's events in for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(seconds, test):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        pump(0.05)
    return None


def application(seconds=20):
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Lirvane":
                return app
        return None
    return wait_for(seconds, find)


def role(node):
    return node.getRoleName()


def walk(node):
    yield node
    for child in node:
        yield from walk(child)


def text(node):
    return node.queryText().getText(0, -1)


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def describe(node):
    line = "[%s] %r" % (role(node), node.name)
    if node.description:
        line += " (%r)" % node.description
    try:
        line += " text=%r" % text(node)
    except NotImplementedError:
        pass
    try:
        action = node.queryAction()
        line += " actions=" + ",".join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        pass
    try:
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        line += " at %d,%d %dx%d" % (e.x, e.y, e.width, e.height)
    except NotImplementedError:
        pass
    return line + " {" + " ".join(sorted(states(node))) + "}"


def dump(node, depth=0):
    print("  " * depth + describe(node))
    for child in node:
        dump(child, depth + 1)


def click(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "click" not in names:
        fail("%r has no action click: %r" % (node.name, names))
    action.doAction(names.index("click"))


def note(event):
    data = event.detail1 if event.type.startswith("object:state-changed") else event.any_data
    events.append((event.type, event.source.name if event.source else None, data))


def check(window_id):
    app = application()
    if app is None:
        fail("the application Lirvane is not on the accessibility bus")
    for kind in ("object:text-changed:insert", "object:state-changed:focused", "object:property-change:accessible-name",
                 "window:create"):
        pyatspi.Registry.registerEventListener(note, kind)

    frames = [c for c in app if role(c) == "frame"]
    if [f.name for f in frames] != ["Греческий алфавит"]:
        fail("the application's windows: %r" % [(role(c), c.name) for c in app])
    frame = frames[0]
    if not {"active", "showing"} <= states(frame):
        fail("the frame is not active and showing: %r" % states(frame))

    letters = [n for n in walk(frame) if role(n) == "push button" and " — " in n.name]
    if len(letters) != 24:
        fail("%d letter buttons, not 24: %r" % (len(letters), [n.name for n in letters]))
    if letters[0].name != "Α — альфа" or letters[5].name != "Ζ — дзета" or letters[23].name != "Ω — омега":
        fail("the letters' names: %r" % [n.name for n in letters])
    panels = [n.name for n in frame if role(n) == "panel"]
    if panels != ["Алфавит", "Написание"]:
        fail("the group boxes: %r" % panels)
    animation = [n for n in walk(frame) if role(n) == "animation"]
    if len(animation) != 1 or not animation[0].description:
        fail("no writing panel with a description: %r" % [describe(n) for n in animation])
    name_label = [n for n in frame if role(n) == "label" and n.name == "Αλφάβητο"]
    if not name_label:
        fail("no name label reading Αλφάβητο: %r" % [describe(n) for n in frame if role(n) == "label"])
    name_label = name_label[0]
    for n in letters:
        e = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if e.width <= 0 or e.height <= 0:
            fail("%r has no place on the screen" % n.name)

    # The click: the label names the letter, and says so as it changes.
    click(letters[5])
    said = wait_for(10, lambda: text(name_label) == "Ζ, ζ (ζήτα)")
    if not said:
        fail("after a click on Ζ the name label reads %r" % text(name_label))
    inserted = wait_for(5, lambda: [e for e in events if e[0] == "object:text-changed:insert" and e[2] == "Ζ, ζ (ζήτα)"])
    if not inserted:
        fail("no text-changed event brought the new name: %r" % events)
    if "Ζ" not in animation[0].description:
        fail("the panel's description did not follow the letter: %r" % animation[0].description)
    print("clicked Ζ — дзета: the name label reads %r" % text(name_label))

    # Focus follows the keyboard's frame.
    def focused_names():
        return [e[1] for e in events if e[0] == "object:state-changed:focused" and e[2] == 1]
    for key, expected in (("Tab", "Α — альфа"), ("Tab", "Β — бета"), ("Right", "Γ — гамма"), ("shift+Tab", "Β — бета")):
        before = len(focused_names())
        subprocess.run(["xdotool", "key", "--window", window_id, key], check=True)
        got = wait_for(10, lambda: focused_names()[before:])
        if not got or got[-1] != expected:
            fail("%s: focus went to %r, not %r" % (key, got, expected))
        node = next(n for n in letters if n.name == expected)
        if "focused" not in states(node):
            fail("%r is not focused after %s" % (expected, key))
    print("focus followed Tab, Right and Shift+Tab")

    # The error box: Δ's animation is broken.
    delta = letters[3]
    click(delta)
    alert = wait_for(10, lambda: next((c for c in application() if role(c) == "alert"), None))
    if alert is None:
        fail("no alert after a click on Δ, whose animation is broken: %r" % [(role(c), c.name) for c in app])
    parts = list(alert)
    message = [n for n in parts if role(n) == "label"]
    ok = [n for n in parts if role(n) == "push button" and n.name == "OK"]
    if not message or not text(message[0]) or not ok:
        fail("the alert reads: %r" % [describe(n) for n in parts])
    if "modal" not in states(alert) or "focused" not in states(ok[0]):
        fail("the alert is not modal with OK focused: %r %r" % (states(alert), states(ok[0])))
    print("alert %r: %r" % (alert.name, text(message[0])))
    # Under the modal box no click reaches the window.
    click(letters[10])
    pump(1)
    if text(name_label) != "Δ, δ (δέλτα)":
        fail("under the box the name label reads %r" % text(name_label))
    click(ok[0])
    gone = wait_for(10, lambda: not [c for c in application() if role(c) == "alert"])
    if not gone:
        fail("the alert stayed after OK")
    print("OK closed the alert")


def absent():
    if application(5) is not None:
        fail("the program is on the bus")
    print("not on the bus")


def listen(stop_file):
    """Every event of every kind, its source read, until stop_file exists: a
    reader listening to the storm. Prints how many came."""
    count = [0]

    def counted(event):
        count[0] += 1
        # Read what a reader reads of it.
        try:
            event.source.name
            event.source.getState()
        except Exception:
            pass
    pyatspi.Registry.registerEventListener(counted, "object", "window", "focus")
    while not os.path.exists(stop_file):
        pump(0.2)
    print("events heard: %d" % count[0])
    if count[0] == 0:
        fail("no event came")


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "check":
        check(sys.argv[2])
    elif command == "absent":
        absent()
    elif command == "dump":
        app = application()
        if app is None:
            fail("the application Lirvane is not on the accessibility bus")
        dump(app)
    elif command == "listen":
        listen(sys.argv[2])
    else:
        fail("unknown command " + command)
