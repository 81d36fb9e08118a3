"""The program as a native Wayland client in a headless Weston of its own.

A WaylandSession is a Session (harness.py) whose program runs on Qt's
wayland platform plugin, with DISPLAY unset, so that it cannot fall back to
X11 through XWayland; the program says which plugin it runs on when
FUKISOKU_REPORT_PLATFORM is set, and the scenario checks that line.

Wayland gives a client no way to place, click or type into another client's
window, so everything goes through the accessibility interface: buttons and
clickable labels are pressed by their AT-SPI action, text boxes are filled
through AT-SPI's editable text, one character at a time as typing does. What
is shown is read as in the X scenarios (positions there are relative to the
window, which is all the layouts need).
"""

import glob
import os
import shutil
import subprocess
import time

from harness import Session, ScenarioFailure, check, log, name_of, role_of, text_of, wait_for

from gi.repository import GLib  # noqa: E402


class WaylandSession(Session):
    SOCKET = "wayland-fukisoku"

    def __enter__(self):
        super().__enter__()
        os.environ.pop("DISPLAY", None)
        self._start_weston()
        return self

    def _start_weston(self):
        self.weston_log = os.path.join(self.folder, "weston.log")
        environment = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir)
        environment.pop("DISPLAY", None)
        environment.pop("WAYLAND_DISPLAY", None)
        # --debug lets weston-screenshooter take the screenshots.
        self.weston = self._spawn(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--no-config", "--debug",
             "--idle-time=0", "--width=1280", "--height=1024", f"--socket={self.SOCKET}",
             f"--log={self.weston_log}"],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=self.folder)
        socket = os.path.join(self.runtime_dir, self.SOCKET)
        wait_for("weston", lambda: os.path.exists(socket) or self.weston.poll() is not None, 15)
        check(self.weston.poll() is None, "weston did not start:\n" + self._weston_errors())

    def _weston_errors(self):
        try:
            with open(self.weston_log) as log_file:
                return log_file.read()[-2000:]
        except OSError:
            return ""

    def start_program(self):
        environment = self.program_environment(QT_QPA_PLATFORM="wayland",
                                               WAYLAND_DISPLAY=self.SOCKET,
                                               FUKISOKU_REPORT_PLATFORM="1")
        environment.pop("DISPLAY", None)
        self.errors_file = open(os.path.join(self.folder, "program-stderr.txt"), "w+")
        self.program = self._spawn([os.path.join(self.program_folder, "fukisoku")],
                                   env=environment, stderr=self.errors_file,
                                   stdout=subprocess.DEVNULL, cwd=self.folder)
        log(f"program started on Wayland, pid {self.program.pid}")
        return self.wait_window("menu", timeout=20)

    def current_window(self):
        # Windows come and go faster here than under Xvfb: a window read
        # while it is being destroyed is not the window yet.
        try:
            return super().current_window()
        except GLib.Error:
            return None

    def platform(self):
        for line in self.program_errors().splitlines():
            if line.startswith("fukisoku: platform "):
                return line.split(" ", 2)[2]
        return None

    # -- input, through AT-SPI --

    def focus(self, window):
        pass  # nothing to do: input does not go through the keyboard focus

    def click(self, node):
        try:
            actions = node.get_action_iface()
            names = [actions.get_action_name(i) for i in range(actions.get_n_actions())]
        except (GLib.Error, AttributeError):
            names = []
        for wanted in ("press", "click", "activate", "toggle"):
            for index, name in enumerate(names):
                if name.lower() == wanted:
                    actions.do_action(index)
                    return
        raise ScenarioFailure(f"{name_of(node)!r} ({role_of(node)}) has no action to press: {names}")

    def type_into(self, node, text):
        """Adds `text` to the end of the text box `node`, one character at a
        time, each a change of its own as a typed key makes; waits until the
        box has taken each (or has been emptied by the program)."""
        editable = node.get_editable_text_iface()
        for character in text:
            before = text_of(node) or ""
            editable.insert_text(len(before), character, len(character.encode("utf-8")))
            wait_for(f"{character!r} in {name_of(node)!r}",
                     lambda: text_of(node) in (before + character, ""), 5)

    def type(self, text):
        raise ScenarioFailure("under Wayland, text goes in through type_into")

    def key(self, *keys):
        raise ScenarioFailure("under Wayland there are no keys to send")

    # -- pictures --

    def screenshot(self, state):
        """weston-screenshooter writes the whole output into its working
        folder; the newest file is moved into the shots folder."""
        self.shot_count += 1
        path = os.path.join(self.shots_dir, f"{self.shot_count:02d}-{state}.png")
        work = os.path.join(self.folder, "shots")
        os.makedirs(work, exist_ok=True)
        environment = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir, WAYLAND_DISPLAY=self.SOCKET)
        environment.pop("DISPLAY", None)
        subprocess.run(["weston-screenshooter"], cwd=work, env=environment, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        taken = sorted(glob.glob(os.path.join(work, "*.png")), key=os.path.getmtime)
        if not taken:
            log(f"no screenshot of {state}")
            return None
        shutil.move(taken[-1], path)
        return path


# --- the scenario -------------------------------------------------------------

def wayland_scenario(session, build_dir):
    """Menu → lesson 1 → each drill and back; in the practice a form typed
    and its cue heard, then, with the OK cue's file gone, the beep heard
    instead (Qt's Wayland plugin has no beep of its own); 終了 → status 0."""
    from harness import lesson
    from scenarios import LESSON_TITLES, check_equal, check_lesson_list, open_drill

    started = time.monotonic()
    verbs = lesson(build_dir, 1)
    by_line = {" ".join(verb[:3]): verb for verb in verbs}
    ok_cue = session.sound_name("OK")

    menu = session.start_program()
    wait_for("the program's platform line", session.platform, 10)
    check_equal(session.platform(), "wayland", "the platform plugin")
    check_lesson_list(menu)
    session.screenshot("lesson-list")

    # Each drill, and back to the menu by its back button.
    flash = open_drill(session, menu, 1, 0, "flash")
    check_equal(flash.text("Label2"), "速さを選びＳｔａｒｔボタンをクリックして下さい。", "the flash cards' instruction")
    session.screenshot("flash")
    session.click_control(flash, "Command2")
    menu = session.wait_window("menu")
    check_lesson_list(menu)

    practice = open_drill(session, menu, 1, 1, "practice")
    check_equal(practice.text("Label2"), LESSON_TITLES[0], "the lesson title")
    verb = by_line.get(practice.text("Label4"))
    check(verb is not None, f"the model line {practice.text('Label4')!r} is no verb of lesson 1")
    since = time.monotonic()
    session.type_into(practice.control("Text1"), verb[0])
    session.wait_opens(since, [ok_cue])
    session.wait_heard(since, f"the OK cue for {verb[0]}")
    wait_for("the boxes to be emptied", lambda: [practice.text(b) for b in ("Text1", "Text2", "Text3")]
             == ["", "", ""], 5)
    session.screenshot("practice-form-typed")
    session.wait_quiet()

    # The OK cue's file gone: the cue cannot open, and the beep sounds.
    cue_file = os.path.join(session.mda, ok_cue)
    kept = cue_file + ".kept"
    os.rename(cue_file, kept)
    try:
        since = time.monotonic()
        session.type_into(practice.control("Text2"), verb[1])
        session.wait_heard(since, "the beep of the cue that cannot open")
        check_equal([name for _, name in session.opens_since(since)], [], "files opened for the missing cue")
        check_equal(practice.text("Text2"), verb[1], "the right form whose cue could not sound")
        session.wait_quiet()
    finally:
        os.rename(kept, cue_file)
    session.click_control(practice, "Command3")
    menu = session.wait_window("menu")
    check_lesson_list(menu)

    test = open_drill(session, menu, 1, 2, "test")
    check_equal(test.text("Label2"), LESSON_TITLES[0], "the lesson title")
    session.screenshot("test")
    session.click_control(test, "Command3")
    menu = session.wait_window("menu")
    check_lesson_list(menu)

    session.click(menu.menu_entry())
    check_equal(session.wait_exit(), 0, "the exit status after 終了")
    check("no sound device" not in session.program_errors(), "the program found no sound device")
    log(f"Wayland scenario: {time.monotonic() - started:.1f} s")
