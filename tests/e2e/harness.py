"""One run of the built program in a world of its own, seen from outside.

A Session starts, inside the X server and the D-Bus session that the ctest
command line provides (xvfb-run -a, dbus-run-session):
  - the accessibility bus (at-spi-bus-launcher), through which the windows,
    their controls and their texts are read;
  - a private PulseAudio server with a null sink, whose monitor is recorded;
  - inotifywait on the program's MDA folder, which tells which sound files
    the program opened;
  - the program itself, from a private copy of its folder, so that nothing
    else opens files in that MDA folder.
Input goes in through xdotool, as a learner's clicks and keys. Everything
started here is ended when the session ends, whether the scenario passed or
not, and descendants left behind by a child are collected and ended too.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import xml.etree.ElementTree as ElementTree
from array import array

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
_libc = ctypes.CDLL(None, use_errno=True)


def _end_with_parent():
    # Runs in the child before exec: it gets SIGTERM should the harness die.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


class ScenarioFailure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise ScenarioFailure(message)


def wait_for(what, condition, timeout, interval=0.02):
    """Polls `condition` until it returns something true, at most `timeout`
    seconds, and returns that value; fails with `what` otherwise."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise ScenarioFailure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


# --- window layouts ---------------------------------------------------------

class Layout:
    """Where each control of a window sits, read from its Qt Designer file:
    name -> (left, top, width, height) in the client area. Control arrays
    keep the program's names: Label2_3 in the file is "Label2(3)"."""

    def __init__(self, ui_file):
        root = ElementTree.parse(ui_file).getroot()
        central = root.find("./widget/widget[@name='centralwidget']")
        size = central.find("./property[@name='minimumSize']/size")
        self.client_size = (int(size.find("width").text), int(size.find("height").text))
        self.controls = {}
        self._collect(central, 0, 0)

    def _collect(self, parent, left, top):
        for widget in parent.findall("./widget"):
            rect = widget.find("./property[@name='geometry']/rect")
            if rect is None:
                continue
            x, y, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
            self.controls[program_name(widget.get("name"))] = (left + x, top + y, w, h)
            self._collect(widget, left + x, top + y)


def program_name(ui_name):
    base, _, index = ui_name.rpartition("_")
    return f"{base}({index})" if base and index.isdigit() else ui_name


# --- the accessibility tree -------------------------------------------------

def children(node):
    try:
        return [node.get_child_at_index(i) for i in range(node.get_child_count())]
    except GLib.Error:
        return []  # the object went away while we looked


def descendants(node):
    for child in children(node):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def name_of(node):
    try:
        return node.get_name() if node is not None else None
    except GLib.Error:
        return None


def role_of(node):
    # A child read while its window is being built or destroyed can be None.
    if node is None:
        return None
    try:
        return node.get_role_name()
    except GLib.Error:
        return None


def has_state(node, state):
    try:
        return node.get_state_set().contains(state)
    except GLib.Error:
        return False


def showing(node):
    return has_state(node, Atspi.StateType.SHOWING)


def extents(node):
    """(x, y, width, height) on the screen."""
    rect = node.get_extents(Atspi.CoordType.SCREEN)
    return (rect.x, rect.y, rect.width, rect.height)


def text_of(node):
    """What a control shows: the text in a text box, the name of the rest
    (a label's text is its name)."""
    if role_of(node) != "text":
        return name_of(node)
    try:
        text = node.get_text_iface()
        return text.get_text(0, text.get_character_count())
    except GLib.Error:
        return None


