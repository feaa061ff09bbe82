# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A speech server for Orca that says nothing, chosen in the settings of a test's Orca.

Orca writes every utterance to its debug log as a "SPEECH OUTPUT" line before it hands it to a
speech server; with this one nothing reaches an audio device, so the tests can run on a machine
without one. Orca opens its debug log with a block buffer; the test reads the log while Orca
runs, so the log is switched to line buffering when Orca asks for its speech server, which it
does once, early, before it speaks anything.
"""

from orca import debug, speechserver


def _line_buffered_log():
    log = debug.debugFile
    if log is not None and hasattr(log, "reconfigure"):
        log.reconfigure(line_buffering=True)


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "Silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        _line_buffered_log()
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return ["Silent", "silent"]

    def getVoiceFamilies(self):
        return []
