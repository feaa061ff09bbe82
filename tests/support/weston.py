# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program on weston, the reference Wayland compositor, as a player would meet it.

weston runs either headless (no input, exact pixels through its screenshooter) or as a window on
an X server of the session's own (xsession.Session), where xdotool drives the pointer and
weston's own X window is the screen to look at. weston is started with --debug, so that its
scene graph tells where each window is and which lies above which, and the screenshooter may
run. Windows are named by their titles.
"""

import os
import re
import subprocess
import tempfile
import time

from xsession import Failure, Picture, run, stop_program, wait_for

# The frame Qt draws around a window itself on Wayland: a title bar of 30 pixels and 3-pixel
# borders, in the compositor's logical pixels.
DECORATION = (3, 30)


class View:
    """One window in weston's scene graph."""

    def __init__(self, title, pid, left, top, right, bottom):
        self.title, self.pid = title, pid
        self.left, self.top, self.right, self.bottom = left, top, right, bottom

    @property
    def client(self):
        """The client area's top-left corner in logical pixels, inside Qt's frame."""
        return self.left + DECORATION[0], self.top + DECORATION[1]

    @property
    def size(self):
        return self.right - self.left, self.bottom - self.top

    def __repr__(self):
        return "%s at (%d, %d) -> (%d, %d)" % (self.title, self.left, self.top, self.right,
                                               self.bottom)


class Weston:
    """A weston of the session's own, on a socket of its own in the session's runtime
    directory. backend is "headless" or "x11"; the X11 back end opens its window on the
    session's X server, which must be running."""

    def __init__(self, backend="headless", size=(1280, 1024), scale=1, log=None):
        self.socket = "sorimba-%d-%d" % (os.getpid(), time.monotonic_ns() % 1000000)
        self.runtime = os.environ["XDG_RUNTIME_DIR"]
        self.scale = scale
        self.log = log
        command = ["weston", "--backend=%s-backend.so" % backend, "--socket=" + self.socket,
                   "--idle-time=0", "--debug", "--no-config",
                   "--width=%d" % size[0], "--height=%d" % size[1], "--scale=%d" % scale,
                   # Pixels as the clients drew them; headless would otherwise draw nothing.
                   "--use-pixman"]
        self.server = subprocess.Popen(command, stdout=log or subprocess.DEVNULL,
                                       stderr=subprocess.STDOUT)
        try:
            wait_for("weston on " + self.socket, self.ready)
            # The desktop shell's panel comes last; windows placed before it would be placed
            # as if it were not there.
            wait_for("weston's panel", lambda: self.scene().count("panel for output"))
        except BaseException:
            self.close()
            raise
        self.x_window = None
        if backend == "x11":
            self.x_window = wait_for("weston's X window", find_weston_window)
            self.align_pointer()

    def ready(self):
        if self.server.poll() is not None:
            raise Failure("weston ended with %d" % self.server.returncode)
        return os.path.exists(os.path.join(self.runtime, self.socket))

    def close(self):
        stop_program(self.server, timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def environment(self):
        """What a client needs to reach this compositor. An X server of the session stays
        reachable too, as on a desktop that runs Xwayland."""
        env = {k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"}
        env.update(WAYLAND_DISPLAY=self.socket, XDG_SESSION_TYPE="wayland")
        return env

    def start(self, command, stderr=None, **settings):
        """Starts a program as a Wayland session would: nothing chooses the toolkit's
        platform for it."""
        env = self.environment()
        env.update(settings)
        return subprocess.Popen(command, env=env, stderr=stderr)

    def scene(self):
        return subprocess.run(["weston-debug", "scene-graph"], env=self.environment(),
                              capture_output=True, text=True, timeout=10).stdout

    def views(self):
        """The program windows on screen, the topmost first."""
        found = []
        view = re.compile(r"top-level window '(.*)' of .*")
        title = pid = None
        for line in self.scene().splitlines():
            match = view.search(line)
            if match:
                title = match.group(1)
                pid = int(re.search(r"PID (\d+)", line).group(1))
                continue
            match = re.search(r"position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", line)
            if match and title is not None:
                found.append(View(title, pid, *map(int, match.groups())))
                title = None
        return found

    def view(self, title):
        return next((v for v in self.views() if v.title == title), None)

    def screenshot(self, path):
        """The whole output at its device pixels."""
        if self.x_window is not None:
            run("import", "-window", self.x_window, path)
            return Picture(path)
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["weston-screenshooter"], env=self.environment(), cwd=folder,
                           check=True, capture_output=True, timeout=20)
            shots = [name for name in os.listdir(folder) if name.endswith(".png")]
            if len(shots) != 1:
                raise Failure("weston-screenshooter wrote %s" % shots)
            os.replace(os.path.join(folder, shots[0]), path)
        return Picture(path)

    # The pointer, through weston's X window: in logical pixels of the compositor.

    def pointer_over(self, x, y):
        """Whether weston's own pointer is at (x, y): its cursor image covers the point."""
        cursor = False
        for line in self.scene().splitlines():
            if "View " in line:
                cursor = "role wl_pointer-cursor" in line
                continue
            match = re.search(r"position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", line)
            if cursor and match:
                left, top, right, bottom = map(int, match.groups())
                if left <= x < right and top <= y < bottom:
                    return True
        return False

    def move(self, x, y):
        """Moves the pointer and waits until weston has it there."""
        run("xdotool", "mousemove", "--sync", "--window", self.x_window, str(x), str(y))
        wait_for("weston's pointer at (%d, %d)" % (x, y), lambda: self.pointer_over(x, y))

    def align_pointer(self):
        """Puts weston's pointer where the X pointer is. The X11 back end moves its pointer by
        the difference between one X position and the last, from where the X pointer entered
        its window; when that entry came too early for weston to place its pointer, weston's
        pointer starts at (0, 0) while the X pointer is elsewhere, and every press lands off by
        that much (on the panel's terminal launcher, at first). Both stop at the screen's
        edges: after the far corner and then (0, 0) they stand at the same point."""
        width, height = (int(n) for n in run("xdotool", "getdisplaygeometry").split())
        run("xdotool", "mousemove", "--sync", str(width - 1), str(height - 1))
        run("xdotool", "mousemove", "--sync", "0", "0")
        wait_for("weston's pointer in the top-left corner", lambda: self.pointer_over(0, 0))

    def click(self, x, y, button=1):
        self.move(x, y)
        run("xdotool", "click", str(button))


def find_weston_window():
    tree = run("xwininfo", "-root", "-tree")
    for line in tree.splitlines():
        if '"Weston Compositor' in line:
            return line.split()[0]
    return None