class Window:
    """A top-level window of the program, with its controls found by their
    places in the window's layout."""

    def __init__(self, frame, kind, layout):
        self.frame = frame
        self.kind = kind
        self.layout = layout
        self.found = {}  # name -> node, looked up again when it moves or hides

    def client_origin(self):
        for node in children(self.frame):
            if role_of(node) == "filler":
                x, y, _, _ = extents(node)
                return x, y
        raise ScenarioFailure(f"the {self.kind} window has no client area")

    def control(self, name):
        """The showing control at the place where the layout puts `name`."""
        found = self.showing_at_place(name)
        check(len(found) == 1, f"{len(found)} showing controls where {name} of the {self.kind} window goes")
        self.found[name] = found[0]
        return found[0]

    def showing_at_place(self, name):
        """The showing controls at the place of `name` (the one of its size
        when there are several)."""
        left, top, width, height = self.layout.controls[name]
        ox, oy = self.client_origin()
        known = self.found.get(name)
        if known is not None and showing(known) and extents(known)[:2] == (ox + left, oy + top):
            return [known]
        at_place = []
        for node in descendants(self.frame):
            if not showing(node) or role_of(node) == "filler":
                continue
            x, y, w, h = extents(node)
            if (x, y) == (ox + left, oy + top):
                at_place.append((node, (w, h) == (width, height)))
        exact = [node for node, same_size in at_place if same_size]
        return exact or [node for node, _ in at_place] or self._check_boxes_within(ox + left, oy + top, width, height)

    def _check_boxes_within(self, left, top, width, height):
        """A check box names for assistive tools only the box and its text,
        which lie within the place of the control."""
        def within(node):
            x, y, w, h = extents(node)
            return left <= x and top <= y and x + w <= left + width and y + h <= top + height

        return [node for node in descendants(self.frame)
                if showing(node) and role_of(node) == "check box" and within(node)]

    def is_showing(self, name):
        """Whether `name` shows: nothing at its place is "no"; a lookup that
        goes wrong (no window, no such control, several at its place) fails
        the scenario rather than pass for "no"."""
        found = self.showing_at_place(name)
        check(len(found) <= 1, f"{len(found)} showing controls where {name} of the {self.kind} window goes")
        return len(found) == 1

    def text(self, name):
        return text_of(self.control(name))

    def menu_entry(self):
        for node in descendants(self.frame):
            if role_of(node) == "menu item":
                return node
        raise ScenarioFailure(f"the {self.kind} window has no menu entry")

    def focused(self):
        for node in descendants(self.frame):
            if has_state(node, Atspi.StateType.FOCUSED):
                return node
        return None

    def alive(self):
        return name_of(self.frame) is not None and showing(self.frame)


# --- the session --------------------------------------------------------------

