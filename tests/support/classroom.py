# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A classroom made of real Unix users for one test run, and a file server of the test's own.

Runs as root. `Classroom` adds two children and a teacher with useradd, each at a "computer" of
their own (a folder holding their home, the computer's system-wide settings and its mount
points), a teachers' group, and the school's drop-box class folder. `FileServer` is an sshd on
127.0.0.1 with its own configuration, host key and port, which lets the named users in by their
keys alone and serves each of them through an sftp-server process of their own; each child
mounts the class folder from it with sshfs, so that the server, running as that child, applies
the child's permissions, as an NFS server with per-user credentials does. Stopping a child's
sftp-server (SIGSTOP) hangs every file operation on that child's mount, as a dead NFS server
hangs a hard mount.

Every name carries a prefix and a random token, so that runs side by side never meet, and
`Classroom.close` takes everything away again: the mounts, the server and every process it
started, every process the users still run, the users with their homes, the group, the folders.
What the machine refuses (no root, a package missing, no FUSE) is `Refused`, whose message says
what refused, for the test to skip with.
"""

import ctypes
import grp
import os
import pwd
import secrets
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from xsession import Failure, as_user, wait_for

PREFIX = "srbt"
# Setgid, so every file made in it belongs to the teachers' group; sticky, so that no child
# removes another's file; writable and enterable by everyone, readable, and so listable, only by
# root and the teachers.
DROP_BOX_MODE = 0o3773


class Refused(Exception):
    """The machine does not offer what a test needs; the message says what refused."""


class User:
    """A user this run added, and the folder that stands for the computer they sit at."""

    def __init__(self, name, computer):
        entry = pwd.getpwnam(name)
        self.name, self.uid, self.gid, self.home = name, entry.pw_uid, entry.pw_gid, entry.pw_dir
        self.computer = computer

    def run(self, *command, env=None):
        """Runs a command as this user and returns the finished process, output as text."""
        return subprocess.run(as_user(self.name) + list(command), capture_output=True,
                              text=True, env=env or self.environment(), cwd=self.home)

    def environment(self, **more):
        """The environment a login of this user starts with, and nothing of the test's."""
        env = dict(PATH="/usr/local/bin:/usr/bin:/bin", HOME=self.home, USER=self.name,
                   LOGNAME=self.name, SHELL="/bin/sh", LANG="C.UTF-8")
        env.update(more)
        return env


def user_processes(uid):
    """The processes whose real user is `uid`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/status" % entry) as status:
                for line in status:
                    if line.startswith("Uid:"):
                        if int(line.split()[1]) == uid:
                            found.append(int(entry))
                        break
        except OSError:
            continue
    return found


def children_of(pid):
    """Every process below `pid`, found by their parents."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, ValueError, IndexError):
                continue
    below, wanted = [], {pid}
    while True:
        new = [p for p, parent in parents.items() if parent in wanted and p not in below]
        if not new:
            return below
        below += new
        wanted = set(new)


def command_name(pid):
    try:
        with open("/proc/%d/comm" % pid) as comm:
            return comm.read().strip()
    except OSError:
        return None


def kill_all(pids):
    """Ends processes this run started, by their ids: stopped ones are woken first, so that
    SIGKILL is not left waiting behind a stop."""
    for pid in pids:
        for number in (signal.SIGCONT, signal.SIGKILL):
            try:
                os.kill(pid, number)
            except ProcessLookupError:
                break


def mounted(path):
    """The file system type mounted at `path`, or None."""
    with open("/proc/self/mounts") as mounts:
        for line in mounts:
            fields = line.split()
            if fields[1] == path:
                return fields[2]
    return None


def must(*command):
    subprocess.run(command, check=True, capture_output=True, text=True)


