"""The practice scenario on a teacher's own lesson: a spreadsheet export of
two new verbs imported as lesson 2 into the user's data folder, their words
spoken by `fukisoku-lesson speak` into the user's MDA, then practised. The
program folder stays as built; the words are heard from the user's MDA, the
cues from the program's."""

import os
import subprocess
import time

from harness import check, descendants, extents, log, name_of, role_of, showing, spoken, wait_for
from scenarios import (BOXES, LESSON_TITLES, check_equal, check_lesson_list, check_sound_device,
                       end_from, open_drill)

# As a Japanese spreadsheet exports "Unicode テキスト": UTF-16 with a byte-order
# mark, tabs, CR LF, a header row, and the wave dash U+301C in a meaning.
EXPORT = "現在形\t過去形\t過去分詞\t意味\r\nweave\twove\twoven\t\u301cを織る\r\nslay\tslew\tslain\t殺す\r\n"
VERBS = [("weave", "wove", "woven", "～を織る"), ("slay", "slew", "slain", "殺す")]


def lesson_tool(build_dir, *arguments):
    result = subprocess.run([os.path.join(build_dir, "fukisoku-lesson"), *arguments],
                            capture_output=True, text=True, encoding="utf-8", timeout=120)
    log(f"fukisoku-lesson {' '.join(arguments)}:\n{result.stdout}{result.stderr}")
    check(result.returncode == 0, f"fukisoku-lesson {arguments[0]} failed")
    return result.stdout


def own_lesson_scenario(session, build_dir):
    # The tool sees this session's data folders alone, as the program does.
    data_home = os.path.join(session.folder, "data")
    os.environ["XDG_DATA_HOME"] = data_home
    os.environ["XDG_DATA_DIRS"] = os.path.join(session.folder, "system-data")
    export = os.path.join(session.folder, "verbs.txt")
    with open(export, "w", encoding="utf-16", newline="") as sheet:
        sheet.write(EXPORT)
    lesson_tool(build_dir, "import", export, "--lesson", "2", "--no-speak")
    lesson_tool(build_dir, "speak", "--lesson", "2")
    user_mda = os.path.join(data_home, "fukisoku", "MDA")
    user_opens = session.watch_opens(user_mda)

    def user_opens_since(since):
        with session.lock:
            return [name for t, name in user_opens if t >= since]

    ok_cue = session.sound_name("OK")
    menu = session.start_program()
    practice = open_drill(session, menu, 2, 1, "practice")
    check_equal(practice.text("Label2"), LESSON_TITLES[1], "the lesson title")
    by_line = {" ".join(verb[:3]): verb for verb in VERBS}
    for number in (1, 2):
        line = practice.text("Label4")
        verb = by_line.get(line)
        check(verb is not None, f"the model line {line!r} is not of the imported lesson")
        check_equal(practice.text("Label6"), verb[3], "the meaning")
        for button, column in (("Command5", 0), ("Command1", 1), ("Command2", 2)):
            since = time.monotonic()
            session.click_control(practice, button)
            expected = session.sound_name(spoken(verb[column], column))
            wait_for(f"{verb[column]} to be opened in the user's MDA",
                     lambda: user_opens_since(since) == [expected], 5)
            session.wait_heard(since, f"the pronunciation of {verb[column]}")
            check_equal(session.opens_since(since), [], f"files opened in the program's MDA for {verb[column]}")
            session.wait_quiet()
        session.screenshot(f"own-lesson-verb-{number}")
        for column, box in enumerate(BOXES):
            session.click_control(practice, box)
            since = time.monotonic()
            session.type(verb[column])
            session.wait_opens(since, [ok_cue])
            check_equal(user_opens_since(since), [], "files opened in the user's MDA for the cue")
            wait_for("the boxes to be emptied", lambda: [practice.text(b) for b in BOXES] == ["", "", ""], 5)
            session.wait_quiet()
        session.click_control(practice, "Picture2")
        if number == 1:
            wait_for("verb 2", lambda: practice.text("Label3") == " 2)", 5)

    text, ok = session.wait_message()
    check_equal(text, "これで単語の練習は終わりです。", "the end message")
    session.click(ok)
    menu = session.wait_window("menu")
    check_lesson_list(menu)
    check_sound_device(session)
    restore_from_context_menu(session, menu, data_home)
    drop_on_lesson_4(session, menu, build_dir, data_home)
    practice = open_drill(session, menu, 4, 1, "practice")
    check(practice.text("Label4") in {" ".join(verb[:3]) for verb in DROPPED},
          f"the model line {practice.text('Label4')!r} is of the dropped lesson")
    end_from(session, practice)