class Session:
    WINDOW_FILES = {"menu": "menu.ui", "flash": "flash.ui", "practice": "study.ui", "test": "ttest.ui"}
    SILENCE = 300        # peak of 16-bit samples below which the sink is silent
    RECORD_RATE = 16000
    FOLDER_PREFIX = "fukisoku-e2e-"

    def __init__(self, name, build_dir, ui_dir, shots_dir):
        self.name = name
        self.build_dir = build_dir
        self.shots_dir = shots_dir
        self.layouts = {kind: Layout(os.path.join(ui_dir, file)) for kind, file in self.WINDOW_FILES.items()}
        self.children = []
        self.shot_count = 0
        self.opens = []      # (monotonic time, file name) of every open in MDA
        self.chunks = []     # (monotonic time, peak) of every recorded chunk
        self.lock = threading.Lock()
        self.program = None
        self.sound_names = {}

    # -- start and stop --

    def __enter__(self):
        _libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self._remove_abandoned_folders()
        self.folder = tempfile.mkdtemp(prefix=self.FOLDER_PREFIX, dir="/tmp")
        with open(os.path.join(self.folder, "owner"), "w") as owner:
            owner.write(str(os.getpid()))
        shutil.rmtree(self.shots_dir, ignore_errors=True)
        os.makedirs(self.shots_dir)
        self._prepare_program_folder()
        self._start_accessibility_bus()
        self._start_sound_server()
        self._start_recorder()
        self._start_file_watch()
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None:
            try:
                self.screenshot("failure")
            except Exception as error:  # the screen may be gone with the failure
                log(f"no failure screenshot: {error}")
            if self.program is not None:
                log("program's standard error:\n" + self.program_errors())
        self._stop_everything()
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def _remove_abandoned_folders(self):
        # A session killed outright (ctest's timeout) leaves its folder behind;
        # the next session removes the folders whose owner is gone.
        for entry in os.listdir("/tmp"):
            if not entry.startswith(self.FOLDER_PREFIX):
                continue
            folder = os.path.join("/tmp", entry)
            try:
                with open(os.path.join(folder, "owner")) as owner:
                    pid = int(owner.read())
            except (OSError, ValueError):
                # Not yet written by a session that is starting, unless old.
                try:
                    if time.time() - os.path.getmtime(folder) > 600:
                        shutil.rmtree(folder, ignore_errors=True)
                except OSError:
                    pass
                continue
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                shutil.rmtree(folder, ignore_errors=True)
            except PermissionError:
                pass  # someone else's, alive

    def _spawn(self, argv, **options):
        process = subprocess.Popen(argv, preexec_fn=_end_with_parent, **options)
        self.children.append(process)
        return process

    def start_helper(self, argv):
        """A small program of the tests beside the program under test: its
        process, the lines it prints as they come, and its X window once it
        shows one."""
        helper = self._spawn(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True, encoding="utf-8")
        lines = []

        def read():
            for line in helper.stdout:
                lines.append(line.rstrip("\n"))

        threading.Thread(target=read, daemon=True).start()

        def window():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(helper.pid)],
                                   capture_output=True, text=True, timeout=30).stdout.split()
            return found[0] if found else None

        return helper, lines, wait_for(f"the window of {os.path.basename(argv[0])}", window, 10)

    def _stop_everything(self):
        for process in reversed(self.children):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.children):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        # What our children left behind (the accessibility bus's daemons)
        # came to us as their reaper: end it too, by its own id.
        for pid in self._descendant_pids():
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 5
        while self._descendant_pids() and time.monotonic() < deadline:
            self._reap()
            time.sleep(0.02)
        for pid in self._descendant_pids():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self._reap()

    @staticmethod
    def _reap():
        try:
            while os.waitpid(-1, os.WNOHANG)[0] > 0:
                pass
        except ChildProcessError:
            pass

    @staticmethod
    def _descendant_pids():
        me = os.getpid()
        parents = {}
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if fields[0] != "Z":
                parents[int(entry)] = int(fields[1])
        found, frontier = [], [me]
        while frontier:
            parent = frontier.pop()
            for pid, ppid in parents.items():
                if ppid == parent:
                    found.append(pid)
                    frontier.append(pid)
        return found

    def _prepare_program_folder(self):
        # A copy, not a link: the program finds its folder through its own
        # executable's real path.
        self.program_folder = os.path.join(self.folder, "program")
        os.makedirs(self.program_folder)
        shutil.copy2(os.path.join(self.build_dir, "fukisoku"), self.program_folder)
        # What the installed program folder holds beside it: the voice that
        # speaks a teacher's new words, and its respellings.
        for name in ("speak-words", "respellings.txt"):
            shutil.copy2(os.path.join(self.build_dir, name), self.program_folder)
        for sub in ("Data", "MDA"):
            shutil.copytree(os.path.join(self.build_dir, sub), os.path.join(self.program_folder, sub))
        self.mda = os.path.join(self.program_folder, "MDA")
        self.runtime_dir = os.path.join(self.folder, "runtime")
        os.makedirs(self.runtime_dir, mode=0o700)

    def _start_accessibility_bus(self):
        # Ours alone: never the bus of a desktop session that ctest runs in.
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir))
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def bus_address():
            try:
                reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                          None, GLib.VariantType("(s)"),
                                          Gio.DBusCallFlags.NO_AUTO_START, 1000, None)
                return reply.unpack()[0]
            except GLib.Error:
                return None

        wait_for("the accessibility bus", bus_address, 10)
        Atspi.init()
        self.desktop = Atspi.get_desktop(0)

    def _start_sound_server(self):
        self.pulse_dir = os.path.join(self.folder, "pulse")
        os.makedirs(self.pulse_dir, mode=0o700)
        socket = os.path.join(self.pulse_dir, "native")
        self.pulse_server = "unix:" + socket
        environment = dict(os.environ, HOME=self.pulse_dir, XDG_RUNTIME_DIR=self.pulse_dir,
                           XDG_CONFIG_HOME=self.pulse_dir)
        environment.pop("PULSE_SERVER", None)
        # As root it warns that it runs in user mode; that is what we want.
        self.pulse = self._spawn(
            ["pulseaudio", "-n", "--daemonize=no", "--system=no", "--use-pid-file=no",
             "--exit-idle-time=-1", "--disallow-exit", "--disable-shm=yes",
             "--log-target=stderr", "--log-level=error",
             "-L", "module-null-sink sink_name=e2e rate=48000",
             "-L", f"module-native-protocol-unix auth-anonymous=1 socket={socket}"],
            env=environment, stderr=subprocess.DEVNULL)
        wait_for("the sound server", lambda: os.path.exists(socket) or self.pulse.poll() is not None, 10)
        check(self.pulse.poll() is None, "pulseaudio did not start")

    def _start_recorder(self):
        recorder = self._spawn(
            ["parec", f"--server={self.pulse_server}", "--device=e2e.monitor", "--raw",
             "--format=s16le", "--channels=1", f"--rate={self.RECORD_RATE}", "--latency-msec=20"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

        def read():
            while True:
                data = recorder.stdout.read1(4096)
                if not data:
                    return
                samples = array("h", data[: len(data) // 2 * 2])
                peak = max((abs(s) for s in samples), default=0)
                with self.lock:
                    self.chunks.append((time.monotonic(), peak))

        threading.Thread(target=read, daemon=True).start()
        # The monitor delivers silence while nothing plays: data means it runs.
        wait_for("the recording to run", lambda: len(self.chunks) > 5, 10)

    def _start_file_watch(self):
        self.opens = self.watch_opens(self.mda)

    def watch_opens(self, folder):
        """The (time, file name) of every open in `folder`, as it happens."""
        opens = []
        watch = self._spawn(["inotifywait", "-m", "-e", "open", "--format", "%f", folder],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, encoding="utf-8")
        for line in watch.stderr:
            if "Watches established" in line:
                break
        else:
            raise ScenarioFailure("inotifywait did not start")

        def read():
            for line in watch.stdout:
                with self.lock:
                    opens.append((time.monotonic(), line.rstrip("\n")))

        threading.Thread(target=read, daemon=True).start()
        return opens

    def program_environment(self, **platform):
        """The program's environment: its private folders and sound server,
        and `platform` (the window system's variables)."""
        environment = dict(os.environ,
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           SDL_AUDIODRIVER="pulseaudio",
                           PULSE_SERVER=self.pulse_server,
                           XDG_RUNTIME_DIR=self.runtime_dir,
                           HOME=self.folder,
                           XDG_DATA_HOME=os.path.join(self.folder, "data"),
                           XDG_DATA_DIRS=os.path.join(self.folder, "system-data"),
                           LANG="C.UTF-8",
                           **platform)
        environment.pop("LC_ALL", None)
        return environment

    def start_program(self):
        environment = self.program_environment(QT_QPA_PLATFORM="xcb")
        self.errors_file = open(os.path.join(self.folder, "program-stderr.txt"), "w+")
        self.program = self._spawn([os.path.join(self.program_folder, "fukisoku")],
                                   env=environment, stderr=self.errors_file,
                                   stdout=subprocess.DEVNULL, cwd=self.folder)
        log(f"program started, pid {self.program.pid}")
        return self.wait_window("menu")

    def program_errors(self):
        self.errors_file.flush()
        with open(self.errors_file.name) as errors:
            return errors.read()

    def wait_exit(self, timeout=30):
        """The program's exit status once it has ended. A program that hangs
        on its way out never ends; one that ends does so in well under a
        second here, but a loaded machine (a load of 9 on 2 cores) once took
        more than 10 s to close the sound server's connection, the display's
        and the accessibility bus's. 30 s tells the two apart and still stops
        a hang long before ctest's timeout."""
        try:
            return self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise ScenarioFailure(f"the program did not end within {timeout} s")

    # -- what is shown --

    def application(self):
        for app in children(self.desktop):
            try:
                if app is not None and app.get_process_id() == self.program.pid:
                    return app
            except GLib.Error:
                continue
        return None

    def top_levels(self):
        app = self.application()
        return [node for node in children(app) if node is not None and showing(node)] if app else []

    def window_kind(self, frame):
        for node in children(frame):
            if role_of(node) == "filler":
                _, _, w, h = extents(node)
                for kind, layout in self.layouts.items():
                    if layout.client_size == (w, h):
                        return kind
        return None

    def current_window(self):
        """The one window of the program when exactly one is open."""
        frames = [node for node in self.top_levels() if role_of(node) == "frame"]
        if len(frames) != 1:
            return None
        kind = self.window_kind(frames[0])
        return Window(frames[0], kind, self.layouts[kind]) if kind else None

    def wait_window(self, kind, timeout=10):
        def found():
            window = self.current_window()
            return window if window and window.kind == kind else None

        window = wait_for(f"the {kind} window", found, timeout)
        # A window's controls are placed when it is mapped; wait until its
        # client area sits where the layout says it is.
        wait_for(f"the {kind} window's layout", lambda: self._laid_out(window), timeout)
        self.focus(window)
        return window

    def focus(self, window):
        """Gives the window the keyboard, as a window manager does with a
        window that appears or gets back to the front (Xvfb runs none)."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid)],
                               capture_output=True, text=True, timeout=30)
        # A tooltip may be showing too: take the X window where the frame is.
        x, y, w, h = extents(window.frame)
        ids = [wid for wid in found.stdout.split() if self._x_geometry(wid) == (x, y, w, h)]
        check(len(ids) == 1, f"{len(ids)} X windows of the program where the {window.kind} window is")
        self.xdotool("windowfocus", "--sync", ids[0])
        wait_for(f"the {window.kind} window to be active", lambda: has_state(window.frame, Atspi.StateType.ACTIVE), 5)

    @staticmethod
    def _laid_out(window):
        try:
            window.client_origin()
            return True
        except ScenarioFailure:
            return False

    @staticmethod
    def _x_geometry(window_id):
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window_id],
                               capture_output=True, text=True, timeout=30).stdout
        values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        try:
            return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        except (KeyError, ValueError):
            return None

    def wait_message(self, timeout=10):
        """The text of the message box that is open, and its OK button."""
        def box():
            for node in self.top_levels():
                if role_of(node) in ("dialog", "alert"):
                    texts = [name_of(n) for n in descendants(node)
                             if role_of(n) == "label" and showing(n) and name_of(n)]
                    buttons = [n for n in descendants(node) if role_of(n) == "push button"]
                    if texts and buttons:
                        return node, texts, buttons
            return None

        node, texts, buttons = wait_for("a message box", box, timeout)
        check(name_of(node) == "不規則動詞", f"the message box's title is {name_of(node)!r}")
        check([name_of(b) for b in buttons] == ["OK"], f"the message box's buttons are {[name_of(b) for b in buttons]}")
        check(len(texts) == 1, f"the message box shows {texts}")
        return texts[0], buttons[0]

    def no_message_open(self):
        return not any(role_of(n) in ("dialog", "alert") for n in self.top_levels())

    def wait_message_closed(self, timeout=10):
        wait_for("the message box to close", self.no_message_open, timeout)

    # -- input --

    def click(self, node):
        x, y, w, h = extents(node)
        check(w > 0 and h > 0, f"{name_of(node)!r} has no area to click")
        self.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1")

    def click_control(self, window, name):
        self.click(window.control(name))

    def type(self, text):
        if text:
            self.xdotool("type", "--delay", "15", text)

    def key(self, *keys):
        self.xdotool("key", *keys)

    @staticmethod
    def xdotool(*arguments):
        subprocess.run(["xdotool", *arguments], check=True, timeout=30)

    # -- what is heard --

    def sound_name(self, word):
        """The MDA file that the program names for `word` (".mp3" added)."""
        if word not in self.sound_names:
            tool = os.path.join(self.build_dir, "fukisoku-lesson")
            result = subprocess.run([tool, "sound-name", word], check=True, capture_output=True, text=True)
            self.sound_names[word] = result.stdout.strip()
        return self.sound_names[word]

    def opens_since(self, since):
        with self.lock:
            return [(t, name) for t, name in self.opens if t >= since]

    def wait_opens(self, since, expected, timeout=5):
        """Waits until the files opened since `since` are `expected`, in order."""
        try:
            wait_for(f"the program to open {expected}",
                     lambda: [n for _, n in self.opens_since(since)] == expected, timeout)
        except ScenarioFailure:
            raise ScenarioFailure(f"opened {[n for _, n in self.opens_since(since)]}, not {expected}")

    def loudest_since(self, since, until=None):
        with self.lock:
            return max((p for t, p in self.chunks if t >= since and (until is None or t < until)), default=0)

    def wait_heard(self, since, what, timeout=5):
        wait_for(f"{what} to reach the sound server", lambda: self.loudest_since(since) > self.SILENCE, timeout)

    def wait_quiet(self, quiet_for=0.15, timeout=5):
        def quiet():
            now = time.monotonic()
            return self.loudest_since(now - quiet_for) <= self.SILENCE and self.chunks[-1][0] > now - 0.1

        wait_for("the sound to end", quiet, timeout)

    # -- pictures --

    def screenshot(self, state):
        self.shot_count += 1
        path = os.path.join(self.shots_dir, f"{self.shot_count:02d}-{state}.png")
        subprocess.run(["import", "-window", "root", path], check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path


def lesson(build_dir, number):
    """The verbs of lesson `number` as the program loads them:
    [(present, past, participle, gloss), ...]."""
    tool = os.path.join(build_dir, "fukisoku-lesson")
    result = subprocess.run([tool, "decode", os.path.join(build_dir, "Data", f"fv{number}.dat")],
                            check=True, capture_output=True, text=True, encoding="utf-8")
    lines = result.stdout.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    check(len(lines) % 4 == 0, f"lesson {number} does not decode to whole verbs")
    return [tuple(lines[i:i + 4]) for i in range(0, len(lines), 4)]


def spoken(form, column):
    """The word whose file speaks `form` in column `column` (0 present)."""
    return "red" if column > 0 and form == "read" else form
