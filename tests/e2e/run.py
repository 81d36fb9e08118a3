"""Runs one end-to-end scenario against the built program:
run.py SCENARIO BUILD_DIR UI_DIR SHOTS_DIR
It expects to run inside xvfb-run and dbus-run-session (see CMakeLists.txt)."""

import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Session, log  # noqa: E402
from scenarios import SCENARIOS  # noqa: E402
from own_lesson import own_lesson_scenario  # noqa: E402
from input_method import input_method_scenario  # noqa: E402
from wayland import WaylandSession, wayland_scenario  # noqa: E402

SCENARIOS = {**SCENARIOS, "own_lesson": own_lesson_scenario, "input_method": input_method_scenario,
             "wayland": wayland_scenario}
SESSIONS = {"wayland": WaylandSession}


def main():
    name, build_dir, ui_dir, shots_dir = sys.argv[1:5]
    # Ended from outside (ctest's timeout), still end everything started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended by SIGTERM"))
    started = time.monotonic()
    with SESSIONS.get(name, Session)(name, build_dir, ui_dir, shots_dir) as session:
        SCENARIOS[name](session, build_dir)
    log(f"scenario {name} passed in {time.monotonic() - started:.1f} s; screenshots in {shots_dir}")


if __name__ == "__main__":
    main()
