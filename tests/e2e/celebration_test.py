#!/usr/bin/python3
"""Clears a board under Xvfb and celebrates it, as a player would.

Chooses 20 in the settings dialog, restarts, takes 20, 19, ..., 4 and then 1, 2, 3, which
brings the result back to 0, and moves over the board: the completion dialog opens. Its
present button opens the celebration window with the tiled photo and, soon after, flowers;
moving into the strip below the stage closes it; the return button closes the dialog, and the
next movement over the board opens it again. Shares the display, program and accessibility
helpers of play_test.py; run under dbus-run-session with Debian's /usr/bin/python3.
"""

import argparse
import os
import shutil
import sys
import time

# Importing the shared helpers must leave no bytecode behind in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pyatspi  # noqa: E402

from play_test import (Failure, Player, Screen, cell_point, check, controls,  # noqa: E402
                       descendants, extents, load_picture, pixels, private_runtime_dir, run,
                       showing, wait_for)

STAGE = (800, 600)  # the part of the 820 x 600 stage inside the client width


def new_window(screen, name, known):
    """A visible window named `name` that is not among `known`."""
    windows = [w for w in screen.windows_named(name) if w not in known]
    return windows[0] if len(windows) == 1 else None


def gone(screen, window):
    return window not in screen.windows_named("Sorimba")


def accessible_window(app, button_name):
    """The showing top-level window of the program that holds a push button of that name."""
    for window in app:
        if window is None or not showing(window):
            continue
        if any(b.name == button_name for b in controls(window, "push button")):
            return window
    return None


def click_at(point, button=1):
    run("xdotool", "mousemove", "--sync", str(point[0]), str(point[1]), "click", str(button))


def centre(box):
    x, y, w, h = box
    return x + w // 2, y + h // 2


def stage_mismatches(path, photo):
    """Pixels of the visible stage that differ from the photo tiled 4 x 3 from the top left."""
    width, height, raw = pixels(path)
    if (width, height) != (800, 620):
        raise Failure("celebration screenshot is %d x %d, not 800 x 620" % (width, height))
    wrong = 0
    for y in range(STAGE[1]):
        row = photo[y % 200]
        base = 3 * y * width
        for x in range(STAGE[0]):
            i = base + 3 * x
            if int.from_bytes(raw[i:i + 3], "big") != row[x % 200]:
                wrong += 1
    return wrong


def fuchsia_count(path):
    """Pixels of a fuchsia tone: the glyphs are smoothed, so few are pure (255, 0, 255)."""
    width, height, raw = pixels(path)
    return sum(1 for i in range(0, len(raw), 3)
               if raw[i] - raw[i + 1] > 96 and raw[i + 2] - raw[i + 1] > 96
               and abs(raw[i] - raw[i + 2]) < 32)


def open_completion(screen, player, main, known):
    """Moves over the board, which is cleared, and returns the completion dialog's window."""
    run("xdotool", "mousemove", "--sync", "--window", main, "150", "150")
    run("xdotool", "mousemove", "--sync", "--window", main, "160", "160")
    return wait_for("the completion dialog", lambda: new_window(screen, "Sorimba", known))


