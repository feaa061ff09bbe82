#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Clears a board under Xvfb and celebrates it, as a player would.

Chooses 20 in the settings dialog, restarts, takes 20, 19, ..., 4 and then 1, 2, 3, which
brings the result back to 0, and moves over the board: the completion dialog opens. Its
present button opens the celebration window with the tiled photo and, soon after, flowers;
moving into the strip below the stage closes it; the return button closes the dialog, and the
next movement over the board opens it again. Shares the player and accessibility helpers of
tests/support/atspi.py and the X session helpers of tests/support; run under dbus-run-session with
Debian's /usr/bin/python3.
"""

import os
import sys
import time

import pyatspi

from atspi import Player, board_table, controls, descendants, extents, showing
from xsession import (Failure, Picture, Session, cell_point, changed_from, check, check_wait,
                      click, geometry, move, new_window, run, run_checks, wait_for, wait_for_shot,
                      window_named, windows_named)

STAGE = (800, 600)  # the part of the 820 x 600 stage inside the client width
BUTTON = (744, 560, 804, 585)  # the window's button, over the stage
# Flowers land with their top above row 300 and are at most 210 pixels tall: from this row down
# the stage keeps the photo for as long as the window is open.
BELOW_FLOWERS = 510


def gone(window):
    return window not in windows_named("Sorimba")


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


def stage_mismatches(shot, photo, top=0):
    """Pixels of the visible stage from row `top` down that differ from the photo tiled 4 x 3
    from the top left; the button over the stage is left out."""
    if (shot.width, shot.height) != (800, 620):
        raise Failure("celebration screenshot is %d x %d, not 800 x 620"
                      % (shot.width, shot.height))
    left, button_top, right, bottom = BUTTON
    wrong = 0
    for y in range(top, STAGE[1]):
        row = photo[y % 200]
        for x in range(STAGE[0]):
            if left <= x < right and button_top <= y < bottom:
                continue
            if shot.at(x, y) != row[x % 200]:
                wrong += 1
    return wrong


def fuchsia_count(shot):
    """Pixels of a fuchsia tone: the glyphs are smoothed, so few are pure (255, 0, 255)."""
    raw = shot.raw
    return sum(1 for i in range(0, len(raw), 3)
               if raw[i] - raw[i + 1] > 96 and raw[i + 2] - raw[i + 1] > 96
               and abs(raw[i] - raw[i + 2]) < 32)


def open_completion(main, known):
    """Moves over the board, which is cleared, and returns the completion dialog's window."""
    move(main, 150, 150)
    move(main, 160, 160)
    return wait_for("the completion dialog", lambda: new_window(known))


