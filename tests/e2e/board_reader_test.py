#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the built program under Xvfb as a screen reader user would: the board is found over the
accessibility bus as a table of 100 cells, numbers are taken by the cells' press action, and the
result and the cells' names are read back over the bus. Run under dbus-run-session with
Debian's /usr/bin/python3, which has pyatspi. Reports every check and exits non-zero if any
failed."""

import os
import sys

from atspi import BusEvents, Player, board_table
from xsession import (Picture, Session, change_settings, check, click, run_checks,
                      wait_for)

TAKEN = "取った"


class NameChanges(BusEvents):
    """The accessible-name changes the program announces, as (name, index of the cell)."""

    kind = "object:property-change:accessible-name"

    def record(self, event):
        source = event.source
        if source is None or source.getRoleName() != "table cell":
            return
        self.seen.append((source.name, source.getIndexInParent()))


def play(args):
    pictures = {name: Picture(os.path.join(args.pictures, name + ".bmp")).rows()
                for name in ("board", "markmask", "mark")}
    with (Session(out_dir=args.out, accessibility=True) as session,
          Player(session, args.program, pictures) as player):
        table = wait_for("the board table on the bus", lambda: board_table(player.frame))
        grid = table.queryTable()
        check((grid.nRows, grid.nColumns, table.childCount) == (10, 10, 100),
              "the board is a table of 10 x 10 cells", stop=True)
        names = [table.getChildAtIndex(k).name for k in range(100)]
        check(names == [TAKEN] + [str(k + 1) for k in range(1, 100)],
              "the cells are named 取った, 2, 3, ... 100, row by row")
        check(grid.getAccessibleAt(4, 9).name == "50", "row 4, column 9 is the number 50")
        check(wait_for("the result box", player.result) == "0", "the result box reads \"0\"")

        changes = NameChanges()
        marked = {0}
        for cell, shown in ((6, "7"), (99, "107"), (49, "57")):
            node = grid.getAccessibleAt(cell // 10, cell % 10)
            action = node.queryAction()
            check(action.nActions == 1 and action.getName(0) == "Press",
                  "cell %d has the one action Press" % cell)
            action.doAction(0)
            check(wait_for("the result " + shown, lambda: player.result() == shown),
                  "pressing %d by its action shows \"%s\"" % (cell + 1, shown))
            check(wait_for("the name change", lambda: (TAKEN, cell) in changes.pump()),
                  "the cell of %d announces that it is taken" % (cell + 1))
            check(node.name == TAKEN, "the cell of %d now reads 取った" % (cell + 1))
            marked.add(cell)
            check(player.board_matches("reader-%d" % (cell + 1), marked, 1),
                  "the mark is stamped on %d" % (cell + 1))
        check(len(changes.pump()) == 3, "only the three taken cells announced a change (%s)"
              % changes.seen)

        # A restart in random mode puts every number back but one, taken at random.
        before = [table.getChildAtIndex(k).name for k in range(100)]
        del changes.seen[:]
        click(player.main, 248 + 28, 12)

        def one_taken():
            names = [table.getChildAtIndex(k).name for k in range(100)]
            return names if names.count(TAKEN) == 1 else None
        names = wait_for("the restarted board", one_taken)
        check(all(name in (TAKEN, str(k + 1)) for k, name in enumerate(names)),
              "after the restart one cell is taken and the others carry their numbers")
        changed = {(names[k], k) for k in range(100) if names[k] != before[k]}
        check(wait_for("the announcements", lambda: set(changes.pump()) == changed),
              "the restart announces exactly the cells whose names changed (%s)" % sorted(changed))
        check(len(changes.seen) == len(changed), "each of them once")

        # The language box of the settings dialog.
        del changes.seen[:]
        change_settings(player.main, (10, 8))
        taken = names.index(TAKEN)
        check(wait_for("the English name", lambda: changes.pump() == [("taken", taken)]),
              "switching to English announces the taken cell as \"taken\" (%s)" % changes.seen)

        player.close_with_button()


if __name__ == "__main__":
    sys.exit(run_checks(play, "played by the board's actions"))