class Classroom:
    """Two children and a teacher, their group and the class folder, made for one run."""

    def __init__(self):
        if os.geteuid() != 0:
            raise Refused("the test runs as root only: it adds users and a group with useradd "
                          "and groupadd, and runs the game as each of them")
        for tool in ("useradd", "userdel", "groupadd", "groupdel", "setpriv", "umount"):
            if shutil.which(tool) is None:
                raise Refused("%s is not installed" % tool)
        self.token = PREFIX + secrets.token_hex(3)
        self.base = tempfile.mkdtemp(prefix="sorimba-class-")
        os.chmod(self.base, 0o755)  # the users reach their computers through it
        self.users, self.groups, self.mounts, self.servers = [], [], [], []
        try:
            self.teachers = self.token + "-teachers"
            must("groupadd", self.teachers)
            self.groups.append(self.teachers)
            self.teacher = self.add_user("teacher", self.teachers)
            self.children = [self.add_user("kid1"), self.add_user("kid2")]
            # The school's file server keeps the folder; the test's own views are through it.
            self.folder = os.path.join(self.base, "server", "class-3b")
            os.makedirs(os.path.dirname(self.folder), mode=0o755)
            os.mkdir(self.folder)
            os.chown(self.folder, 0, grp.getgrnam(self.teachers).gr_gid)
            os.chmod(self.folder, DROP_BOX_MODE)
        except BaseException:
            self.close()
            raise

    def add_user(self, role, group=None):
        name = "%s-%s" % (self.token, role)
        computer = os.path.join(self.base, name)
        os.mkdir(computer, 0o755)
        # A password of '*' lets nobody log in with one, yet leaves the account unlocked: sshd
        # turns a locked account away even with a key.
        command = ["useradd", "--create-home", "--home-dir", os.path.join(computer, "home"),
                   "--shell", "/bin/sh", "--password", "*", "--user-group"]
        if group is not None:
            command += ["--groups", group]
        must(*command, name)
        user = User(name, computer)
        self.users.append(user)
        return user

    def settle(self, user, folder):
        """The computer's system-wide sorimba.conf names `folder` as the class folder, as an
        administrator's /etc/xdg/sorimba/sorimba.conf would; returns the settings folder to give
        the game as XDG_CONFIG_DIRS."""
        xdg = os.path.join(user.computer, "xdg")
        os.makedirs(os.path.join(xdg, "sorimba"), mode=0o755, exist_ok=True)
        with open(os.path.join(xdg, "sorimba", "sorimba.conf"), "w") as conf:
            conf.write("[PracticeRecord]\nClassFolder=%s\n" % folder)
        return xdg

    def file_server(self, users):
        server = FileServer(self, users)
        self.servers.append(server)
        return server

    def close(self):
        """Takes away everything this run made; returns what could not be taken away."""
        left = []
        for server in self.servers:
            left += server.close()
        # Anything the users still run: a game, a server of theirs, a stray sshfs.
        for user in self.users:
            kill_all(user_processes(user.uid))
        for user in self.users:
            for _ in range(50):
                done = subprocess.run(["userdel", "--remove", user.name], capture_output=True,
                                      text=True)
                # 8: the user is still logged in, a process of theirs not yet gone.
                if done.returncode != 8:
                    break
                kill_all(user_processes(user.uid))
                time.sleep(0.1)
            # 12: the home or the mail spool could not be removed; the home goes below.
            if done.returncode not in (0, 12):
                left.append("user %s: %s" % (user.name, done.stderr.strip()))
        for group in self.groups:
            done = subprocess.run(["groupdel", group], capture_output=True, text=True)
            if done.returncode != 0:
                left.append("group %s: %s" % (group, done.stderr.strip()))
        shutil.rmtree(self.base, ignore_errors=True)
        if os.path.exists(self.base):
            left.append("the folder " + self.base)
        return left

    def remains(self):
        """What of this run is still on the machine: users, groups, processes, mounts, folders."""
        found = []
        for user in self.users:
            try:
                pwd.getpwnam(user.name)
                found.append("user " + user.name)
            except KeyError:
                pass
            found += ["process %d of %s" % (pid, user.name) for pid in user_processes(user.uid)]
        for group in self.groups:
            try:
                grp.getgrnam(group)
                found.append("group " + group)
            except KeyError:
                pass
        with open("/proc/self/mounts") as mounts:
            found += ["mount " + line.split()[1] for line in mounts
                      if line.split()[1].startswith(self.base)]
        for server in self.servers:
            if server.process.poll() is None:
                found.append("sshd %d" % server.process.pid)
        if os.path.exists(self.base):
            found.append("folder " + self.base)
        return found


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class FileServer:
    """An sshd of the test's own that serves the classroom's folders to `users` over SFTP."""

    SSHD = "/usr/sbin/sshd"
    SFTP_SERVER = "/usr/lib/openssh/sftp-server"

    def __init__(self, room, users):
        for path, package in ((self.SSHD, "openssh-server"), (self.SFTP_SERVER, "openssh-server"),
                              (shutil.which("sshfs"), "sshfs"), (shutil.which("ssh"), "openssh-client")):
            if path is None or not os.access(path, os.X_OK):
                raise Refused("%s is not installed (scripts/install-deps.sh --tests installs it)"
                              % package)
        self.room, self.users = room, users
        self.process, self.mounts, self.stopped = None, [], set()
        self.folder = os.path.join(room.base, "sshd")
        os.makedirs(os.path.join(self.folder, "authorized"), mode=0o755)
        self.host_key = os.path.join(self.folder, "host_key")
        must("ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "", "-f", self.host_key)
        # Each user's own key, made by the user in their home, as it would be at school.
        for user in users:
            ssh = os.path.join(user.home, ".ssh")
            for command in (["mkdir", "-m", "700", ssh],
                            ["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "",
                             "-f", os.path.join(ssh, "id_ed25519")]):
                done = user.run(*command)
                if done.returncode != 0:
                    raise Failure("%s for %s: %s" % (command[0], user.name, done.stderr))
            shutil.copy(os.path.join(ssh, "id_ed25519.pub"),
                        os.path.join(self.folder, "authorized", user.name))
        # sshd runs its unprivileged half in this folder; the package expects it to exist.
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
        self.log = os.path.join(self.folder, "sshd.log")
        for _ in range(3):  # another program may take the free port first
            self.port = free_port()
            if self._start():
                break
        else:
            raise Refused("sshd did not start: " + self.log_text())
        with open(os.path.join(self.host_key + ".pub")) as key:
            host = key.read().strip()
        self.known_hosts = os.path.join(self.folder, "known_hosts")
        with open(self.known_hosts, "w") as known:
            known.write("[127.0.0.1]:%d %s\n" % (self.port, host))
        os.chmod(self.known_hosts, 0o644)

    def _start(self):
        config = os.path.join(self.folder, "sshd_config")
        with open(config, "w") as f:
            f.write("\n".join([
                "Port %d" % self.port, "ListenAddress 127.0.0.1",
                "HostKey " + self.host_key, "PidFile none",
                "AuthorizedKeysFile %s/authorized/%%u" % self.folder,
                "AuthenticationMethods publickey", "PasswordAuthentication no",
                "KbdInteractiveAuthentication no", "UsePAM no",
                # The keys lie below /tmp, which everyone may write to.
                "StrictModes no",
                "AllowUsers " + " ".join(user.name for user in self.users),
                "PermitRootLogin no", "DisableForwarding yes", "PermitTTY no", "UseDNS no",
                "PrintMotd no", "LogLevel VERBOSE",
                # A process of its own for each mount, which a test can stop.
                "Subsystem sftp " + self.SFTP_SERVER, ""]))
        with open(self.log, "w") as log:
            self.process = subprocess.Popen([self.SSHD, "-D", "-e", "-f", config],
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        try:
            wait_for("sshd to listen", lambda: self.process.poll() is not None
                     or "Server listening on" in self.log_text(), timeout=20)
        except Failure:
            self.process.kill()
            self.process.wait()
            raise Refused("sshd did not start within 20 s: " + self.log_text())
        if self.process.poll() is None:
            return True
        if "Address already in use" in self.log_text():
            return False
        raise Refused("sshd did not start: " + self.log_text())

    def log_text(self):
        with open(self.log, errors="replace") as log:
            return log.read().strip()

    def mount(self, user, served, mountpoint):
        """Mounts `served`, a folder on this server, at `mountpoint` for `user`: sshfs runs as
        the user and logs in as the user. Returns how the mount was made.

        First as a user mounts on their own, through the setuid fusermount3. That opens /dev/fuse
        as the user, so a machine whose /dev/fuse is root's alone refuses; the mount is then
        made for the user as fusermount3 would make it (the kernel mount, owned by the user, is
        root's part, and its FUSE connection is handed to the user's sshfs as /dev/fd/N)."""
        os.makedirs(mountpoint, mode=0o755)
        os.chown(mountpoint, user.uid, user.gid)
        options = ",".join([
            "IdentityFile=" + os.path.join(user.home, ".ssh", "id_ed25519"),
            "IdentitiesOnly=yes", "BatchMode=yes", "StrictHostKeyChecking=yes",
            "UserKnownHostsFile=" + self.known_hosts, "GlobalKnownHostsFile=/dev/null"])

        def sshfs(target, **popen):
            errors = tempfile.TemporaryFile(mode="w+")
            process = subprocess.Popen(
                as_user(user.name) + ["sshfs", "-f", "-F", "/dev/null", "-p", str(self.port),
                                      "-o", options, "%s@127.0.0.1:%s" % (user.name, served),
                                      target],
                env=user.environment(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=errors, cwd=user.home, **popen)
            return process, errors

        def said(errors):
            errors.seek(0)
            return errors.read().strip()

        process, errors = sshfs(mountpoint)
        try:
            wait_for("sshfs to mount", lambda: process.poll() is not None
                     or mounted(mountpoint) == "fuse.sshfs", timeout=20)
        except Failure:
            process.kill()
            process.wait()
            raise Failure("sshfs neither mounted nor ended in 20 s: " + said(errors))
        if process.poll() is None:
            how = "mounted by %s with sshfs" % user.name
        else:
            first = said(errors)
            if "fuse" not in first.lower():
                raise Failure("sshfs as %s failed: %s" % (user.name, first))
            if not os.path.exists("/dev/fuse"):
                raise Refused("there is no /dev/fuse: " + first)
            fd = os.open("/dev/fuse", os.O_RDWR)
            try:
                data = "fd=%d,rootmode=40000,user_id=%d,group_id=%d" % (fd, user.uid, user.gid)
                libc = ctypes.CDLL(None, use_errno=True)
                if libc.mount(b"sshfs", mountpoint.encode(), b"fuse.sshfs",
                              ctypes.c_ulong(2 | 4), data.encode()) != 0:  # nosuid, nodev
                    raise Refused("sshfs as %s said \"%s\", and the kernel refused root's FUSE "
                                  "mount: %s" % (user.name, first,
                                                 os.strerror(ctypes.get_errno())))
                process, errors = sshfs("/dev/fd/%d" % fd, pass_fds=(fd,))
            finally:
                os.close(fd)
            how = ("mounted for %s as fusermount3 would (sshfs alone said \"%s\": /dev/fuse is "
                   "root's alone here), served by the user's own sshfs" % (user.name, first))
        self.mounts.append((mountpoint, process))
        # Serving once the user sees the server's folder through it.
        served_mode = "%o" % (os.stat(served).st_mode & 0o7777)
        wait_for("the mount to serve " + served,
                 lambda: process.poll() is not None
                 or user.run("stat", "-c", "%a", mountpoint).stdout.strip() == served_mode)
        if process.poll() is not None:
            raise Failure("sshfs for %s ended: %s" % (user.name, said(errors)))
        return how

    def file_servers(self, user):
        """The sftp-server processes this server runs for `user`."""
        return [pid for pid in children_of(self.process.pid)
                if command_name(pid) == "sftp-server" and pid in user_processes(user.uid)]

    def stop(self, user):
        """Hangs every file operation on the user's mounts: their sftp-server stops."""
        pids = self.file_servers(user)
        if not pids:
            raise Failure("no sftp-server runs for " + user.name)
        for pid in pids:
            os.kill(pid, signal.SIGSTOP)
            self.stopped.add(pid)

    def resume(self, user):
        for pid in self.file_servers(user):
            os.kill(pid, signal.SIGCONT)
            self.stopped.discard(pid)

    def close(self):
        """Unmounts, then ends the server and every process it started; returns what remains."""
        left = []
        kill_all(self.stopped)
        for mountpoint, process in self.mounts:
            if mounted(mountpoint) is not None:
                done = subprocess.run(["umount", mountpoint], capture_output=True, text=True)
                if done.returncode != 0:
                    subprocess.run(["umount", "--lazy", mountpoint], capture_output=True)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                kill_all([process.pid])
                process.wait()
            if mounted(mountpoint) is not None:
                left.append("the mount at " + mountpoint)
        if self.process is not None:
            sessions = children_of(self.process.pid)
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            kill_all(sessions)
        return left
