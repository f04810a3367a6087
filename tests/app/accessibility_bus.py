#!/usr/bin/env python3
"""Reads every window of the tool through the accessibility bus (AT-SPI), as
a screen reader does, under a virtual X server with a private session bus.

Each focusable control must have a role and a name, and no two controls of
one window may share a name. Names that are English texts the chosen
language replaces are noted. Exits 77 (skipped) only when the X server, the
buses or the Python bindings are not installed.

Usage: accessibility_bus.py WINDOWS_PROGRAM
"""
import importlib.util
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


def find_bus_launcher():
    for path in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher",
                 "/usr/lib/x86_64-linux-gnu/at-spi-bus-launcher"):
        if os.access(path, os.X_OK):
            return path
    return shutil.which("at-spi-bus-launcher")


def missing_tools():
    missing = [tool for tool in ("Xvfb", "dbus-daemon") if not shutil.which(tool)]
    if not find_bus_launcher():
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("pyatspi (python3-pyatspi)")
    return missing


def start_xvfb(children):
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    children.append(xvfb)
    os.close(write_fd)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_fd], [], [], 1)
        if ready:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_fd)
    if not number.strip():
        sys.exit("Xvfb did not start")
    return ":" + number.decode().strip()


def start_session_bus(children, folder):
    config = os.path.join(folder, "session.conf")
    with open(config, "w") as f:
        # The standard session bus, listening in our own folder only.
        f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
                ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                '<busconfig><type>session</type><listen>unix:dir=%s</listen>'
                '<standard_session_servicedirs/>'
                '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n' % folder)
    bus = subprocess.Popen(["dbus-daemon", "--config-file", config, "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    children.append(bus)
    address = bus.stdout.readline().decode().strip()
    if not address:
        sys.exit("the session bus did not start")
    return address


def normal(text):
    return " ".join(text.replace("&", "").split())


def walk(accessible, pyatspi, found, depth=0):
    """Collects (role, name, path) of the focusable, showing controls."""
    if accessible is None or depth > 60:
        return
    try:
        states = accessible.getState()
        role = accessible.getRole()
    except Exception:
        return
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    if states.contains(pyatspi.STATE_FOCUSABLE):
        found.append((accessible.getRoleName(), role, accessible.name or "", accessible))
    # A table's or list's cells, a drop-down's items and a text's insides
    # are its content, not controls of the window.
    if role in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX,
                pyatspi.ROLE_TREE, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
                pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SCROLL_BAR):
        return
    for i in range(accessible.childCount):
        try:
            child = accessible.getChildAtIndex(i)
        except Exception:
            continue
        walk(child, pyatspi, found, depth + 1)


def shown_window(pyatspi, pid, timeout=20):
    """The application's window that is showing, once it has controls."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is None or app.get_process_id() != pid:
                    continue
            except Exception:
                continue
            for j in range(app.childCount):
                window = app.getChildAtIndex(j)
                try:
                    if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
                        return window
                except Exception:
                    continue
        time.sleep(0.2)
    return None


def check(program):
    missing = missing_tools()
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIP

    children = []
    folder = tempfile.mkdtemp(prefix="velota-a11y-")
    try:
        display = start_xvfb(children)
        address = start_session_bus(children, folder)
        os.environ["DISPLAY"] = display
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ.pop("XAUTHORITY", None)
        launcher = subprocess.Popen([find_bus_launcher(), "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        children.append(launcher)
        time.sleep(0.5)

        # Only now: the bindings connect to the bus when first imported.
        import pyatspi

        env = dict(os.environ)
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
                    # Leaks are the other tests' concern; this one reads windows.
                    "ASAN_OPTIONS": "detect_leaks=0"})
        windows = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
        children.append(windows)

        english = set()
        faults = []
        windows_seen = 0
        while True:
            line = windows.stdout.readline().decode("utf-8")
            if not line:
                faults.append("the window program ended early (status %s)" % windows.poll())
                break
            line = line.rstrip("\n")
            if line.startswith("ENGLISH "):
                english = {normal(t) for t in json.loads(line[len("ENGLISH "):])}
                continue
            if line == "DONE":
                break
            if line.startswith("ERROR "):
                faults.append(line)
                break
            if not line.startswith("WINDOW "):
                continue
            step = line[len("WINDOW "):]
            windows_seen += 1
            window = shown_window(pyatspi, windows.pid)
            if window is None:
                faults.append("%s: not found on the accessibility bus" % step)
            else:
                controls = []
                walk(window, pyatspi, controls)
                if not controls:
                    faults.append("%s: no focusable control found" % step)
                names = {}
                for role_name, role, name, _ in controls:
                    label = "%s: %s \"%s\"" % (step, role_name, name)
                    # A label takes the focus only so that its text can be
                    # selected; an empty one (an answer not given yet) holds
                    # nothing to read.
                    if role == pyatspi.ROLE_LABEL and not name.strip():
                        continue
                    if role in (pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN):
                        faults.append("%s: a control without a role" % label)
                    if not name.strip():
                        faults.append("%s: a control without a name" % label)
                        continue
                    # Names follow the captions; a caption still written in
                    # English is the Italian window test's finding, so here it
                    # is only noted.
                    if normal(name) in english:
                        print("note: %s: named in English" % label)
                    names.setdefault(normal(name), []).append(role_name)
                for name, roles in sorted(names.items()):
                    if len(roles) > 1:
                        faults.append("%s: %d controls named \"%s\" (%s)" % (step, len(roles), name, ", ".join(roles)))
                print("%s: %d controls" % (step, len(controls)))
            windows.stdin.write(b"next\n")
            windows.stdin.flush()
        if windows_seen == 0:
            faults.append("no window was shown")
        windows.wait(timeout=30)
        if windows.returncode != 0:
            faults.append("the window program exited with status %d" % windows.returncode)
        for fault in faults:
            print("FAULT " + fault)
        return 1 if faults else 0
    finally:
        for child in reversed(children):
            if child.poll() is None:
                child.send_signal(signal.SIGTERM)
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    child.kill()
        shutil.rmtree(folder, ignore_errors=True)


def system_python_with_bindings():
    """The distribution's interpreter, whose packages hold the bindings,
    when the one running this script (a private one, say) lacks them."""
    if importlib.util.find_spec("pyatspi") is not None:
        return None
    for python in ("/usr/bin/python3",):
        if os.path.realpath(python) != os.path.realpath(sys.executable) and os.access(python, os.X_OK):
            found = subprocess.run([python, "-c", "import importlib.util, sys; "
                                    "sys.exit(importlib.util.find_spec('pyatspi') is None)"])
            if found.returncode == 0:
                return python
    return None


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    python = system_python_with_bindings()
    if python:
        os.execv(python, [python] + sys.argv)
    sys.exit(check(sys.argv[1]))
