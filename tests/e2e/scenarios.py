"""The end-to-end scenarios: a learner's way through each window of the
built program, checked by what is shown (read through the accessibility
interface) and what is heard (the sound files the program opens and the
sound that reaches the sound server)."""

import os
import time

from harness import (Atspi, GLib, ScenarioFailure, check, descendants, extents, has_state, lesson, log, name_of, role_of, showing,
                     spoken, wait_for)

LESSON_CAPTIONS = ["不規則動詞　１", "不規則動詞　２", "不規則動詞　３",
                   "不規則動詞　４", "不規則動詞　５　", "不規則動詞　６"]
LESSON_TITLES = ["Ｌｅｓｓｏｎ １", "Ｌｅｓｓｏｎ ２", "Ｌｅｓｓｏｎ ３",
                 "Ｌｅｓｓｏｎ ４", "Ｌｅｓｓｏｎ ５", "Ｌｅｓｓｏｎ ６"]
LEVEL_CAPTIONS = ["フラッシュカード", "現在形、過去形過去分詞の練習", "現在形、過去形過去分詞のテスト"]
HEADINGS = ["現在形", "過去形", "過去分詞"]
BOXES = ["Text1", "Text2", "Text3"]
FAST_INTERVAL = 1.2     # seconds a flash card stays at the fast speed
TIME_TOLERANCE = 0.3
SPACING_TOLERANCE = 0.0005  # how far the average spacing of the cards may be off (s)


def check_equal(actual, expected, what):
    check(actual == expected, f"{what}: {actual!r}, expected {expected!r}")


# --- the menu -----------------------------------------------------------------

def check_lesson_list(menu):
    check_equal(name_of(menu.frame), "不規則動詞", "the menu's caption")
    check_equal([menu.text(f"Label2({i})") for i in range(6)], LESSON_CAPTIONS, "the lesson labels")
    for hidden in ("Frame1", "Command2(0)", "Command1"):
        check(not menu.is_showing(hidden), f"{hidden} shows on the lesson list")


def check_level_choice(menu):
    check_equal([menu.text(f"Command2({i})") for i in range(3)], LEVEL_CAPTIONS, "the level buttons")
    check_equal(menu.text("Command1"), "メニューに戻る", "the back button's name")
    check(not menu.is_showing("Label2(0)"), "the lesson labels show on the level choice")


def choose_lesson(session, menu, number):
    session.click_control(menu, f"Label2({number - 1})")
    wait_for("the level choice", lambda: menu.is_showing("Command2(0)"), 10)
    check_level_choice(menu)


def open_drill(session, menu, lesson_number, level, kind):
    choose_lesson(session, menu, lesson_number)
    session.click_control(menu, f"Command2({level})")
    return session.wait_window(kind)


def end_from(session, window):
    """The menu entry 終了 ends the program at once, with status 0."""
    session.click(window.menu_entry())
    status = session.wait_exit()
    check_equal(status, 0, f"the exit status after 終了 in the {window.kind} window")


def check_sound_device(session):
    check("no sound device" not in session.program_errors(), "the program found no sound device")


def menu_scenario(session, build_dir):
    started = time.monotonic()
    menu = session.start_program()
    check_lesson_list(menu)
    check_equal(menu.text("Label1"), "不　規　則　動　詞　", "the menu's title label")
    check_equal(name_of(menu.menu_entry()), "終了(E)", "the menu entry")
    session.screenshot("lesson-list")

    choose_lesson(session, menu, 3)
    session.screenshot("level-choice-lesson-3")

    session.click_control(menu, "Command1")
    wait_for("the lesson list", lambda: menu.is_showing("Label2(0)"), 10)
    check_lesson_list(menu)
    session.screenshot("back-to-lesson-list")
    check_equal(session.opens_since(started), [], "sound files opened by the menu")
    check_sound_device(session)
    end_from(session, menu)


# --- flash cards ----------------------------------------------------------------