# A sheet saved from a spreadsheet as CSV UTF-8, dropped on lesson 4.
DROPPED_CSV = "present,past,participle,meaning\r\nweep,wept,wept,泣く\r\nslide,slid,slid,滑る\r\n"
DROPPED = [("weep", "wept", "wept", "泣く"), ("slide", "slid", "slid", "滑る")]


def drop_on_lesson_4(session, menu, build_dir, data_home):
    """The file dragged from a file manager onto lesson 4's label: the
    question names the verbs, はい writes the lesson and speaks its new words
    under a progress dialog."""
    sheet = os.path.join(session.folder, "verbs.csv")
    with open(sheet, "w", encoding="utf-8", newline="") as out:
        out.write(DROPPED_CSV)
    source, said, source_window = session.start_helper([os.path.join(build_dir, "tests", "e2e", "e2e_drag_source"),
                                                         sheet])
    wait_for("the drag source's place", lambda: session._x_geometry(source_window), 10)
    sx, sy, sw, sh = session._x_geometry(source_window)
    x, y, w, h = extents(menu.control("Label2(3)"))
    session.xdotool("mousemove", "--sync", str(sx + sw // 2), str(sy + sh // 2), "mousedown", "1")
    # The drag moves onto the label; each position is answered by the program
    # before the next, so the pointer moves again until the label takes it.
    steps = iter(range(1000))

    def accepted():
        offset = next(steps) % 5
        session.xdotool("mousemove", "--sync", str(x + w // 2 + offset), str(y + h // 2))
        return "accepted" in said

    wait_for("lesson 4's label to take the drag", accepted, 10)
    session.xdotool("mouseup", "1")
    wait_for("the drag to end", lambda: "dropped" in said, 10)
    question = ("レッスン4をこのファイルの2語で置き換えますか？\n\n"
                "weep – wept – wept（泣く）\nslide – slid – slid（滑る）\n\n"
                "レッスン4の記録は新しい単語で始まります。")
    wait_for("the question naming the dropped verbs", lambda: showing_node(session, ("label",), question), 10)
    session.screenshot("drop-question")
    session.click(showing_node(session, ("push button",), "はい"))
    lesson_file = os.path.join(data_home, "fukisoku", "Data", "fv4.dat")
    wait_for("the dropped lesson 4 to be written", lambda: os.path.exists(lesson_file), 10)
    user_mda = os.path.join(data_home, "fukisoku", "MDA")
    words = ["weep", "wept", "slide", "slid"]
    names = [session.sound_name(word) for word in words]
    wait_for("the dropped verbs' words to be spoken",
             lambda: all(os.path.exists(os.path.join(user_mda, name)) for name in names), 60)
    session.wait_message_closed(20)
    source.terminate()
    source.wait(timeout=10)


def showing_node(session, roles, name):
    """The one showing node of the program with one of `roles` and `name`."""
    found = [node for top in session.top_levels() for node in [top, *descendants(top)]
             if role_of(node) in roles and name_of(node) == name and showing(node)]
    return found[0] if len(found) == 1 else None


def restore_from_context_menu(session, menu, data_home):
    """A right click on lesson 2's label offers 元のレッスンに戻す; after はい
    the teacher's lesson file is gone and the program's lesson is back."""
    teachers = os.path.join(data_home, "fukisoku", "Data", "fv2.dat")
    check(os.path.exists(teachers), "the teacher's lesson 2 is in the data folder")
    x, y, w, h = extents(menu.control("Label2(1)"))
    # The menu that pops up is not seen through AT-SPI; it takes the keys that
    # follow the click, which reach the program after it.
    session.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "3")
    session.key("Down", "Return")
    yes = wait_for("the question's はい", lambda: showing_node(session, ("push button",), "はい"), 5)
    check(showing_node(session, ("label",), "レッスン2を元のレッスンに戻しますか？\n先生のレッスンのファイルは削除されます。")
          is not None, "the question names lesson 2")
    session.click(yes)
    wait_for("the teacher's lesson 2 to be removed", lambda: not os.path.exists(teachers), 5)
    session.wait_message_closed()