def celebrate(args):
    photo = Picture(os.path.join(args.pictures, "background.bmp")).rows()
    with (Session(out_dir=args.out, accessibility=True) as session,
          Player(session, args.program, {}) as player):
        main = player.main
        known = {main}

        # Settings from the window's background beside the result box: count 20.
        click(main, 20, 40, button=3)
        title = "Sorimba設定入力画面"
        settings = wait_for("the settings dialog", lambda: window_named(title))
        known.add(settings)
        dialog = wait_for("the settings dialog on the bus",
                          lambda: accessible_window(player.app, "Ok"))
        twenty = wait_for("the item 20", lambda: next(
            (n for n in descendants(dialog) if n.getRoleName() == "radio button"
             and n.name == "20"), None))
        click_at(centre(extents(twenty)))
        check_wait("the settings dialog selects 20",
                   lambda: wait_for("20 to be selected",
                                    lambda: twenty.getState().contains(pyatspi.STATE_CHECKED)))
        click(settings, 25, 108)
        wait_for("the settings dialog to close", lambda: not windows_named(title))

        # Restart: the numbers 1 to 20 stay.
        click(main, 248 + 28, 12)
        table = wait_for("the board table on the bus", lambda: board_table(player.frame))
        wait_for("the restarted board", lambda: table.getChildAtIndex(20).name != "21")
        order = list(range(20, 3, -1)) + [1, 2, 3]
        for number in order:
            click(main, *cell_point(number - 1))
        check(wait_for("the result 0 after the last number",
                       lambda: player.result() == "0" and "0"),
              "taking 20, 19, ..., 4, 1, 2, 3 brings the result back to \"0\"")

        # Pointer movement over the cleared board opens the completion dialog.
        completion = open_completion(main, known)
        check(geometry(completion) == (192, 107, 315, 100),
              "the completion dialog opens at (192, 107), 315 x 100 (%s)"
              % (geometry(completion),))
        bus = wait_for("the completion dialog on the bus",
                       lambda: accessible_window(player.app, "パホォーマンス"))
        labels = [n.name for n in controls(bus, "label")]
        buttons = [n.name for n in controls(bus, "push button")]
        check(labels == ["よくできました！"], "it congratulates: %s" % labels)
        check(buttons == ["パホォーマンス"],
              "the first showing offers only the present button: %s" % buttons)

        # Mapped and on the bus is not yet painted.
        fuchsia = []

        def congratulation(shot):
            fuchsia[:] = [fuchsia_count(shot)]
            return None if fuchsia[0] > 50 else "%d fuchsia pixels" % fuchsia[0]
        first_showing = wait_for_shot("the congratulation in fuchsia",
                                      lambda: session.shot(completion, "completion-first"),
                                      congratulation)
        check(fuchsia[0] > 50, "the congratulation is drawn in fuchsia")

        # The present button opens a celebration window over the dialog.
        click(completion, 88 + 60, 72 + 12)
        known.add(completion)
        celebration = wait_for("the celebration window", lambda: new_window(known))
        check(geometry(celebration) == (192, 113, 800, 620),
              "the celebration window opens at (192, 113) with an 800 x 620 client area (%s)"
              % (geometry(celebration),))

        # Flowers fall every tenth of a second from the start, some 80,000 pixels' worth a
        # second, so how much of the photo shows depends on when the screenshot comes; the
        # rows below their reach do not. They tell, too, that the window has been painted.
        def below_flowers(shot):
            wrong = stage_mismatches(shot, photo, BELOW_FLOWERS)
            return "%d pixels differ" % wrong if wrong else None

        def tiled_photo():
            opened = wait_for_shot("the tiled photo below the flowers",
                                   lambda: session.shot(celebration, "celebration-opened"),
                                   below_flowers)
            return stage_mismatches(opened, photo)
        first = check_wait("it shows the tiled photo: from row %d down, below the flowers, every "
                           "pixel is the photo's" % BELOW_FLOWERS, tiled_photo,
                           detail=lambda wrong: "%d of the stage's 480000 pixels differ" % wrong)
        counts = []

        def more_flowers(shot):
            counts[:] = [stage_mismatches(shot, photo)]
            return None if counts[0] > first else "%d pixels differ" % counts[0]
        wait_for_shot("flowers over more of the photo",
                      lambda: session.shot(celebration, "celebration-flowers"), more_flowers)
        check(counts[0] > first, "flowers cover more and more of the photo (%d pixels, then %d)"
              % (first, counts[0]))

        # Over the stage and the button nothing happens; the strip below closes the window.
        for x, y in ((400, 300), (799, 599), (770, 572)):
            move(celebration, x, y)
        # The time a wrong close would need to show: what is tested is that nothing happens.
        time.sleep(0.3)
        check(not gone(celebration), "moving over the stage and the button keeps it open")
        move(celebration, 400, 610)
        check_wait("moving into the strip below the stage closes the celebration window",
                   lambda: wait_for("the celebration window to close", lambda: gone(celebration)))

        # Back in the dialog: now with the return button, which closes it.
        buttons = wait_for("the return button", lambda: (
            lambda names: names if "戻る" in names else None)(
                [n.name for n in controls(bus, "push button")]))
        check(sorted(buttons) == sorted(["パホォーマンス", "戻る"]),
              "after the celebration the dialog offers the return button too: %s" % buttons)
        session.shot_when(completion, "completion-after", changed_from(first_showing))
        click(completion, 250 + 25, 10)
        check_wait("the return button closes the completion dialog",
                   lambda: wait_for("the completion dialog to close", lambda: gone(completion)))

        # The board stays cleared until a restart: the next movement opens the dialog again.
        known.discard(completion)
        again = check_wait("moving over the board again opens the completion dialog again",
                           lambda: open_completion(main, known))
        click(again, 250 + 25, 10)
        wait_for("the completion dialog to close", lambda: gone(again))

        player.close_with_button()


if __name__ == "__main__":
    sys.exit(run_checks(celebrate, "celebrated"))