def checked(node):
    return has_state(node, Atspi.StateType.CHECKED)


def average_spacing(times):
    """The slope of the least-squares line through (i, times[i])."""
    n = len(times)
    mean_i = (n - 1) / 2
    mean_t = sum(times) / n
    return (sum((i - mean_i) * (t - mean_t) for i, t in enumerate(times))
            / sum((i - mean_i) ** 2 for i in range(n)))


def flash_scenario(session, build_dir):
    verbs = lesson(build_dir, 1)
    count = len(verbs)
    menu = session.start_program()
    flash = open_drill(session, menu, 1, 0, "flash")
    check_equal(name_of(flash.frame), "フラッシュ", "the flash cards' caption")
    check_equal(flash.text("Label2"), "速さを選びＳｔａｒｔボタンをクリックして下さい。", "the instruction")
    options = [flash.control(f"Option1({i})") for i in range(3)]
    check_equal([name_of(o) for o in options], ["　高　速（２秒）", "　中　速（３秒）", "　低　速（５秒）"],
                "the speed options")
    check_equal([checked(o) for o in options], [False, True, False], "the speed chosen at first")
    check(not flash.is_showing("Label1"), "a card shows before Start")
    session.screenshot("speed-choice")

    session.click(options[0])
    wait_for("the fast speed to be chosen", lambda: [checked(o) for o in options] == [True, False, False], 5)
    clicked = time.monotonic()
    session.click_control(flash, "Command1")
    label1 = wait_for("the first card", lambda: flash.is_showing("Label1") and flash.control("Label1"), 5)
    label3 = flash.control("Label3")
    check(not flash.is_showing("Command1"), "Start still shows while the cards run")

    # Every change of the card and of the meaning, while the window lasts.
    # Three reads a round, so that the moment it closes is seen at once.
    cards = []
    shots = {1: "first-card", 3 * (count // 2) + 1: "middle-card"}
    while showing(flash.frame):
        card = (name_of(label3), name_of(label1))
        # A label that is going away with its window reads as nothing.
        if all(card) and (not cards or cards[-1] != card):
            cards.append(card)
            opened = len(session.opens_since(clicked))
            if opened in shots:
                session.screenshot(shots.pop(opened))
        check(time.monotonic() - clicked < 3 * count * FAST_INTERVAL + 10, "the cards never ended")
        time.sleep(0.01)
    closed = time.monotonic()

    def menu_back():
        window = session.current_window()
        return window is not None and window.kind == "menu" and time.monotonic()

    returned = wait_for("the menu", menu_back, 10, interval=0.005)
    menu = session.wait_window("menu")
    check_lesson_list(menu)
    session.screenshot("menu-after-cards")

    # What was heard: three pronunciations a verb, every verb once, each
    # form at its place in the schedule, with sound in every card's time.
    opens = session.opens_since(clicked)
    names = [name for _, name in opens]
    check(len(names) == 3 * count,
          f"{len(names)} pronunciation files opened, not {3 * count}: "
          + ", ".join(f"{t - clicked:.2f} s {name}" for t, name in opens))
    by_files = {tuple(session.sound_name(spoken(verb[c], c)) for c in range(3)): verb for verb in verbs}
    shown = [by_files.get(tuple(names[i:i + 3])) for i in range(0, len(names), 3)]
    check(None not in shown, f"files opened that speak no verb of the lesson: {names}")
    check_equal(sorted(shown), sorted(verbs), "the verbs shown")

    start = opens[0][0]
    check(start - clicked < 1.0, f"the first card came {start - clicked:.2f} s after the click")
    lateness = [t - start - i * FAST_INTERVAL for i, (t, _) in enumerate(opens)]
    worst = max(lateness, key=abs)
    check(abs(worst) <= TIME_TOLERANCE, f"a card was {worst:+.2f} s off its time")
    # The spacing: every card about an interval after the one before, and on
    # average the interval itself (the slope of a straight line through the
    # times), so that lateness never adds up card after card.
    times = [t for t, _ in opens]
    gaps = [later - earlier for earlier, later in zip(times, times[1:])]
    worst_gap = max(gaps, key=lambda gap: abs(gap - FAST_INTERVAL))
    check(abs(worst_gap - FAST_INTERVAL) <= TIME_TOLERANCE, f"two cards came {worst_gap:.3f} s apart")
    spacing = average_spacing(times)
    log(f"the cards came every {spacing:.4f} s on average, {min(gaps):.3f} to {max(gaps):.3f} s apart")
    check(abs(spacing - FAST_INTERVAL) <= SPACING_TOLERANCE,
          f"the cards came every {spacing:.4f} s on average, not {FAST_INTERVAL} s")
    took = returned - start
    expected = 3 * count * FAST_INTERVAL
    log(f"{count} verbs: the cards closed {closed - start:.3f} s and the menu was back {took:.3f} s "
        f"after Start (expected {expected:.2f} s); cards off their time by at most {abs(worst):.3f} s")
    check(abs(took - expected) <= TIME_TOLERANCE, f"the menu returned after {took:.2f} s, not {expected:.2f} s")
    silent = [i for i, (t, _) in enumerate(opens) if session.loudest_since(t, t + FAST_INTERVAL) <= session.SILENCE]
    check_equal(silent, [], "cards during which nothing was heard")

    # What was shown: the meanings and the forms in the order heard.
    check_equal(dedupe([gloss for gloss, _ in cards]), dedupe([v[3] for v in shown]),
                "the meanings shown")
    forms = dedupe([v[c] for v in shown for c in range(3)])
    check_equal(dedupe([form for _, form in cards]), forms, "the forms shown")
    check_sound_device(session)

    # Once more, and 終了 while the cards run.
    flash = open_drill(session, menu, 1, 0, "flash")
    session.click_control(flash, "Command1")
    wait_for("the first card", lambda: flash.is_showing("Label1"), 5)
    session.screenshot("cards-running-before-end")
    end_from(session, flash)


def dedupe(items):
    """Runs of equal items as one (a card that shows the same text again)."""
    return [item for i, item in enumerate(items) if i == 0 or items[i - 1] != item]


# --- practice -------------------------------------------------------------------

def practice_scenario(session, build_dir):
    verbs = lesson(build_dir, 3)
    by_line = {" ".join(verb[:3]): verb for verb in verbs}
    ok_cue = session.sound_name("OK")
    menu = session.start_program()
    practice = open_drill(session, menu, 3, 1, "practice")
    check_equal(name_of(practice.frame), "不規則動詞", "the practice window's caption")
    check_equal(practice.text("Label2"), LESSON_TITLES[2], "the lesson title")
    check_equal([practice.text(f"Label8({i})") for i in range(3)], HEADINGS, "the headings")
    check_equal([name_of(practice.control(box)) for box in BOXES], HEADINGS, "the text boxes' names")

    seen = []
    for number in range(1, len(verbs) + 1):
        check_equal(practice.text("Label3"), f" {number})", "the verb number")
        line = practice.text("Label4")
        verb = by_line.get(line)
        check(verb is not None, f"the model line {line!r} is no verb of lesson 3")
        check(verb not in seen, f"{line!r} shown twice")
        check_equal(practice.text("Label6"), verb[3], "the meaning")
        seen.append(verb)
        check_equal([practice.text(f"Label7({k})") for k in range(number)],
                    [" ".join(v[:3]) for v in seen], "the verb list")
        if number < 18:
            check(not practice.is_showing(f"Label7({number})"), "a list entry ahead of the verbs reached")

        if number == 1:
            for button, column in (("Command5", 0), ("Command1", 1), ("Command2", 2)):
                since = time.monotonic()
                session.click_control(practice, button)
                session.wait_opens(since, [session.sound_name(spoken(verb[column], column))])
                session.wait_heard(since, f"the pronunciation of {verb[column]}")
                wait_for(f"the focus in {BOXES[column]}",
                         lambda: name_of(practice.focused()) == HEADINGS[column], 5)
                session.wait_quiet()

        for column, box in enumerate(BOXES):
            session.click_control(practice, box)
            since = time.monotonic()
            session.type(verb[column])
            session.wait_opens(since, [ok_cue])
            session.wait_heard(since, f"the OK cue for {verb[column]}")
            wait_for("the boxes to be emptied", lambda: [practice.text(b) for b in BOXES] == ["", "", ""], 5)
            session.wait_quiet()
        if number in (1, len(verbs)):
            session.screenshot(f"verb-{number}-done")
        session.click_control(practice, "Picture2")
        if number < len(verbs):
            wait_for(f"verb {number + 1}", lambda: practice.text("Label3") == f" {number + 1})", 5)

    text, ok = session.wait_message()
    check_equal(text, "これで単語の練習は終わりです。", "the end message")
    session.screenshot("end-message")
    session.click(ok)
    menu = session.wait_window("menu")
    check_lesson_list(menu)
    check_sound_device(session)

    practice = open_drill(session, menu, 3, 1, "practice")
    session.screenshot("practice-again")
    end_from(session, practice)


# --- test, from the keyboard only ----------------------------------------------

def tab_to(session, window, name, limit=20):
    """Presses Tab until the focus is on the control named `name`, as a
    screen reader user would, listening to each control's name."""
    for _ in range(limit):
        focused = window.focused()
        if name_of(focused) == name:
            return
        before = (name_of(focused), extents(focused) if focused else None)
        session.key("Tab")
        wait_for("the focus to move", lambda: (name_of(window.focused()),
                                              extents(window.focused()) if window.focused() else None) != before, 5)
    raise ScenarioFailure(f"Tab never reached {name!r}")


def wrong_answer(verb, kind):
    """One of four ways to get a verb wrong."""
    present, past, participle = verb[:3]
    return [
        [present.capitalize(), past, participle],      # a capital where the lesson has none
        [present, past + " ", participle],             # a trailing space
        [present, past, past if past != participle else participle + "s"],  # a wrong participle
        ["", "", ""],                                  # nothing typed
    ][kind % 4]


def mistake_kinds(verb, kind):
    """The kinds of mistake the review names for wrong_answer(verb, kind)."""
    present, past, participle = verb[:3]
    if kind % 4 == 0:
        return ["大文字と小文字のまちがい"]
    if kind % 4 == 1:
        return ["よけいな空白"]
    if kind % 4 == 2:
        typed = past if past != participle else participle + "s"
        return ["現在形のまま" if typed == present else "過去形と過去分詞が逆" if typed == past else "つづりのまちがい"]
    return ["空欄"] * 3


KIND_TEXTS = {"空欄", "よけいな空白", "大文字と小文字のまちがい", "現在形のまま", "過去形と過去分詞が逆",
              "規則変化にしてしまった", "つづりのまちがい", "別の語"}


def check_review(session, test, wrong_verbs):
    """Opens the review of the wrong answers from the keyboard, reads the
    kinds of mistake it names, and closes it with Escape."""
    tab_to(session, test, "間違えた答えを見る")
    session.key("space")

    def review():
        return next((node for node in session.top_levels()
                     if role_of(node) == "dialog" and name_of(node) == "間違えた答え"), None)

    dialog = wait_for("the review of the wrong answers", review, 10)
    glosses = [name_of(n) for n in descendants(dialog) if role_of(n) == "label" and name_of(n).endswith(
        tuple(f") {verb[3]}" for verb, _ in wrong_verbs))]
    check_equal(len(glosses), len(wrong_verbs), "the verbs in the review")
    kinds = sorted(name_of(n) for n in descendants(dialog) if role_of(n) == "label" and name_of(n) in KIND_TEXTS)
    check_equal(kinds, sorted(k for verb, kind in wrong_verbs for k in mistake_kinds(verb, kind)),
                "the kinds of mistake in the review")
    session.screenshot("review")
    session.key("Escape")
    wait_for("the review to close", lambda: review() is None, 10)
    session.focus(test)


def test_scenario(session, build_dir):
    verbs = lesson(build_dir, 5)
    count = len(verbs)
    by_gloss = {verb[3]: verb for verb in verbs}
    # The records' clock: the test is taken on day 1, the review three days on.
    os.environ["FUKISOKU_TEST_NOW"] = "2026-12-13T10:00:00"
    menu = session.start_program()
    check_equal(menu.text("todaysReview"), "今日の復習はありません", "today's review before any test")
    tab_to(session, menu, LESSON_CAPTIONS[4])
    session.key("Return")
    wait_for("the level choice", lambda: menu.is_showing("Command2(2)"), 10)
    tab_to(session, menu, LEVEL_CAPTIONS[2])
    session.key("space")
    test = session.wait_window("test")

    check_equal(name_of(test.frame), "不規則動詞", "the test window's caption")
    check_equal(test.text("Label2"), LESSON_TITLES[4], "the lesson title")
    check_equal(test.text("Label5"), "答", "the answer label")
    check_equal([name_of(test.control(box)) for box in BOXES], HEADINGS, "the text boxes' names")
    check_equal([test.text(b) for b in ("Command4", "Command6", "Command7", "Command3")],
                ["発音", "発音", "発音", "メニューに戻る"], "the picture buttons' names")
    check(not test.is_showing("Command5"), "the restart button shows during the test")
    check(not test.is_showing("Label6(0)"), "the answer list shows before any answer")
    check_equal(name_of(test.focused()), "Ｏ   Ｋ", "the first focus")
    session.screenshot("first-question")

    wrong_questions = [2, 5, 9, 12, 13]
    asked, correct_count = [], 0
    tab_to(session, test, HEADINGS[0])
    for number in range(1, count + 1):
        check_equal(test.text("Label3"), f" {number})", "the question number")
        gloss = test.text("Label4")
        verb = by_gloss.get(gloss)
        check(verb is not None, f"the gloss {gloss!r} is no verb of lesson 5")
        check(verb not in asked, f"{gloss!r} asked twice")
        asked.append(verb)
        correct = number not in wrong_questions
        typed = list(verb[:3]) if correct else wrong_answer(verb, wrong_questions.index(number))
        type_answer(session, test, typed)

        since = time.monotonic()
        if number % 2:
            mark_with_enter(session, test)
        else:
            tab_to(session, test, "Ｏ   Ｋ")
            session.key("space")
        cue = "OK" if correct else "no"
        session.wait_opens(since, [session.sound_name(cue)])
        session.wait_heard(since, f"the {cue} cue")
        correct_count += correct
        mark = "〇  " if correct else "×  "
        entry = f"Label6({number - 1})"
        wait_for(f"the answer list entry {number}", lambda: test.is_showing(entry), 5)
        check_equal(test.text(entry), mark + "  ".join(verb[:3]), f"answer list entry {number}")
        check_equal(description_of(test.control(entry)), "" if correct else typed_answer(typed),
                    f"what answer list entry {number} says was typed")
        if number < count:
            wait_for(f"question {number + 1}", lambda: test.text("Label3") == f" {number + 1})", 5)
            wait_for("the focus back in Text1", lambda: name_of(test.focused()) == HEADINGS[0], 5)
        if number == 3:
            session.screenshot("three-answers")
        if number == wrong_questions[0]:
            show_tooltip(session, test, entry, typed_answer(typed))
        session.wait_quiet()

    score = 100 * correct_count // count
    text, ok = session.wait_message()
    log(f"{correct_count} of {count} right: the message reads {text!r}")
    check_equal(text, f"あなたの点数は \r {score} 点です", "the score message")
    check(test.is_showing("Label6(0)"), "the answer list is gone while the score is read")
    session.screenshot("score")
    check(has_state(ok, Atspi.StateType.FOCUSED), "the score message's OK button has not the focus")
    session.key("Return")
    session.wait_message_closed()
    session.focus(test)

    wait_for("the finished test", lambda: test.is_showing("Command5"), 5)
    check_equal(test.text("Command5"), "もう一度練習する", "the restart button")
    for hidden in BOXES + ["Command1", "Command2", "Command4", "Label6(0)"]:
        check(not test.is_showing(hidden), f"{hidden} shows after the test")
    check_equal(test.text("Label4"), "", "the gloss after the test")
    check_equal(test.text("Label3"), f" {count})", "the question number after the test")
    session.screenshot("finished")
    check_sound_device(session)
    check_review(session, test, [(asked[n - 1], wrong_questions.index(n)) for n in wrong_questions])

    # The records: lesson 5 now shows this score and the verbs missed, and
    # the level choice offers exactly those verbs for a test of their own.
    missed = [asked[number - 1] for number in wrong_questions]
    tab_to(session, test, "メニューに戻る")
    session.key("space")
    menu = session.wait_window("menu")
    check_record(menu, score, len(missed))
    session.screenshot("menu-with-record")
    tab_to(session, menu, LESSON_CAPTIONS[4])
    session.key("Return")
    wait_for("the level choice", lambda: menu.is_showing("Command2(2)"), 10)
    caption = f"間違えた動詞だけ（{len(missed)}語）"
    check_equal(menu.text("MissedOnly"), caption, "the check box of the missed verbs")
    tab_to(session, menu, caption)
    session.key("space")
    wait_for("the check box checked", lambda: has_state(menu.control("MissedOnly"), Atspi.StateType.CHECKED), 5)
    session.screenshot("missed-only")
    tab_to(session, menu, LEVEL_CAPTIONS[2])
    session.key("space")
    test = session.wait_window("test")
    redrilled = []
    tab_to(session, test, HEADINGS[0])
    for number in range(1, len(missed) + 1):
        wait_for(f"question {number}", lambda: test.text("Label3") == f" {number})", 5)
        verb = by_gloss.get(test.text("Label4"))
        check(verb in missed and verb not in redrilled, f"the re-drill asks {verb}, not one of the missed verbs")
        redrilled.append(verb)
        answer_from_keyboard(session, test, list(verb[:3]))
        wait_for(f"the answer list entry {number}", lambda: test.is_showing(f"Label6({number - 1})"), 5)
    text, ok = session.wait_message()
    check_equal(text, "あなたの点数は \r 100 点です", "the score of the re-drill")
    session.key("Return")
    session.wait_message_closed()
    session.focus(test)
    wait_for("the finished re-drill", lambda: test.is_showing("Command5"), 5)
    tab_to(session, test, "メニューに戻る")
    session.key("space")
    menu = session.wait_window("menu")
    # A re-drill is no whole-lesson test: the best score stays.
    check_record(menu, score, 0)
    session.key("alt+e")
    status = session.wait_exit()
    check_equal(status, 0, "the exit status after 終了 (Alt+E) in the menu")

    # Started again three days on, the program still has the record, and
    # every verb of the lesson is due: today's review asks them all.
    os.environ["FUKISOKU_TEST_NOW"] = "2026-12-16T10:00:00"
    menu = session.start_program()
    check_record(menu, score, 0)
    review_caption = f"今日の復習　{count}語"
    check_equal(menu.text("todaysReview"), review_caption, "today's review three days on")
    session.screenshot("menu-with-review")
    tab_to(session, menu, review_caption)
    session.key("space")
    wait_for("the level choice", lambda: menu.is_showing("Command2(2)"), 10)
    check(not menu.is_showing("MissedOnly"), "the review offers the missed verbs' check box")
    check(not menu.is_showing("todaysReview"), "today's review shows at the level choice")
    tab_to(session, menu, LEVEL_CAPTIONS[2])
    session.key("space")
    test = session.wait_window("test")
    check_equal(test.text("Label2"), "今日の復習", "the review's title")
    reviewed = []
    tab_to(session, test, HEADINGS[0])
    for number in range(1, count + 1):
        wait_for(f"review question {number}", lambda: test.text("Label3") == f" {number})", 5)
        verb = by_gloss.get(test.text("Label4"))
        check(verb is not None and verb not in reviewed, f"the review asks {verb}")
        reviewed.append(verb)
        answer_from_keyboard(session, test, list(verb[:3]))
        wait_for(f"the review's answer list entry {number}",
                 lambda: test.is_showing(f"Label6({min(number, 17) - 1})"), 5)
    text, ok = session.wait_message()
    check_equal(text, "あなたの点数は \r 100 点です", "the score of the review")
    session.key("Return")
    session.wait_message_closed()
    session.focus(test)
    wait_for("the finished review", lambda: test.is_showing("Command5"), 5)
    tab_to(session, test, "メニューに戻る")
    session.key("space")
    menu = session.wait_window("menu")
    # Reviewed today: nothing more is due today; the lesson's record stays.
    check(menu.text("todaysReview").startswith("今日の復習はありません（次は "),
          f"today's review after it was taken: {menu.text('todaysReview')!r}")
    check_record(menu, score, 0)
    session.key("alt+e")
    status = session.wait_exit()
    check_equal(status, 0, "the exit status after 終了 (Alt+E) in the menu")
    check("records are off" not in session.program_errors(), "the records were off")


def show_tooltip(session, window, name, text):
    """Rests the mouse on a control until its tooltip shows `text`, takes a
    picture, and moves the mouse away again."""
    x, y, w, h = extents(window.control(name))
    session.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))

    def tooltip():
        return any(role_of(node) != "frame" and (name_of(node) == text or any(name_of(n) == text for n in descendants(node)))
                   for node in session.top_levels())

    wait_for(f"the tooltip {text!r}", tooltip, 5)
    session.screenshot("tooltip")
    session.xdotool("mousemove", "--sync", "1200", "1000")


