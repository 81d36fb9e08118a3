"""The input method of a Japanese desktop against the answer boxes: IBus with
Mozc in hiragana mode, as a learner may have left it. An ordinary Qt line
edit shows first that the method is live ("go" becomes "ご"); then the same
keys typed into the practice and test boxes give "go", and a verb's present
form typed through the method completes its form and the OK cue sounds.

IBus runs for this session only: its own daemon (no panel, settings in
memory), its files and Mozc's under the session's folder. Mozc refuses to run
as root; as_learner.sh runs the whole scenario as an ordinary user."""

import os
import subprocess
import time

from harness import ScenarioFailure, check, log, wait_for
from scenarios import check_equal, check_sound_device, end_from, open_drill

# Mozc switched on as soon as a box takes the method: hiragana input.
MOZC_CONFIG = """engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
"""


def start_input_method(session):
    """Starts IBus with Mozc for this session; sets the environment that the
    programs started afterwards use to reach it."""
    config = os.path.join(session.folder, "config")
    os.makedirs(os.path.join(config, "mozc"))
    with open(os.path.join(config, "mozc", "ibus_config.textproto"), "w") as file:
        file.write(MOZC_CONFIG)
    os.environ.update(HOME=session.folder, XDG_CONFIG_HOME=config,
                      XDG_CACHE_HOME=os.path.join(session.folder, "cache"))
    session._spawn(["ibus-daemon", "--single", "--panel=disable", "--emoji-extension=disable",
                    "--config=/usr/libexec/ibus-memconf", "--cache=none"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def address():
        result = subprocess.run(["ibus", "address"], capture_output=True, text=True, timeout=10)
        line = result.stdout.strip()
        return line if line and line != "(null)" else None

    bus = wait_for("the IBus daemon", address, 10)
    subprocess.run(["ibus", "engine", "mozc-jp"], capture_output=True, timeout=10)
    engine = subprocess.run(["ibus", "engine"], capture_output=True, text=True, timeout=10).stdout.strip()
    check_equal(engine, "mozc-jp", "the IBus engine")
    os.environ.update(QT_IM_MODULE="ibus", IBUS_ADDRESS=bus)
    log(f"IBus with Mozc at {bus}")


def line_edit_shows_the_method_is_live(session, build_dir):
    helper, texts, window = session.start_helper([os.path.join(build_dir, "tests", "e2e", "e2e_line_edit")])
    session.xdotool("windowfocus", "--sync", window)
    session.type("go")
    session.key("Return")  # confirms the conversion
    try:
        wait_for("the line edit to hold ご", lambda: texts and texts[-1] == "ご", 10)
    except ScenarioFailure:
        raise ScenarioFailure(f"the input method is not live: the line edit holds {texts[-1:]}")
    helper.terminate()
    helper.wait(timeout=10)
    log("the input method is live: go typed into a line edit gives ご")


def input_method_scenario(session, build_dir):
    start_input_method(session)
    line_edit_shows_the_method_is_live(session, build_dir)

    menu = session.start_program()
    practice = open_drill(session, menu, 1, 1, "practice")
    verb = practice.text("Label4").split(" ")
    log(f"the verb shown: {verb}")

    # Into the past-form box, where it completes nothing: it stays as typed.
    check(verb[1] != "go", "lesson 1 has no past form go")
    session.click_control(practice, "Text2")
    session.type("go")
    wait_for("Text2 to hold go", lambda: practice.text("Text2") == "go", 5)
    session.screenshot("practice-go-typed")
    session.key("ctrl+a", "BackSpace")
    wait_for("Text2 to be empty", lambda: practice.text("Text2") == "", 5)

    # Into the present-form box the verb's own present form, through the same
    # keys and the same method: it completes the form and the OK cue sounds.
    session.click_control(practice, "Text1")
    since = time.monotonic()
    session.type(verb[0])
    session.wait_opens(since, [session.sound_name("OK")])
    session.wait_heard(since, f"the OK cue for {verb[0]}")
    wait_for("the boxes to be emptied", lambda: practice.text("Text1") == "", 5)
    check_sound_device(session)
    session.click_control(practice, "Command3")
    menu = session.wait_window("menu")

    test = open_drill(session, menu, 1, 2, "test")
    session.click_control(test, "Text1")
    session.type("go")
    wait_for("the test's Text1 to hold go", lambda: test.text("Text1") == "go", 5)
    session.screenshot("test-go-typed")
    end_from(session, test)