def celebrate(args):
    photo = load_picture(os.path.join(args.pictures, "background.bmp"))
    runtime = private_runtime_dir()
    screen = Screen(args.out)
    player = None
    try:
        pyatspi.Registry.getDesktop(0)
        player = Player(screen, args.program, {})
        main = player.main
        known = {main}

        # Settings from the window's background beside the result box: count 20.
        player.click(main, 20, 40, button=3)
        title = "Sorimba設定入力画面"
        settings = wait_for("the settings dialog",
                            lambda: (screen.windows_named(title) or [None])[0])
        known.add(settings)
        dialog = wait_for("the settings dialog on the bus",
                          lambda: accessible_window(player.app, "Ok"))
        twenty = wait_for("the item 20", lambda: next(
            (n for n in descendants(dialog) if n.getRoleName() == "radio button"
             and n.name == "20"), None))
        click_at(centre(extents(twenty)))
        wait_for("20 to be selected",
                 lambda: twenty.getState().contains(pyatspi.STATE_CHECKED))
        check(True, "the settings dialog selects 20")
        player.click(settings, 25, 108)
        wait_for("the settings dialog to close", lambda: not screen.windows_named(title))

        # Restart: the numbers 1 to 20 stay.
        player.click(main, 248 + 28, 12)
        time.sleep(0.3)
        order = list(range(20, 3, -1)) + [1, 2, 3]
        for number in order:
            player.click(main, *cell_point(number - 1, 1))
        check(wait_for("the result 0 after the last number",
                       lambda: player.result() == "0" and "0"),
              "taking 20, 19, ..., 4, 1, 2, 3 brings the result back to \"0\"")

        # Pointer movement over the cleared board opens the completion dialog.
        completion = open_completion(screen, player, main, known)
        check(screen.geometry(completion) == (192, 107, 315, 100),
              "the completion dialog opens at (192, 107), 315 x 100 (%s)"
              % (screen.geometry(completion),))
        bus = wait_for("the completion dialog on the bus",
                       lambda: accessible_window(player.app, "パホォーマンス"))
        labels = [n.name for n in controls(bus, "label")]
        buttons = [n.name for n in controls(bus, "push button")]
        check(labels == ["よくできました！"], "it congratulates: %s" % labels)
        check(buttons == ["パホォーマンス"],
              "the first showing offers only the present button: %s" % buttons)
        time.sleep(0.3)
        shot = screen.shot(completion, "completion-first")
        check(fuchsia_count(shot) > 50, "the congratulation is drawn in fuchsia")

        # The present button opens a celebration window over the dialog.
        player.click(completion, 88 + 60, 72 + 12)
        known.add(completion)
        celebration = wait_for("the celebration window",
                               lambda: new_window(screen, "Sorimba", known))
        check(screen.geometry(celebration) == (192, 113, 800, 620),
              "the celebration window opens at (192, 113) with an 800 x 620 client area (%s)"
              % (screen.geometry(celebration),))
        first = stage_mismatches(screen.shot(celebration, "celebration-opened"), photo)
        check(first < STAGE[0] * STAGE[1] // 10,
              "it shows the tiled photo (%d of 480000 stage pixels differ)" % first)
        time.sleep(1.0)
        later = stage_mismatches(screen.shot(celebration, "celebration-flowers"), photo)
        check(later > first, "within a second flowers cover more of the photo (%d pixels)"
              % later)

        # Over the stage and the button nothing happens; the strip below closes the window.
        for x, y in ((400, 300), (799, 599), (770, 572)):
            run("xdotool", "mousemove", "--sync", "--window", celebration, str(x), str(y))
        time.sleep(0.3)
        check(not gone(screen, celebration), "moving over the stage and the button keeps it open")
        run("xdotool", "mousemove", "--sync", "--window", celebration, "400", "610")
        wait_for("the celebration window to close", lambda: gone(screen, celebration))
        check(True, "moving into the strip below the stage closes the celebration window")

        # Back in the dialog: now with the return button, which closes it.
        buttons = wait_for("the return button", lambda: (
            lambda names: names if "戻る" in names else None)(
                [n.name for n in controls(bus, "push button")]))
        check(sorted(buttons) == sorted(["パホォーマンス", "戻る"]),
              "after the celebration the dialog offers the return button too: %s" % buttons)
        time.sleep(0.3)
        screen.shot(completion, "completion-after")
        player.click(completion, 250 + 25, 10)
        wait_for("the completion dialog to close", lambda: gone(screen, completion))
        check(True, "the return button closes the completion dialog")

        # The board stays cleared until a restart: the next movement opens the dialog again.
        known.discard(completion)
        again = open_completion(screen, player, main, known)
        check(True, "moving over the board again opens the completion dialog again")
        player.click(again, 250 + 25, 10)
        wait_for("the completion dialog to close", lambda: gone(screen, again))

        player.click(main, 318 + 6, 12)
        code = player.process.wait(timeout=10)
        check(code == 0, "closing ends the program with exit code 0 (%d)" % code)
    finally:
        if player is not None and player.process.poll() is None:
            player.process.kill()
            player.process.wait()
        screen.close()
        shutil.rmtree(runtime, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--pictures", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    started = time.monotonic()
    try:
        celebrate(args)
    except Failure as failure:
        print("FAIL", failure, flush=True)
        return 1
    print("celebrated in %.1f s; screenshots in %s" % (time.monotonic() - started, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
