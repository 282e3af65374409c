# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X desktop (Xvfb and openbox) and the Zorv program in it, worked with xdotool."""

import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

PROGRAM = os.environ.get("ZORV_PROGRAM", "")
WAIT_SECONDS = int(os.environ.get("ZORV_E2E_WAIT", "30"))


def wait_for(condition, message, seconds=WAIT_SECONDS):
    """Waits until condition() holds, asking again and again; a busy machine only makes it take longer."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.1)
    if not condition():
        raise AssertionError(message)


def wait_file(path, complete, message=None):
    """The bytes of the file once it is there and complete(bytes) holds: a program may write it a moment
    after its dialog has closed."""
    def read():
        try:
            with open(path, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None
    wait_for(lambda: (data := read()) is not None and complete(data),
             message or f"{path} is not there as awaited: {read()!r}")
    return read()


class SessionBus:
    """A D-Bus session bus of the test's own. Without one, libdbus starts a bus for the X display where
    dbus-x11 is installed (as on every desktop), and two programs on one display would find each other."""

    def __init__(self):
        read_fd, write_fd = os.pipe()
        # Its own process group, so that nothing it starts outlives it.
        self.process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                         f"--print-address={write_fd}"], pass_fds=[write_fd],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.address = pipe.readline().strip()
        if not self.address:
            self.close()
            raise AssertionError("the session bus did not start")

    def close(self):
        stop_group(self.process)


def stop_group(process):
    """Ends a process started in a session of its own, and what it started."""
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


class Desktop:
    """Xvfb on a free display with a window manager, so focus moves to new dialogs as on a desktop, and a
    session bus of its own for the programs on it."""

    def __init__(self):
        read_fd, write_fd = os.pipe()
        # Without a reset when its last client leaves: a first look at the root window would otherwise
        # close the window manager's connection as it is being made.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        self.display = ":" + number
        self.bus = SessionBus()
        # A runtime folder of its own: the accessibility bus keeps its socket there, and a test beside it
        # on the same machine would otherwise take it over or remove it.
        self.runtime = tempfile.mkdtemp(prefix="zorv-e2e-runtime-")
        os.chmod(self.runtime, 0o700)
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                        DBUS_SESSION_BUS_ADDRESS=self.bus.address, XDG_RUNTIME_DIR=self.runtime)
        self.env.pop("QT_QPA_PLATFORMTHEME", None)
        # In a sanitizer build the leak reports name whole stacks, through the system's libraries too, so
        # that a suppression can name the one report of Qt's own it is for.
        if "ASAN_OPTIONS" in self.env:
            self.env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        self.wm = subprocess.Popen(["openbox"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(self.window_manager_runs, "the window manager did not start")

    def window_manager_runs(self):
        """True once a window manager has said so on the root window, as openbox does when it is ready."""
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                capture_output=True, text=True, timeout=WAIT_SECONDS)
        return "window id #" in result.stdout

    def close(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        self.bus.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                timeout=WAIT_SECONDS + 10)
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def windows(self, name):
        """Visible windows whose title is exactly name."""
        out = self.xdotool("search", "--onlyvisible", "--name", f"^{name}$", check=False)
        return [w for w in out.split() if w]

    def wait_window(self, name, count=1):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            found = self.windows(name)
            if len(found) >= count:
                return found[-1]
            time.sleep(0.1)
        raise AssertionError(f"no window titled {name!r} appeared")

    def wait_no_window(self, name):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            if not self.windows(name):
                return
            time.sleep(0.1)
        raise AssertionError(f"the window titled {name!r} did not close")

    def active_title(self):
        return self.xdotool("getactivewindow", "getwindowname", check=False)

    def wait_active(self, name):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            if self.active_title() == name:
                return
            time.sleep(0.1)
        raise AssertionError(f"the window {name!r} did not get the focus (active: {self.active_title()!r})")

    def wait_focus_leaves(self, window):
        """Waits until a window other than this one (a dialog it opened) has the focus."""
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            active = self.xdotool("getactivewindow", check=False)
            if active and active != window:
                return
            time.sleep(0.1)
        raise AssertionError("no other window got the focus")

    def key(self, *keys):
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)
            time.sleep(0.15)

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)
        time.sleep(0.2)

    def geometry(self, window):
        x, y, width, height = self.placement(window)
        return width, height

    def placement(self, window):
        """Where a window stands on the screen: x, y, width and height."""
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path], check=True)


class AccessibilityBus:
    """The accessibility bus of at-spi2-core on the desktop's session bus (its registry starts on demand),
    so that a test reads the program as a screen reader does. Programs started on the desktop afterwards
    have their accessibility switched on."""

    LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
    PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_probe.py")
    # The at-spi2 bindings are the system Python's (python3-gi), not a virtual environment's.
    PYTHON = os.environ.get("ZORV_ATSPI_PYTHON", "/usr/bin/python3")

    def __init__(self, desktop):
        self.desktop = desktop
        desktop.env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        # Its own process group: the accessibility bus and the registry it starts end with it.
        self.launcher = subprocess.Popen([self.LAUNCHER, "--launch-immediately"], env=desktop.env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         start_new_session=True)
        deadline = time.monotonic() + WAIT_SECONDS
        while not self._bus_known():
            if time.monotonic() > deadline:
                self.close()
                raise AssertionError("the accessibility bus did not start")
            time.sleep(0.1)

    def _bus_known(self):
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                 "org.a11y.Bus.GetAddress"], env=self.desktop.env, capture_output=True,
                                text=True, timeout=WAIT_SECONDS)
        return result.returncode == 0 and "unix:" in result.stdout

    def close(self):
        stop_group(self.launcher)

    def texts(self, application="Zorv"):
        """The objects of the application that offer a text: window, name, role, text, caret,
        selections, focused, editable."""
        result = subprocess.run([self.PYTHON, self.PROBE, application], env=self.desktop.env,
                                capture_output=True, text=True, timeout=WAIT_SECONDS + 30)
        if result.returncode != 0:
            raise AssertionError(f"reading the accessibility bus failed: {result.stderr.strip()}")
        return json.loads(result.stdout)

    def wait_text(self, window, name, until=None, application="Zorv"):
        """The text object called name in the window titled window, once the bus shows it (and, with
        until, once until(object) holds)."""
        deadline = time.monotonic() + WAIT_SECONDS
        seen = []
        while time.monotonic() < deadline:
            seen = [item for item in self._read_while_waiting(self.texts, application, deadline)
                    if item["window"] == window and item["name"] == name]
            if seen and (until is None or until(seen[0])):
                return seen[0]
            time.sleep(0.3)
        raise AssertionError(f"no text {name!r} in the window {window!r} as awaited; the bus shows: {seen}")

    @staticmethod
    def _read_while_waiting(read, application, deadline):
        """What read(application) gives; a reading that fails (the bus slow to answer on a busy machine)
        counts as nothing seen yet, until the deadline."""
        try:
            return read(application)
        except (AssertionError, subprocess.TimeoutExpired):
            if time.monotonic() > deadline:
                raise
            return []


    def tree(self, application="Zorv"):
        """Every object of the application: window, role, name, description, states, interfaces, labels,
        and the role of the object it is in."""
        result = subprocess.run([self.PYTHON, self.PROBE, "--tree", application], env=self.desktop.env,
                                capture_output=True, text=True, timeout=WAIT_SECONDS + 30)
        if result.returncode != 0:
            raise AssertionError(f"reading the accessibility bus failed: {result.stderr.strip()}")
        return json.loads(result.stdout)

    def wait_objects(self, what, until, application="Zorv"):
        """The objects for which until(object) holds, once the bus shows at least one."""
        deadline = time.monotonic() + WAIT_SECONDS
        seen = []
        while time.monotonic() < deadline:
            seen = [item for item in self._read_while_waiting(self.tree, application, deadline) if until(item)]
            if seen:
                return seen
            time.sleep(0.3)
        raise AssertionError(f"no {what} on the bus as awaited")

    def wait_object(self, what, until, application="Zorv"):
        return self.wait_objects(what, until, application)[0]

    def events(self, application="Zorv"):
        """Starts hearing the application's events, as a screen reader does; the recorder it returns
        waits for the one awaited."""
        return EventRecorder(self, application)


class EventRecorder:
    """The events a screen reader hears from a program, each a record of type, details and source."""

    def __init__(self, bus, application):
        self.file = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([bus.PYTHON, bus.PROBE, "--events", application], env=bus.desktop.env,
                                        stdout=self.file, stderr=subprocess.DEVNULL, start_new_session=True)
        wait_for(lambda: any(e["type"] == "listening" for e in self.heard()), "the event listener did not start")

    def heard(self):
        self.file.seek(0)
        return [json.loads(line) for line in self.file.read().splitlines() if line.strip()]

    def mark(self):
        """How many events came so far: wait() after a mark looks only at those that came later."""
        return len(self.heard())

    def wait(self, what, until, since=0):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            found = [e for e in self.heard()[since:] if e["type"] != "error" and until(e)]
            if found:
                return found[0]
            time.sleep(0.2)
        raise AssertionError(f"no event {what} came; heard: {self.heard()[since:][-30:]}")

    def close(self):
        stop_group(self.process)
        self.file.close()


class Zorv:
    """The program copied into its own folder, so that its settings file lands there."""

    def __init__(self, desktop, folder, log_folder=None):
        self.desktop = desktop
        self.folder = folder
        self.log = os.path.join(log_folder or folder, "zorv.log")
        self.program = os.path.join(folder, "zorv")
        if not os.path.exists(self.program):
            shutil.copy2(PROGRAM, self.program)
            help_file = os.path.join(os.path.dirname(PROGRAM), "ZORV.HLP")
            if os.path.exists(help_file):
                shutil.copy2(help_file, folder)
        self.process = None

    @property
    def settings_file(self):
        return os.path.join(self.folder, "zorv.INI")

    def start(self, *args):
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen([self.program, *args], cwd=self.folder, env=self.desktop.env,
                                            stdout=log, stderr=log)
        return self.desktop.wait_window("Zorv")

    def output(self):
        """What the program wrote to its standard output and error streams (sanitizer reports among them)."""
        with open(self.log, errors="replace") as log:
            return log.read()

    def window(self):
        """The program's main window (the first visible window of its process titled Zorv)."""
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            out = self.desktop.xdotool("search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                                       "--name", "^Zorv$", check=False)
            found = out.split()
            if found:
                return found[0]
            time.sleep(0.1)
        raise AssertionError("the main window did not appear")

    def activate(self):
        """Brings the main window to the front and gives it the focus, as a task bar would. Asked of the
        window manager until it is done; never by a click, which would land on whichever of the program's
        windows stands over the main window's caption."""
        window = self.window()
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            self.desktop.xdotool("windowactivate", window, check=False)
            self.desktop.xdotool("windowraise", window, "windowfocus", window, check=False)
            try:
                wait_for(lambda: self.desktop.xdotool("getactivewindow", check=False) == window, "", 1.0)
                return
            except AssertionError:
                if time.monotonic() > deadline:
                    raise AssertionError("the main window did not get the focus") from None

    def assert_nothing_in_front(self, message):
        """Insert opens Add over the main window and Escape closes it again: keys are handled in turn, so
        no box that an earlier key or the start put up stands in front (it would take the Insert)."""
        self.desktop.key("Insert")
        try:
            self.desktop.wait_active("Add")
        except AssertionError:
            raise AssertionError(f"{message} (the active window is {self.desktop.active_title()!r})")
        self.desktop.key("Escape")
        self.desktop.wait_no_window("Add")
        self.desktop.wait_active("Zorv")

    def wait_exit(self):
        try:
            status = self.process.wait(WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            titles = [self.desktop.xdotool("getwindowname", w, check=False) for w in
                      self.desktop.xdotool("search", "--onlyvisible", "--pid", str(self.process.pid),
                                           check=False).split()]
            raise AssertionError(f"Zorv did not end; its windows: {titles}, the active one: "
                                 f"{self.desktop.active_title()!r}")
        if status != 0:
            print(self.output()[-4000:])
        return status

    def running(self):
        return self.process is not None and self.process.poll() is None

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()

    def write_settings(self, **values):
        with open(self.settings_file, "w", encoding="utf-8") as f:
            f.write("[ZORV]\n")
            for key, value in values.items():
                f.write(f"{key}={value}\n")

    def settings_keys(self):
        with open(self.settings_file, encoding="utf-8") as f:
            return [line.split("=", 1)[0] for line in f.read().splitlines() if "=" in line]

    def settings(self):
        with open(self.settings_file, encoding="utf-8") as f:
            return dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)


class DesktopTest(unittest.TestCase):
    """A fresh desktop and folder for each test."""

    def setUp(self):
        if not PROGRAM or not os.path.exists(PROGRAM):
            self.fail("ZORV_PROGRAM does not name the built program")
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close)
        self.tmp = tempfile.TemporaryDirectory(prefix="zorv-e2e-")
        self.addCleanup(self.tmp.cleanup)
        self.folder = self.tmp.name
        self.zorv = Zorv(self.desktop, self.folder)
        self.addCleanup(self.zorv.kill)
        self.addCleanup(self.show_output_on_failure)

    def show_output_on_failure(self):
        result = getattr(getattr(self, "_outcome", None), "result", None)
        failed = result is not None and any(test is self for test, _ in result.failures + result.errors)
        log = os.path.join(self.folder, "zorv.log")
        if failed and os.path.exists(log):
            with open(log, errors="replace") as f:
                print(f"--- what Zorv printed:\n{f.read()[-4000:]}")

    def path(self, name):
        return os.path.join(self.folder, name)

    def write_bytes(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read_bytes(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()