def description_of(node):
    try:
        return node.get_description() or ""
    except GLib.Error:
        return None


def typed_answer(typed):
    """What a wrong entry of the answer list says the learner typed."""
    return "あなたの答え： " + "  ".join(form if form else "（空欄）" for form in typed)


def check_record(menu, best, to_redrill):
    check_equal(menu.text("Record(4)"),
                f"{LESSON_CAPTIONS[4].strip()}の記録：最高 {best}点・苦手 {to_redrill}", "lesson 5's record")
    for other in (0, 1, 2, 3, 5):
        check(not menu.is_showing(f"Record({other})"), f"lesson {other + 1} has a record")
    check(not menu.is_showing("RecordsOff"), "the menu says the records are off")


def type_answer(session, test, typed):
    """Types the three forms from Text1 on, moving on with Tab."""
    check_equal(name_of(test.focused()), HEADINGS[0], "the focus at a new question")
    for column, form in enumerate(typed):
        if column > 0:
            session.key("Tab")
            wait_for(f"the focus in {BOXES[column]}", lambda: name_of(test.focused()) == HEADINGS[column], 5)
        session.type(form)
    wait_for("the typed answer", lambda: [test.text(b) for b in BOXES] == typed, 5)


def mark_with_enter(session, test):
    """Goes back to Text1, where Enter marks, and presses it."""
    session.key("shift+Tab", "shift+Tab")
    wait_for("the focus in Text1", lambda: name_of(test.focused()) == HEADINGS[0], 5)
    session.key("Return")


def answer_from_keyboard(session, test, typed):
    """Types the three forms, from Text1, and marks them with Enter in Text1."""
    type_answer(session, test, typed)
    mark_with_enter(session, test)


SCENARIOS = {
    "menu": menu_scenario,
    "flash": flash_scenario,
    "practice": practice_scenario,
    "test": test_scenario,
}
